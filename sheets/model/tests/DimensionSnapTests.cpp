#include "sheets/model/DimensionSnaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace morvo {
namespace {

std::vector<std::uint8_t> bytesOf(const std::vector<Vec2>& points) {
    std::vector<std::uint8_t> bytes(points.size() * 2 * sizeof(double));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double xy[2] = {points[i].x, points[i].y};
        std::memcpy(bytes.data() + i * sizeof xy, xy, sizeof xy);
    }
    return bytes;
}

// `count` points from `from` to `to` radians on a circle.
std::vector<Vec2> arc(Vec2 centre, double radius, double from, double to, int count) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        const double t = from + (to - from) * i / (count - 1);
        points.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return points;
}

constexpr double pi = std::numbers::pi;

TEST(DimensionSnaps, ClosedCircleGivesCentreAndRim) {
    auto circle = arc({10, 10}, 5, 0, 2 * pi, 37);
    circle.back() = circle.front();
    const auto found = dimensionSnaps({bytesOf(circle)}, {}, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, DimensionSnap::Kind::centre);
    EXPECT_NEAR(found[0].point.x, 10, 1e-9);
    EXPECT_NEAR(found[0].point.y, 10, 1e-9);
    EXPECT_NEAR(*found[0].radius, 5, 1e-9);
    EXPECT_FALSE(found[0].arcEnds);
    EXPECT_NEAR(found[1].point.x, 15, 1e-9);
    EXPECT_FALSE(found[1].isHole || found[1].isWholeCircle);
}

TEST(DimensionSnaps, QuarterArcHasEndsAndHalvesMakeOneCircle) {
    const auto quarter = arc({0, 0}, 10, 0, pi / 2, 10);
    const auto found = dimensionSnaps({bytesOf(quarter)}, {}, false);
    ASSERT_EQ(found.size(), 4u);
    ASSERT_TRUE(found[0].arcEnds);
    EXPECT_EQ(found[0].arcEnds->first, quarter.front());
    EXPECT_EQ(found[3].point, quarter.back());

    const auto halves =
        dimensionSnaps({bytesOf(arc({0, 0}, 10, 0, pi, 19)), bytesOf(arc({0, 0}, 10, pi, 2 * pi, 19))}, {}, false);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_FALSE(halves[0].arcEnds);

    // Hidden halves take no part unless hidden lines are included.
    const auto oneHalf = dimensionSnaps({bytesOf(arc({0, 0}, 10, 0, pi, 19))},
                                        {bytesOf(arc({0, 0}, 10, pi, 2 * pi, 19))}, false);
    EXPECT_TRUE(oneHalf[0].arcEnds);
}

TEST(DimensionSnaps, StraightRunsSegmentsAndShortPolylines) {
    std::vector<Vec2> straight;
    for (int i = 0; i < 10; ++i) straight.push_back({double(i), 2.0 * i});
    EXPECT_FALSE(snaps::fitCircle(straight));
    EXPECT_EQ(dimensionSnaps({bytesOf(straight)}, {}, false).size(), 2u);

    const auto segment = dimensionSnaps({bytesOf({{0, 0}, {4, 0}})}, {}, false);
    ASSERT_EQ(segment.size(), 3u);
    EXPECT_EQ(segment[2].kind, DimensionSnap::Kind::midpoint);
    EXPECT_EQ(segment[2].point, (Vec2{2, 0}));
    EXPECT_EQ(dimensionSnaps({bytesOf({{0, 0}, {1, 1}, {2, 0}})}, {}, false).size(), 2u);
    EXPECT_FALSE(snaps::fitCircle(arc({0, 0}, 10, 0, pi, 4)));
}

TEST(DimensionSnaps, DegenerateInputGivesNoCircle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<Vec2>> cases = {
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
        {{nan, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}},
    };
    for (const auto& points : cases) EXPECT_FALSE(snaps::fitCircle(points));
    // A trailing unpaired number is ignored.
    auto bytes = bytesOf({{0, 0}, {4, 0}});
    bytes.resize(bytes.size() + sizeof(double));
    EXPECT_EQ(snaps::polylineFromBytes(bytes).size(), 2u);
}

}  // namespace
}  // namespace morvo
