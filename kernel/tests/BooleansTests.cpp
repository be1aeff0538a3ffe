#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

using test::box;
using test::rectLoop;
using test::sortedNames;
using test::xyPlane;

TEST(Booleans, CommonCombineAndTheirRefusals) {
    const MKShapeRef a = box(0, 0, 10, 10, 10, "a");
    const MKShapeRef b = box(5, 0, 15, 10, 10, "b");
    KernelError error;
    const MKShapeRef both = MKKernel::common(a, b, "c", &error);
    ASSERT_TRUE(both) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(both), 500, 1e-6);
    EXPECT_EQ(both->faceCount(), 6);

    const MKShapeRef apart = box(20, 0, 30, 10, 10, "d");
    EXPECT_FALSE(MKKernel::common(a, apart, "c", &error));
    EXPECT_EQ(error.code, 101);
    EXPECT_EQ(error.sentence, "Intersection produced an empty result — the bodies don't overlap");

    EXPECT_EQ(MKKernel::combine(a, b, MKBooleanOp::none, "j"), b);

    const MKShapeRef joined = MKKernel::combine(a, b, MKBooleanOp::join, "j", &error);
    ASSERT_TRUE(joined);
    EXPECT_NEAR(MKKernel::volumeOf(joined), 1500, 1e-6);

    // A cylinder cut through the block leaves a wall named after the cylinder.
    const MKShapeRef pin = MKKernel::extrudeLoops({test::circleLoop(5, 5, 2)}, xyPlane(), 30, true, "pin");
    const MKShapeRef drilled = MKKernel::combine(a, pin, MKBooleanOp::cut, "k", &error);
    ASSERT_TRUE(drilled) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(drilled), 1000 - std::numbers::pi * 40, 1e-6);
    EXPECT_NE(drilled->faceIdForName("pin|s|L0S0"), 0);
    EXPECT_NE(drilled->faceIdForName("a|end"), 0);

    const MKShapeRef huge = box(-5, -5, 20, 20, 20, "h");
    EXPECT_FALSE(MKKernel::combine(a, huge, MKBooleanOp::cut, "k", &error));
    EXPECT_EQ(error.code, 24);
    EXPECT_EQ(error.sentence, "The cut removes all the material — nothing would be left");
    EXPECT_FALSE(MKKernel::combine(a, huge, static_cast<MKBooleanOp>(7), "k", &error));
    EXPECT_EQ(error.sentence, "Boolean produced an empty result");
}

TEST(Booleans, FuseAllAndCutAll) {
    const MKShapeRef a = box(0, 0, 10, 10, 10, "a");
    KernelError error;
    EXPECT_FALSE(MKKernel::fuseAll({}, "f", &error));
    EXPECT_EQ(error.code, 70);
    EXPECT_EQ(error.sentence, "Nothing to fuse");
    EXPECT_EQ(MKKernel::fuseAll({a}, "f"), a);
    const MKShapeRef three =
        MKKernel::fuseAll({a, box(10, 0, 20, 10, 10, "b"), box(30, 0, 40, 10, 5, "c")}, "f", &error);
    ASSERT_TRUE(three) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(three), 2500, 1e-6);
    EXPECT_NE(three->faceIdForName("c|end"), 0);
    EXPECT_EQ(MKKernel::solidCountOf(three), 2);

    EXPECT_EQ(MKKernel::cutAll({}, a, "x"), a);
    const MKShapeRef cut = MKKernel::cutAll({box(-1, -1, 2, 11, 11, "t"), box(8, -1, 11, 11, 11, "u")}, a, "x", &error);
    ASSERT_TRUE(cut) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(cut), 600, 1e-6);
    EXPECT_NE(cut->faceIdForName("u|s|L0S3"), 0);  // the wall the second tool leaves
}

TEST(Booleans, SolidsCompoundsAndDistances) {
    const MKShapeRef a = box(0, 0, 10, 10, 10, "a");
    const MKShapeRef b = box(10, 0, 20, 10, 10, "b");
    const MKShapeRef both = MKKernel::compoundOf({a, b});
    EXPECT_EQ(MKKernel::solidCountOf(both), 2);
    EXPECT_NE(both->faceIdForName("b|end"), 0);
    const std::vector<MKShapeRef> solids = MKKernel::solidsOf(both);
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_EQ(sortedNames(solids[1]),
              (std::vector<std::string>{"lump|?0", "lump|?1", "lump|?2", "lump|?3", "lump|?4", "lump|?5"}));

    TopoDS_Compound empty;
    BRep_Builder().MakeCompound(empty);
    const MKShapeRef nothing = wrapShape(empty);
    EXPECT_EQ(MKKernel::solidCountOf(nothing), 0);
    EXPECT_EQ(MKKernel::boundingDiagonalOf(nothing), 0);
    EXPECT_NEAR(MKKernel::distanceBetween(a, b), 0, 1e-9);
    EXPECT_EQ(MKKernel::distanceBetween(a, nothing), -1);
    EXPECT_NEAR(MKKernel::distanceBetween(a, box(13, 0, 20, 10, 10, "c")), 3, 1e-9);
    EXPECT_NEAR(MKKernel::boundingDiagonalOf(a), std::sqrt(300.0), 1e-3);

    // Ray from inside along +x hits the far wall; on a face it needs minimum < 0.
    EXPECT_NEAR(MKKernel::distanceToFirstHitIn(a, 2, 5, 5, 3, 0, 0, 0), 8, 1e-6);
    EXPECT_EQ(MKKernel::distanceToFirstHitIn(a, 20, 5, 5, 1, 0, 0, 0), -1);
    EXPECT_NEAR(MKKernel::distanceToFirstHitIn(a, 0, 5, 5, 1, 0, 0, 0), 10, 1e-6);
    EXPECT_NEAR(MKKernel::distanceToFirstHitIn(a, 0, 5, 5, 1, 0, 0, -1), 0, 1e-7);
    EXPECT_EQ(MKKernel::distanceToFirstHitIn(a, 0, 5, 5, 0, 0, 0, -1), -1);

    const std::int64_t left = a->faceIdForName("a|s|L0S3"), right = a->faceIdForName("a|s|L0S1");
    EXPECT_NEAR(MKKernel::minimumDistanceIn(a, left, 0, right, 0), 10, 1e-9);
    EXPECT_EQ(MKKernel::minimumDistanceIn(a, 0, 0, 0, 0), -1);
    EXPECT_EQ(MKKernel::minimumDistanceIn(a, 99, 0, right, 0), -1);
    const std::int64_t edge = a->edgeIdForName("a|end^a|s|L0S3");
    EXPECT_NEAR(MKKernel::minimumDistanceIn(a, 0, edge, right, 0), 10, 1e-9);
}

TEST(Bodies, MirrorAndSplit) {
    MKPlane yz;
    yz.normalX = 1, yz.normalZ = 0;
    yz.uX = 0, yz.uY = 1;
    const MKShapeRef a = box(0, 0, 10, 10, 10, "a");
    KernelError error;
    const MKShapeRef copy = MKKernel::mirrorShape(a, yz, false, "m", &error);
    ASSERT_TRUE(copy) << error.sentence;
    double lo[3], hi[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(copy, lo, hi));
    EXPECT_NEAR(lo[0], -10, 1e-9);
    EXPECT_NE(copy->faceIdForName("a|end|m"), 0);
    EXPECT_EQ(copy->faceIdForName("a|end"), 0);

    const MKShapeRef joined = MKKernel::mirrorShape(a, yz, true, "m", &error);
    ASSERT_TRUE(joined) << error.sentence;
    EXPECT_EQ(MKKernel::solidCountOf(joined), 1);
    EXPECT_NEAR(MKKernel::volumeOf(joined), 2000, 1e-6);
    EXPECT_NE(joined->faceIdForName("a|s|L0S1"), 0);
    EXPECT_NE(joined->faceIdForName("a|s|L0S1|m"), 0);

    MKPlane middle = xyPlane();
    middle.originZ = 5;
    const MKShapeRef upper = MKKernel::splitShape(a, middle, 1, "s", &error);
    ASSERT_TRUE(upper) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(upper), 500, 1e-6);
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(upper, lo, hi));
    EXPECT_NEAR(lo[2], 5, 1e-9);
    EXPECT_EQ(sortedNames(upper),
              (std::vector<std::string>{"a|end", "a|s|L0S0", "a|s|L0S1", "a|s|L0S2", "a|s|L0S3", "s|?0"}));

    const MKShapeRef halves = MKKernel::splitShape(a, middle, 0, "s", &error);
    ASSERT_TRUE(halves) << error.sentence;
    EXPECT_EQ(MKKernel::solidCountOf(halves), 2);
    EXPECT_NE(halves->faceIdForName("a|s|L0S0~1"), 0);
    EXPECT_NE(halves->faceIdForName("s|?0"), 0);  // the two halves share the face in the plane

    MKPlane above = xyPlane();
    above.originZ = 50;
    const MKShapeRef whole = MKKernel::splitShape(a, above, -1, "s");
    ASSERT_TRUE(whole);
    EXPECT_NEAR(MKKernel::volumeOf(whole), 1000, 1e-6);
    const MKShapeRef none = MKKernel::splitShape(a, above, 1, "s");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->faceCount(), 0);
}

}  // namespace
}  // namespace morvo
