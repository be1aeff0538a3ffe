#include "kernel/MKKernel.h"
#include "kernel/guarded/tests/GuardedTestUtil.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

using namespace guardedtest;

TEST(TypedSectionLoops, FindsTheFacesLyingInThePlane) {
    const MKShapeRef box = MKKernel::boxFromX(0, 0, 0, 10, 8, 6);
    const MKLoops top = MKKernel::typedSectionLoopsOf(box, planeAtZ(6));
    ASSERT_EQ(top.size(), 1u);
    const auto loop = unpackRecords<MKProfileSeg>(top[0]);
    EXPECT_EQ(loop.size(), 4u);
    EXPECT_NEAR(std::abs(shoelace(loop)) / 2, 80, 1e-9);
    EXPECT_TRUE(MKKernel::typedSectionLoopsOf(box, planeAtZ(5)).empty());

    MKPlane under;
    under.normalZ = -1;
    EXPECT_EQ(MKKernel::typedSectionLoopsOf(box, under).size(), 1u);
    EXPECT_TRUE(MKKernel::typedSectionLoopsOf(nullptr, under).empty());
}

TEST(RegionOfLoops, GroupsLoopsIntoRegionsWithTheirHoles) {
    const MKLoops holed{packRecords(rectangle(0, 0, 10, 10, true)), packRecords(rectangle(3, 3, 6, 6))};
    const auto regions = MKKernel::regionOfLoops(holed, planeAtZ(0));
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(regions[0].size(), 2u);
    const auto outer = unpackRecords<MKProfileSeg>(regions[0][0]);
    const auto hole = unpackRecords<MKProfileSeg>(regions[0][1]);
    EXPECT_NEAR(shoelace(outer) / 2, 100, 1e-9);
    EXPECT_NEAR(shoelace(hole) / 2, -9, 1e-9);

    const MKLoops crossed{packRecords(rectangle(0, 0, 10, 10)), packRecords(rectangle(4, -2, 6, 12))};
    EXPECT_EQ(MKKernel::regionOfLoops(crossed, planeAtZ(0)).size(), 2u);

    const MKLoops emptyFirst{MKBytes{}, packRecords(rectangle(0, 0, 10, 10))};
    const auto fallback = MKKernel::regionOfLoops(emptyFirst, planeAtZ(0));
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0], emptyFirst);
    EXPECT_TRUE(MKKernel::regionOfLoops({}, planeAtZ(0)).empty());
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

using namespace guardedtest;

// A 60 × 40 plate, 5 thick, with a ⌀10 hole in the middle; its top is p|end.
MKShapeRef plateWithHole() {
    const std::vector<MKProfileSeg> hole{profileArc(35, 20, 25, 20, 30, 20, true),
                                         profileArc(25, 20, 35, 20, 30, 20, true)};
    return MKKernel::extrudeLoops({packRecords(rectangle(0, 0, 60, 40)), packRecords(hole)}, planeAtZ(0), 5, false,
                                  "p");
}

struct Extent {
    double width = 0, height = 0;
};

Extent extentOf(const std::vector<MKProfileSeg>& loop) {
    double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
    for (const auto& s : loop) {
        u0 = std::min({u0, s.x1, s.x2}), u1 = std::max({u1, s.x1, s.x2});
        v0 = std::min({v0, s.y1, s.y2}), v1 = std::max({v1, s.y1, s.y2});
    }
    return {u1 - u0, v1 - v0};
}

TEST(FaceOutline, KerfMovesTheCutOutsideTheOutlineAndInsideTheHole) {
    const MKShapeRef plate = plateWithHole();
    ASSERT_TRUE(plate);
    MKPlane plane;
    KernelError error;
    const auto outline = plate->outlineOfFaceNamed("p|end", 0.2, &plane, &error);
    ASSERT_TRUE(outline) << error.sentence;
    ASSERT_EQ(outline->size(), 2u);
    EXPECT_EQ(plane, plate->planeForFaceNamed("p|end")->plane());
    EXPECT_NEAR(plane.originZ, 5, 1e-9);

    const auto outer = unpackRecords<MKProfileSeg>((*outline)[0]);
    ASSERT_EQ(outer.size(), 8u);
    const Extent size = extentOf(outer);
    EXPECT_NEAR(std::max(size.width, size.height), 60.2, 1e-7);
    EXPECT_NEAR(std::min(size.width, size.height), 40.2, 1e-7);
    for (const auto& s : outer) {
        if (s.kind == MKProfileSeg::arc) {
            EXPECT_NEAR(std::hypot(s.x1 - s.cx, s.y1 - s.cy), 0.1, 1e-7);
        }
    }

    const auto hole = unpackRecords<MKProfileSeg>((*outline)[1]);
    ASSERT_EQ(hole.size(), 2u);
    for (const auto& s : hole) {
        EXPECT_EQ(s.kind, MKProfileSeg::arc);
        EXPECT_NEAR(std::hypot(s.x1 - s.cx, s.y1 - s.cy), 4.9, 1e-9);
    }

    const auto exact = plate->outlineOfFaceNamed("p|end", 0);
    ASSERT_TRUE(exact);
    ASSERT_EQ(exact->size(), 2u);
    EXPECT_EQ(unpackRecords<MKProfileSeg>((*exact)[0]).size(), 4u);
    EXPECT_EQ(unpackRecords<MKProfileSeg>((*exact)[1]).size(), 2u);

    const auto closed = plate->outlineOfFaceNamed("p|end", 12);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->size(), 1u);
}

TEST(FaceOutline, RefusalsCarryTheirCodes) {
    const MKShapeRef plate = plateWithHole();
    KernelError error;
    MKPlane untouched;
    untouched.originX = 42;
    EXPECT_FALSE(plate->outlineOfFaceNamed("p|s|L1S0", 0.2, &untouched, &error));
    EXPECT_EQ(error.code, 70);
    EXPECT_EQ(error.sentence, "Cut profiles come from flat faces");
    EXPECT_EQ(untouched.originX, 42);
    EXPECT_FALSE(plate->outlineOfFaceNamed("gone", 0.2, nullptr, &error));
    EXPECT_EQ(error.code, 70);

    EXPECT_FALSE(plate->outlineOfFaceNamed("p|end", -50, nullptr, &error));
    EXPECT_EQ(error.code, 72);
    EXPECT_EQ(error.sentence, "The face is narrower than the tool");
}

}  // namespace
}  // namespace morvo
