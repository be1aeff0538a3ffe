#include "kernel/MKKernel.h"
#include "kernel/guarded/tests/GuardedTestUtil.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

using namespace guardedtest;

std::vector<MKProfileSeg> offset(const std::vector<MKProfileSeg>& loop, double distance) {
    const auto result = MKKernel::offsetLoop(packRecords(loop), distance, planeAtZ(0));
    return result ? unpackRecords<MKProfileSeg>(*result) : std::vector<MKProfileSeg>{};
}

double arcRadius(const MKProfileSeg& s) { return std::hypot(s.x1 - s.cx, s.y1 - s.cy); }

TEST(OffsetLoop, CircleStaysTwoHalfArcsWithItsTurning) {
    for (bool clockwise : {false, true}) {
        auto circle = quarterCircle(5, 5, 10);
        if (clockwise)
            circle = {profileArc(15, 5, 5, -5, 5, 5, false), profileArc(5, -5, -5, 5, 5, 5, false),
                      profileArc(-5, 5, 5, 15, 5, 5, false), profileArc(5, 15, 15, 5, 5, 5, false)};
        const auto smaller = offset(circle, -4);
        ASSERT_EQ(smaller.size(), 2u);
        for (const auto& s : smaller) {
            EXPECT_EQ(s.kind, MKProfileSeg::arc);
            EXPECT_NEAR(arcRadius(s), 6, 1e-12);
            EXPECT_EQ(s.cx, 5);
            EXPECT_EQ(s.counterClockwise, clockwise ? 0 : 1);
        }
        EXPECT_TRUE(offset(circle, -10).empty());
    }
}

TEST(OffsetLoop, RectangleGrowsWithArcJoinsAndKeepsItsDirection) {
    for (bool clockwise : {false, true}) {
        const auto grown = offset(rectangle(0, 0, 20, 10, clockwise), 2);
        ASSERT_EQ(grown.size(), 8u) << "clockwise " << clockwise;
        int lines = 0, arcs = 0;
        for (const auto& s : grown) {
            if (s.kind == MKProfileSeg::line) ++lines;
            if (s.kind == MKProfileSeg::arc) {
                ++arcs;
                EXPECT_NEAR(arcRadius(s), 2, 1e-7);
                EXPECT_EQ(s.counterClockwise, clockwise ? 0 : 1);
            }
        }
        EXPECT_EQ(lines, 4);
        EXPECT_EQ(arcs, 4);
        EXPECT_EQ(shoelace(grown) < 0, clockwise);
        double low = 1e9, high = -1e9;
        for (const auto& s : grown) low = std::min(low, s.x1), high = std::max(high, s.x1);
        EXPECT_NEAR(low, -2, 1e-7);
        EXPECT_NEAR(high, 22, 1e-7);

        const auto shrunk = offset(rectangle(0, 0, 20, 10, clockwise), -2);
        ASSERT_EQ(shrunk.size(), 4u);
        EXPECT_NEAR(std::abs(shoelace(shrunk)) / 2, 16 * 6, 1e-6);
        EXPECT_EQ(shoelace(shrunk) < 0, clockwise);
        EXPECT_TRUE(offset(rectangle(0, 0, 20, 10, clockwise), -6).empty());
    }
    const auto same = offset(rectangle(0, 0, 20, 10), 1e-10);
    EXPECT_EQ(same.size(), 4u);
    EXPECT_FALSE(MKKernel::offsetLoop(MKBytes(79), 1, planeAtZ(0)));
}

TEST(OffsetLoop, ClockwiseLoopWithACurveComesBackClockwise) {
    // A D shape drawn clockwise: a Bézier bulge and a straight back.
    const std::vector<MKProfileSeg> loop{profileLine(0, 0, 0, 10), profileBezier(0, 10, 8, 10, 8, 0, 0, 0)};
    const auto grown = offset(loop, 1);
    ASSERT_FALSE(grown.empty());
    EXPECT_LT(shoelace(grown), 0);
    const auto& first = grown.front();
    const auto& last = grown.back();
    EXPECT_NEAR(first.x1, last.x2, 1e-7);
    EXPECT_NEAR(first.y1, last.y2, 1e-7);
}

}  // namespace
}  // namespace morvo
