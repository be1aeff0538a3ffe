#include "sheets/model/Hatching.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

HatchPolygon rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

TEST(HatchLines, ASquareGetsLinesOnTheFixedGrid) {
    const auto lines = hatchLines({rect(0, 0, 10, 10)}, 2, 0);
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i) {
        expectNear(lines[i].start, {0, 1.0 + 2.0 * double(i)}, "start");
        expectNear(lines[i].end, {10, 1.0 + 2.0 * double(i)}, "end");
    }
    EXPECT_TRUE(hatchLines({rect(0, 0, 10, 10)}, 0.05, 0).empty());
    EXPECT_FALSE(hatchLines({rect(0, 0, 10, 10)}, 0.0500001, 0).empty());

    // The grid does not move with the area.
    const auto shifted = hatchLines({rect(0, 0.5, 10, 4.5)}, 2, 0);
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_DOUBLE_EQ(shifted[0].start.y, 1);
    EXPECT_DOUBLE_EQ(shifted[1].start.y, 3);

    // At 90° the lines run down x = 1, 3, … from y = 10 to 0.
    const auto turned = hatchLines({rect(0, 0, 10, 10)}, 2, 90);
    ASSERT_EQ(turned.size(), 5u);
    for (size_t i = 0; i < turned.size(); ++i) {
        expectNear(turned[i].start, {1.0 + 2.0 * double(i), 10}, "start");
        expectNear(turned[i].end, {1.0 + 2.0 * double(i), 0}, "end");
    }
}

TEST(HatchLines, HolesStayEmptyAndShortPiecesAreDropped) {
    const auto lines = hatchLines({rect(0, 0, 10, 10), rect(3, 3, 7, 7)}, 1, 0);
    int split = 0;
    for (const auto& line : lines) {
        EXPECT_FALSE(line.start.x < 7 && line.end.x > 3 && line.start.y > 3 && line.start.y < 7);
        if (line.start.y > 3 && line.start.y < 7) ++split;
    }
    EXPECT_EQ(split, 8);  // four lines through the hole, two pieces each
    EXPECT_EQ(lines.size(), 14u);

    // A vertex exactly on a scan line never leaves an unpaired crossing.
    const auto triangle = hatchLines({{{0, 0}, {10, 1}, {0, 2}}}, 2, 0);
    EXPECT_LE(triangle.size(), 1u);
    for (const auto& line : hatchLines({{{0, 0}, {10, 0}, {5, 10}}}, 0.1, 30)) {
        EXPECT_GT(std::hypot(line.end.x - line.start.x, line.end.y - line.start.y), 0.05);
    }
}

// Input read from files: none of these may loop for long or convert a
// number out of range, and none gives anything.
TEST(HatchLines, BadOrHugeInputGivesNothingAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const HatchPolygon huge = rect(0, 0, 1e12, 1e12);
    const auto started = std::chrono::steady_clock::now();
    struct Case {
        const char* name;
        std::vector<HatchSegment> got;
    };
    const Case cases[] = {
        {"NaN coordinate", hatchLines({{{0, 0}, {nan, 0}, {10, 10}}}, 1, 0)},
        {"NaN coordinate, material", materialHatch::segments({{0, 0}, {10, nan}, {10, 10}}, MaterialHatch::brick, 1)},
        {"NaN coordinate, stipple", materialHatch::stipple({{0, 0}, {10, nan}, {10, 10}}, 1, true)},
        {"spacing 0", hatchLines({rect(0, 0, 10, 10)}, 0, 0)},
        {"negative scale", materialHatch::segments(rect(0, 0, 10, 10), MaterialHatch::steel, -1)},
        {"infinite scale", materialHatch::segments(rect(0, 0, 10, 10), MaterialHatch::concrete, INFINITY)},
        {"zero pitch", materialHatch::insulationWaves(rect(0, 0, 10, 10), 0)},
        {"huge square, lines", hatchLines({huge}, 0.06, 0)},
        {"huge square, steel", materialHatch::segments(huge, MaterialHatch::steel, 0.07)},
        {"huge square, concrete", materialHatch::segments(huge, MaterialHatch::concrete, 1)},
        {"huge square, insulation", materialHatch::segments(huge, MaterialHatch::insulation, 1)},
        {"huge square, brick", materialHatch::segments(huge, MaterialHatch::brick, 1)},
        {"huge square, timber", materialHatch::segments(huge, MaterialHatch::timber, 1)},
        {"long thin strip, insulation", materialHatch::insulationWaves(rect(0, 0, 1e9, 1), 1)},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.got.empty()) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Far from the origin a step of the pattern is lost to rounding; the
// patterns must still come back.
TEST(MaterialHatch, FarFromTheOriginThePatternsStillEnd) {
    const HatchPolygon far = rect(1e17, 1e17, 1e17 + 256, 1e17 + 256);
    const auto started = std::chrono::steady_clock::now();
    for (auto material : sheetEnumCases<MaterialHatch>()) materialHatch::segments(far, material, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(MaterialHatch, BrickCoursesAndPerpends) {
    const auto segments = materialHatch::segments(rect(0, 0, 20, 3.8), MaterialHatch::brick, 1);
    ASSERT_EQ(segments.size(), 12u);
    expectNear(segments[0].start, {0, 0.95}, "bed 1");
    expectNear(segments[0].end, {20, 0.95}, "bed 1");
    expectNear(segments[1].start, {0, 2.85}, "bed 2");
    const double lower[] = {0, 4.4, 8.8, 13.2, 17.6}, upper[] = {2.2, 6.6, 11, 15.4, 19.8};
    for (int i = 0; i < 5; ++i) {
        expectNear(segments[2 + i].start, {lower[i], 0}, "lower perpend");
        expectNear(segments[2 + i].end, {lower[i], 1.9}, "lower perpend");
        expectNear(segments[7 + i].start, {upper[i], 1.9}, "upper perpend");
        expectNear(segments[7 + i].end, {upper[i], 3.8}, "upper perpend");
    }
}

TEST(MaterialHatch, LinePatternsFollowTheHatchLines) {
    const HatchPolygon square = rect(0, 0, 10, 10);
    EXPECT_EQ(materialHatch::segments(square, MaterialHatch::steel, 2), hatchLines({square}, 1.8, 45));
    auto timber = hatchLines({square}, 2.2, 8);
    const auto eleven = hatchLines({square}, 6.5, 11);
    timber.insert(timber.end(), eleven.begin(), eleven.end());
    EXPECT_EQ(materialHatch::segments(square, MaterialHatch::timber, 1), timber);

    const auto full = hatchLines({square}, 1.1, 45);
    const auto earth = materialHatch::segments(square, MaterialHatch::earth, 1);
    ASSERT_EQ(earth.size(), full.size());
    for (size_t k = 0; k < full.size(); ++k) {
        const double keep = k % 3 == 0 ? 1 : k % 3 == 1 ? 0.55 : 0.3;
        const double whole = std::hypot(full[k].end.x - full[k].start.x, full[k].end.y - full[k].start.y);
        EXPECT_NEAR(std::hypot(earth[k].end.x - earth[k].start.x, earth[k].end.y - earth[k].start.y), keep * whole,
                    1e-9);
        expectNear({(earth[k].start.x + earth[k].end.x) / 2, (earth[k].start.y + earth[k].end.y) / 2},
                   {(full[k].start.x + full[k].end.x) / 2, (full[k].start.y + full[k].end.y) / 2}, "midpoint");
    }
    for (auto material : sheetEnumCases<MaterialHatch>())
        EXPECT_TRUE(materialHatch::segments({{0, 0}, {10, 10}}, material, 1).empty());
    EXPECT_TRUE(materialHatch::segments(square, MaterialHatch::none, 1).empty());
}

TEST(MaterialHatch, StippleAndWavesAreFixed) {
    const HatchPolygon square = rect(0, 0, 20, 20);
    const auto concrete = materialHatch::segments(square, MaterialHatch::concrete, 1);
    EXPECT_FALSE(concrete.empty());
    EXPECT_EQ(concrete, materialHatch::segments(square, MaterialHatch::concrete, 1));
    // Point (0, 0) is a triangle (three sides), point (0, 1) a dash.
    ASSERT_GE(concrete.size(), 4u);
    EXPECT_EQ(concrete[0].end, concrete[1].start);
    EXPECT_EQ(concrete[2].end, concrete[0].start);
    EXPECT_EQ(concrete[3].start.y, concrete[3].end.y);
    for (const auto& dash : materialHatch::segments(square, MaterialHatch::gravel, 1))
        EXPECT_EQ(dash.start.y, dash.end.y);

    const auto waves = materialHatch::insulationWaves(rect(0, 0, 10, 2.4), 2.4);
    ASSERT_EQ(waves.size(), 28u);
    expectNear(waves.front().start, {0, 1.2}, "first point");
    expectNear(waves.back().end, {10, 1.2 + 0.96 * std::sin(10 / 2.76 * 2 * M_PI) +
                                          0.96 * std::sin(2 * 10 / 2.76 * 2 * M_PI) * 0.22},
               "last point");
    EXPECT_LT(materialHatch::insulationWaves({{0, 0}, {10, 0}, {10, 2.4}}, 2.4).size(), 28u);
}

TEST(MaterialHatch, InsideCountsTheLeftEdgeOnly) {
    const HatchPolygon square = rect(0, 0, 10, 10);
    EXPECT_TRUE(materialHatch::inside(square, {0, 5}));
    EXPECT_FALSE(materialHatch::inside(square, {10, 5}));
    EXPECT_TRUE(materialHatch::inside(square, {5, 5}));
    EXPECT_FALSE(materialHatch::inside(square, {11, 5}));
}

}  // namespace
}  // namespace morvo
