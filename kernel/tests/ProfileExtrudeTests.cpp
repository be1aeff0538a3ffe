#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

using test::circleLoop;
using test::rectLoop;
using test::sortedNames;
using test::xyPlane;

// Centroid of the face a name designates.
gp_Pnt centroidOf(const MKShapeRef& shape, const std::string& name) {
    const std::int64_t id = shape->faceIdForName(name);
    EXPECT_NE(id, 0) << name;
    if (id == 0) return gp_Pnt(NAN, NAN, NAN);
    const TopTools_IndexedMapOfShape faces = mapShapes(shape->impl().shape, TopAbs_FACE);
    return faceCentroid(TopoDS::Face(faces(static_cast<int>(id))));
}

TEST(Extrude, SquareWithHoleNamesSidesCapsAndEdges) {
    KernelError error;
    const MKShapeRef shape =
        MKKernel::extrudeLoops({rectLoop(0, 0, 20, 20), rectLoop(5, 5, 15, 15)}, xyPlane(), 10, false, "t", &error);
    ASSERT_TRUE(shape) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(shape), 3000, 1e-6);
    EXPECT_EQ(shape->faceCount(), 10);
    EXPECT_EQ(sortedNames(shape),
              (std::vector<std::string>{"t|end", "t|start", "t|s|L0S0", "t|s|L0S1", "t|s|L0S2", "t|s|L0S3", "t|s|L1S0",
                                        "t|s|L1S1", "t|s|L1S2", "t|s|L1S3"}));

    // Each side face lies along the segment it was swept from.
    const gp_Pnt outerBottom = centroidOf(shape, "t|s|L0S0");
    EXPECT_NEAR(outerBottom.Y(), 0, 1e-9);
    EXPECT_NEAR(outerBottom.X(), 10, 1e-9);
    EXPECT_NEAR(centroidOf(shape, "t|s|L1S1").X(), 15, 1e-9);
    EXPECT_NEAR(centroidOf(shape, "t|start").Z(), 0, 1e-9);
    EXPECT_NEAR(centroidOf(shape, "t|end").Z(), 10, 1e-9);

    EXPECT_EQ(shape->faceIdForName("t|start~3"), shape->faceIdForName("t|start"));

    // "t" sorts before "|", so the cap's name comes first.
    const std::int64_t edge = shape->edgeIdForName("t|start^t|s|L0S0");
    ASSERT_NE(edge, 0);
    EXPECT_EQ(shape->nameForEdgeId(edge), "t|start^t|s|L0S0");
    EXPECT_EQ(shape->edgeCount(), 24);
}

TEST(Extrude, ZeroNormalAndTinyHeightAreRefused) {
    MKPlane plane = xyPlane();
    plane.normalZ = 0;
    KernelError error;
    EXPECT_FALSE(MKKernel::extrudeLoops({rectLoop(0, 0, 20, 20)}, plane, 10, false, "t", &error));
    EXPECT_EQ(error.domain, "com.velkor.morvo.kernel");
    EXPECT_EQ(error.code, 16);
    EXPECT_EQ(error.sentence, "OCCT failure: gp_Dir() - input vector has zero norm");

    error = {};
    EXPECT_FALSE(MKKernel::extrudeLoops({rectLoop(0, 0, 20, 20)}, xyPlane(), 5e-7, false, "t", &error));
    EXPECT_EQ(error.code, 11);
    EXPECT_EQ(error.sentence, "Extrusion height must be non-zero");

    // Without an error slot the call fails the same way.
    EXPECT_FALSE(MKKernel::extrudeLoops({rectLoop(0, 0, 20, 20)}, plane, 10, false, "t"));
}

TEST(Extrude, ProfileFailuresCarryTheirCodes) {
    const MKBytes tiny(79, 0);
    // The second segment starts away from where the first ends.
    MKBytes gap = packRecords(
        std::vector<MKProfileSeg>{profileLine(0, 0, 10, 0), profileLine(10, 1, 10, 10), profileLine(10, 10, 0, 0)});
    MKBytes open = packRecords(
        std::vector<MKProfileSeg>{profileLine(0, 0, 10, 0), profileLine(10, 0, 10, 10), profileLine(10, 10, 0, 9)});
    MKBytes zeroArc =
        packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 10, 0), profileArc(10, 0, 0, 0, 10, 0, true)});
    struct Case {
        MKLoops loops;
        int code;
        const char* sentence;
    };
    const std::vector<Case> cases = {
        {{}, 10, "No closed profile"},
        {{zeroArc}, 12, "Degenerate arc in profile"},
        {{gap}, 13, "Profile loop is not connected"},
        {{rectLoop(0, 0, 1, 1), open}, 13, "Profile loop is not connected"},
        {{tiny, tiny}, 14, "Profile produced no wires"},
    };
    for (const Case& c : cases) {
        KernelError error;
        EXPECT_FALSE(MKKernel::extrudeLoops(c.loops, xyPlane(), 10, false, "t", &error));
        EXPECT_EQ(error.code, c.code) << c.sentence;
        EXPECT_EQ(error.sentence, c.sentence);
    }

    // An arc whose end the kernel cannot place on its circle fails inside the kernel.
    MKBytes offCircle =
        packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 10, 0), profileArc(10, 0, 0, 0, 0, 50, true)});
    KernelError error;
    EXPECT_FALSE(MKKernel::extrudeLoops({offCircle}, xyPlane(), 10, false, "t", &error));
    EXPECT_EQ(error.code, 16);
    EXPECT_EQ(error.sentence.rfind("OCCT failure: ", 0), 0u) << error.sentence;
}

TEST(Extrude, SymmetricNegativeAndDirectionForms) {
    const MKLoops square = {rectLoop(0, 0, 10, 10)};
    double lo[3], hi[3];

    const MKShapeRef symmetric = MKKernel::extrudeLoops(square, xyPlane(), 10, true, "t");
    ASSERT_TRUE(symmetric);
    EXPECT_NEAR(centroidOf(symmetric, "t|start").Z(), -5, 1e-9);
    EXPECT_NEAR(centroidOf(symmetric, "t|end").Z(), 5, 1e-9);
    EXPECT_NE(symmetric->faceIdForName("t|s|L0S2"), 0);

    const MKShapeRef negative = MKKernel::extrudeLoops(square, xyPlane(), -10, false, "t");
    ASSERT_TRUE(negative);
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(negative, lo, hi));
    EXPECT_NEAR(lo[2], -10, 1e-9);
    EXPECT_NEAR(hi[2], 0, 1e-9);
    EXPECT_NEAR(centroidOf(negative, "t|start").Z(), 0, 1e-9);

    const MKShapeRef along = MKKernel::extrudeLoops(square, xyPlane(), 5, 0, 0, 2, "t");
    ASSERT_TRUE(along);
    EXPECT_NEAR(MKKernel::volumeOf(along), 500, 1e-6);
    EXPECT_NEAR(centroidOf(along, "t|end").Z(), 5, 1e-9);

    const MKShapeRef slanted = MKKernel::extrudeLoops(square, xyPlane(), 10, 1, 0, 1, "t");
    ASSERT_TRUE(slanted);
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(slanted, lo, hi));
    EXPECT_NEAR(hi[2], 10 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(MKKernel::volumeOf(slanted), 100 * 10 / std::sqrt(2.0), 1e-6);

    KernelError error;
    EXPECT_FALSE(MKKernel::extrudeLoops(square, xyPlane(), 10, 0, 0, 1e-10, "t", &error));
    EXPECT_EQ(error.code, 11);
    EXPECT_EQ(error.sentence, "Extrude direction has no length");
    EXPECT_FALSE(MKKernel::extrudeLoops(square, xyPlane(), 10, 1, 1, 0, "t", &error));
    EXPECT_EQ(error.code, 11);
    EXPECT_EQ(error.sentence, "That direction lies in the sketch plane, so the profile would sweep along itself");
}

TEST(Extrude, SeparateRegionsGetNumberedCaps) {
    // Listed right-hand square first: cap pieces are numbered by position, not input order.
    const MKShapeRef shape =
        MKKernel::extrudeLoops({rectLoop(20, 0, 30, 10), rectLoop(0, 0, 10, 10)}, xyPlane(), 4, false, "t");
    ASSERT_TRUE(shape);
    EXPECT_NEAR(MKKernel::volumeOf(shape), 800, 1e-6);
    EXPECT_NEAR(centroidOf(shape, "t|start~0").X(), 5, 1e-9);
    EXPECT_NEAR(centroidOf(shape, "t|start~1").X(), 25, 1e-9);
    EXPECT_NEAR(centroidOf(shape, "t|end~1").Z(), 4, 1e-9);
    EXPECT_NEAR(centroidOf(shape, "t|s|L0S0").X(), 25, 1e-9);
    EXPECT_EQ(shape->faceIdForName("t|start"), shape->faceIdForName("t|start~0"));
}

TEST(Extrude, NestedLoopsMakeHoleAndIsland) {
    const MKShapeRef shape = MKKernel::extrudeLoops(
        {rectLoop(4, 4, 6, 6), rectLoop(0, 0, 10, 10), rectLoop(2, 2, 8, 8, true)}, xyPlane(), 1, false, "t");
    ASSERT_TRUE(shape);
    EXPECT_NEAR(MKKernel::volumeOf(shape), 100 - 36 + 4, 1e-6);
    EXPECT_EQ(shape->faceCount(), 2 * 2 + 4 + 4 + 4);
    EXPECT_NE(shape->faceIdForName("t|start~1"), 0);
    EXPECT_EQ(shape->faceIdForName("t|start~2"), 0);
}

TEST(Extrude, ClockwiseLoopsArcsAndOddKindsStillBound) {
    // A clockwise square still extrudes towards the normal.
    const MKShapeRef cw = MKKernel::extrudeLoops({rectLoop(0, 0, 10, 10, true)}, xyPlane(), 3, false, "t");
    ASSERT_TRUE(cw);
    EXPECT_NEAR(MKKernel::volumeOf(cw), 300, 1e-6);
    EXPECT_NEAR(centroidOf(cw, "t|end").Z(), 3, 1e-9);

    const MKShapeRef disc = MKKernel::extrudeLoops({circleLoop(0, 0, 5)}, xyPlane(), 2, false, "c");
    ASSERT_TRUE(disc);
    EXPECT_NEAR(MKKernel::volumeOf(disc), std::numbers::pi * 25 * 2, 1e-6);
    EXPECT_NE(disc->faceIdForName("c|s|L0S0"), 0);

    // A zero-length line is skipped and the next segment keeps its index;
    // an unknown kind reads as a line.
    std::vector<MKProfileSeg> segs = {profileLine(0, 0, 10, 0), profileLine(10, 0, 10, 0), profileLine(10, 0, 10, 10),
                                      profileLine(10, 10, 0, 10), profileLine(0, 10, 0, 0)};
    segs[3].kind = 7;
    const MKShapeRef skipped = MKKernel::extrudeLoops({packRecords(segs)}, xyPlane(), 1, false, "t");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(sortedNames(skipped),
              (std::vector<std::string>{"t|end", "t|start", "t|s|L0S0", "t|s|L0S2", "t|s|L0S3", "t|s|L0S4"}));
    EXPECT_NEAR(centroidOf(skipped, "t|s|L0S2").X(), 10, 1e-9);
}

TEST(Extrude, OverlappingCirclesFuseAndLoseSplitNames) {
    const MKShapeRef shape =
        MKKernel::extrudeLoops({circleLoop(0, 0, 5), circleLoop(6, 0, 5)}, xyPlane(), 1, false, "t");
    ASSERT_TRUE(shape);
    EXPECT_TRUE(MKKernel::isValid(shape));
    const double d = 6, r = 5;
    const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    EXPECT_NEAR(MKKernel::volumeOf(shape), 2 * std::numbers::pi * r * r - lens, 1e-6);
    // The first circle's outer arc still passes through its old midpoint
    // (-5, 0); the second circle's midpoint (1, 0) was swallowed by the first,
    // and what is left of it stays two edges either side of its start point.
    EXPECT_EQ(sortedNames(shape), (std::vector<std::string>{"t|?0", "t|?1", "t|end", "t|start", "t|s|L0S0"}));
}

TEST(ProfileFaces, AreaRulesFollowTheLoopDirection) {
    const auto square = unpackRecords<MKProfileSeg>(rectLoop(0, 0, 2, 3));
    double sum = 0;
    for (const MKProfileSeg& s : square) sum += segmentCrossSum(s);
    EXPECT_DOUBLE_EQ(sum / 2, 6);
    EXPECT_DOUBLE_EQ(halfLoopSignedArea(square), 6);

    // Half disc, counter-clockwise: chord then arc back over the top.
    const std::vector<MKProfileSeg> half = {profileLine(-1, 0, 1, 0), profileArc(1, 0, -1, 0, 0, 0, true)};
    double arcSum = segmentCrossSum(half[0]) + segmentCrossSum(half[1]);
    EXPECT_NEAR(arcSum / 2, 12 * std::sin(std::numbers::pi / 12) / 2, 1e-12);
    EXPECT_NEAR(halfLoopSignedArea(half), 1, 1e-12);  // two chords via the top point
    const std::vector<MKProfileSeg> reversedHalf = {profileArc(-1, 0, 1, 0, 0, 0, false), profileLine(1, 0, -1, 0)};
    EXPECT_NEAR(halfLoopSignedArea(reversedHalf), -1, 1e-12);
}

}  // namespace
}  // namespace morvo
