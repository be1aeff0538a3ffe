#include "model/cam/ProfileLoopGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace morvo {
namespace {

ProfileLoop square(bool counterClockwise) {
    ProfileLoop loop{profileLine(0, 0, 10, 0), profileLine(10, 0, 10, 10), profileLine(10, 10, 0, 10),
                     profileLine(0, 10, 0, 0)};
    if (counterClockwise) return loop;
    return {profileLine(0, 0, 0, 10), profileLine(0, 10, 10, 10), profileLine(10, 10, 10, 0),
            profileLine(10, 0, 0, 0)};
}

TEST(ProfileLoopGeometry, AFullCircleSamplesToEvenChordsAndItsLength) {
    ProfileLoop circle{profileArc(5, 0, 5, 0, 0, 0, true)};
    for (auto [step, chords] : {std::pair{3.0, 120u}, std::pair{15.0, 24u}}) {
        auto polyline = loopPolyline(circle, step);
        ASSERT_EQ(polyline.size(), chords + 1) << step;
        EXPECT_EQ(polyline.back().p, (Point2D{5, 0}));
        double chordError = 2 * std::numbers::pi * 5 * (1 - std::cos(step * std::numbers::pi / 360));
        EXPECT_NEAR(polyline.back().s, 2 * std::numbers::pi * 5, chordError + 1e-9);
        EXPECT_GT(polyline[1].p.y, 0);  // counter-clockwise
    }
    // Clockwise quarter from (5, 0) to (0, -5).
    auto quarter = loopPolyline({profileArc(5, 0, 0, -5, 0, 0, false)}, 3);
    ASSERT_EQ(quarter.size(), 31u);
    EXPECT_LT(quarter[1].p.y, 0);
    EXPECT_TRUE(loopPolyline({}, 3).empty());
}

TEST(ProfileLoopGeometry, LinesAndBeziersAreChordsWithRunningLength) {
    ProfileLoop loop{profileLine(0, 0, 3, 4), profileBezier(3, 4, 9, 9, -9, 9, 3, 10)};
    auto polyline = loopPolyline(loop, 3);
    ASSERT_EQ(polyline.size(), 3u);
    EXPECT_EQ(polyline[1], (PolylinePoint{{3, 4}, 5}));
    EXPECT_EQ(polyline[2], (PolylinePoint{{3, 10}, 11}));
}

TEST(ProfileLoopGeometry, SignedAreaAndDirection) {
    EXPECT_DOUBLE_EQ(loopSignedArea(square(true)), 200);
    EXPECT_DOUBLE_EQ(loopSignedArea(square(false)), -200);
    auto turned = counterClockwiseLoop(square(false));
    ASSERT_EQ(turned.size(), 4u);
    const ProfileLoop ccw = square(true);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& want = ccw[i];
        EXPECT_EQ((Point2D{turned[i].x1, turned[i].y1}), (Point2D{want.x1, want.y1}));
        EXPECT_EQ((Point2D{turned[i].x2, turned[i].y2}), (Point2D{want.x2, want.y2}));
    }
    EXPECT_TRUE(sameProfileLoop(counterClockwiseLoop(square(true)), square(true)));

    // A half disc closed by its diameter: the triangle through the ends and
    // the arc's midpoint, doubled.
    ProfileLoop halfDisc{profileArc(1, 0, -1, 0, 0, 0, true), profileLine(-1, 0, 1, 0)};
    EXPECT_NEAR(loopSignedArea(halfDisc), 2, 1e-12);
    ProfileLoop reversed = counterClockwiseLoop(
        {profileLine(1, 0, -1, 0), profileArc(-1, 0, 1, 0, 0, 0, false)});
    EXPECT_NEAR(loopSignedArea({profileLine(1, 0, -1, 0), profileArc(-1, 0, 1, 0, 0, 0, false)}), -2, 1e-12);
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_EQ(reversed[0].kind, MKProfileSeg::arc);
    EXPECT_EQ(reversed[0].counterClockwise, 1);
    EXPECT_EQ(reversed[0].x1, 1);
    EXPECT_NEAR(loopSignedArea(reversed), 2, 1e-12);
}

TEST(ProfileLoopGeometry, SegmentStartTangents) {
    struct Case {
        MKProfileSeg segment;
        Point2D tangent;
    };
    const Case cases[] = {
        {profileLine(0, 0, 0, 7), {0, 1}},
        {profileArc(5, 0, 0, 5, 0, 0, true), {0, 1}},
        {profileArc(5, 0, 0, -5, 0, 0, false), {0, -1}},
        {profileBezier(0, 0, 0, 5, 5, 5, -4, 0), {-1, 0}},
        {profileLine(2, 2, 2, 2), {1, 0}},
    };
    for (const auto& c : cases) {
        Point2D t = segmentStartTangent(c.segment);
        EXPECT_NEAR(t.x, c.tangent.x, 1e-12);
        EXPECT_NEAR(t.y, c.tangent.y, 1e-12);
    }
}

TEST(ProfileLoopGeometry, PointsAlongAPolyline) {
    auto polyline = loopPolyline(square(true), 3);
    auto first = pointAlongPolyline(polyline, 0);
    EXPECT_EQ(first.point, (Point2D{0, 0}));
    EXPECT_EQ(first.direction, (Point2D{1, 0}));
    auto side = pointAlongPolyline(polyline, 15);
    EXPECT_EQ(side.point, (Point2D{10, 5}));
    EXPECT_EQ(side.direction, (Point2D{0, 1}));
    auto past = pointAlongPolyline(polyline, 41);
    EXPECT_EQ(past.point, (Point2D{0, 0}));
    EXPECT_EQ(past.direction, (Point2D{1, 0}));
}

}  // namespace
}  // namespace morvo
