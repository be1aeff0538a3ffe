#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

using test::box;
using test::rectLoop;
using test::sortedNames;
using test::xyPlane;

// 40 × 30 × 20 box named b|s|L0S0…3, b|start (z 0), b|end (z 20).
MKShapeRef box40() { return MKKernel::extrudeLoops({rectLoop(0, 0, 40, 30)}, xyPlane(), 20, false, "b"); }

MKPlane topPlane() {
    MKPlane plane = xyPlane();
    plane.originZ = 20;
    return plane;
}

TEST(Shell, OpensTheTopAndKeepsOutsideNames) {
    const MKShapeRef box = box40();
    std::int64_t lost = -1;
    KernelError error;
    const MKShapeRef thin = MKKernel::shellShape(box, {"b|end"}, 2, "sh", &lost, &error);
    ASSERT_TRUE(thin) << error.sentence;
    EXPECT_EQ(lost, 0);
    const double expected = 40 * 30 * 20 - 36 * 26 * 18;
    EXPECT_NEAR(MKKernel::volumeOf(thin), expected, 1e-3);
    const MKShapeRef negative = MKKernel::shellShape(box, {"b|end"}, -2, "sh");
    ASSERT_TRUE(negative);
    EXPECT_NEAR(MKKernel::volumeOf(negative), expected, 1e-3);
    for (const char* name : {"b|start", "b|s|L0S0", "b|s|L0S1", "b|s|L0S2", "b|s|L0S3"})
        EXPECT_NE(thin->faceIdForName(name), 0) << name;

    // Some names missing: built on the rest, the missing ones counted.
    ASSERT_TRUE(MKKernel::shellShape(box, {"gone", "b|end"}, 2, "sh", &lost));
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(MKKernel::shellShape(box, {"x", "y", "z"}, 2, "sh", &lost, &error));
    EXPECT_EQ(lost, 3);
    EXPECT_EQ(error.code, 64);
    EXPECT_EQ(error.sentence, "Select at least one face to open the shell at");
    EXPECT_FALSE(MKKernel::shellShape(box, {"b|end"}, 5e-7, "sh", &lost, &error));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(error.code, 63);
    EXPECT_EQ(error.sentence, "Shell thickness must be non-zero");
}

TEST(Holes, PlainHoleCounterboreCountersinkAndErrors) {
    const MKShapeRef box = box40();
    const MKBytes centre = packRecords(std::vector<MKPoint2>{{20, 15}});
    KernelError error;
    const MKShapeRef one = MKKernel::cutHolesIn(box, topPlane(), centre, 5, 10, 0, 0, 0, 0, "h", &error);
    ASSERT_TRUE(one) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(one), 23803.650, 1e-3);
    EXPECT_EQ(one->faceCount(), 8);
    EXPECT_NE(one->faceIdForName("b|end"), 0);
    EXPECT_EQ(sortedNames(one).front(), "b|end");
    EXPECT_NE(one->faceIdForName("h|?1"), 0);  // wall and bottom

    MKBytes two = packRecords(std::vector<MKPoint2>{{10, 15}, {30, 15}});
    two.resize(40, 0xff);  // half a record more is ignored
    const MKShapeRef pair = MKKernel::cutHolesIn(box, topPlane(), two, 5, 10, 0, 0, 0, 0, "h");
    ASSERT_TRUE(pair);
    EXPECT_NEAR(MKKernel::volumeOf(pair), 24000 - 2 * std::numbers::pi * 6.25 * 10, 1e-3);

    // Holes that overlap remove their union once: two ⌀5 circles 2.5 apart
    // share a lens of area r²(2·acos(d/2r) − (d/2r)·√(4 − (d/r)²)).
    const MKShapeRef overlapping =
        MKKernel::cutHolesIn(box, topPlane(), packRecords(std::vector<MKPoint2>{{19, 15}, {21.5, 15}}), 5, 10, 0, 0,
                             0, 0, "h");
    ASSERT_TRUE(overlapping);
    const double r = 2.5, d = 2.5;
    const double lens = r * r * (2 * std::acos(d / (2 * r)) - (d / (2 * r)) * std::sqrt(4 - (d / r) * (d / r)));
    EXPECT_NEAR(MKKernel::volumeOf(overlapping), 24000 - (2 * std::numbers::pi * r * r - lens) * 10, 1e-3);

    // Counterbore ⌀10 × 3 and a 90° countersink ⌀8 (angle 0 means 90°).
    const MKShapeRef cbore = MKKernel::cutHolesIn(box, topPlane(), centre, 5, 10, 10, 3, 0, 0, "h");
    ASSERT_TRUE(cbore);
    EXPECT_NEAR(MKKernel::volumeOf(cbore), 24000 - std::numbers::pi * (6.25 * 7 + 25 * 3), 1e-3);
    const MKShapeRef csk = MKKernel::cutHolesIn(box, topPlane(), centre, 5, 10, 5, 3, 8, 0, "h");
    ASSERT_TRUE(csk);
    const double coneDepth = 1.5;  // (8 − 5) / 2 at 45°
    const double frustum = std::numbers::pi * coneDepth / 3 * (16 + 4 * 2.5 + 6.25);
    EXPECT_NEAR(MKKernel::volumeOf(csk), 24000 - (frustum + std::numbers::pi * 6.25 * (10 - coneDepth)), 1e-3);

    for (double depth : {0.0, -1.0}) {
        EXPECT_FALSE(MKKernel::cutHolesIn(box, topPlane(), centre, 5, depth, 0, 0, 0, 0, "h", &error));
        EXPECT_EQ(error.code, 27);
        EXPECT_EQ(error.sentence, "No hole positions");
    }
    EXPECT_FALSE(MKKernel::cutHolesIn(box, topPlane(), MKBytes(15, 0), 5, 10, 0, 0, 0, 0, "h"));
}

TEST(Revolve, RingAndQuarterTurn) {
    // Rectangle u 10…20, v 0…10 on the XZ plane, about its v axis.
    MKPlane xz;
    xz.normalX = 0, xz.normalY = -1, xz.normalZ = 0;
    const MKLoops loops = {rectLoop(10, 0, 20, 10)};
    KernelError error;
    const MKShapeRef ring = MKKernel::revolveLoops(loops, xz, 0, 0, 0, 1, 2 * std::numbers::pi, "r", &error);
    ASSERT_TRUE(ring) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(ring), 9424.778, 1e-3);
    EXPECT_EQ(sortedNames(ring), (std::vector<std::string>{"r|r|L0S0", "r|r|L0S1", "r|r|L0S2", "r|r|L0S3"}));

    const MKShapeRef quarter = MKKernel::revolveLoops(loops, xz, 0, 0, 0, 1, std::numbers::pi / 2, "r");
    ASSERT_TRUE(quarter);
    EXPECT_NEAR(MKKernel::volumeOf(quarter), 9424.778 / 4, 1e-3);
    EXPECT_NE(quarter->faceIdForName("r|?0"), 0);
    EXPECT_NE(quarter->faceIdForName("r|?1"), 0);
    EXPECT_EQ(quarter->faceIdForName("r|?2"), 0);

    EXPECT_FALSE(MKKernel::revolveLoops(loops, xz, 0, 0, 0, 1, 5e-7, "r", &error));
    EXPECT_EQ(error.code, 18);
    EXPECT_EQ(error.sentence, "Revolve angle must be non-zero");
    EXPECT_FALSE(MKKernel::revolveLoops(loops, xz, 0, 0, 1e-10, 0, 1, "r", &error));
    EXPECT_EQ(error.code, 17);
    EXPECT_EQ(error.sentence, "Revolve axis has no direction");
}

TEST(FaceMove, TopFaceUpKeepsEveryName) {
    const MKShapeRef box = box40();
    KernelError error;
    const MKShapeRef taller = MKKernel::offsetShape(box, "b|end", 5, "m", &error);
    ASSERT_TRUE(taller) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(taller), 40 * 30 * 25, 1e-3);
    EXPECT_EQ(sortedNames(taller), sortedNames(box));

    EXPECT_FALSE(MKKernel::offsetShape(box, "b|end", 0.0000005, "m", &error));
    EXPECT_EQ(error.code, 58);
    EXPECT_EQ(error.sentence, "The face has to move by something");
    EXPECT_FALSE(MKKernel::offsetShape(box, "b|gone", 5, "m", &error));
    EXPECT_EQ(error.code, 59);
    EXPECT_EQ(error.sentence, "The face to move, b|gone, is no longer on the model");
}

TEST(Draft, SideFacesTiltAndCountLostAndRefused) {
    const MKShapeRef box = box40();
    std::int64_t lost = -1, skipped = -1;
    KernelError error;
    const std::vector<std::string> sides = {"b|s|L0S0", "b|s|L0S1", "b|s|L0S2", "b|s|L0S3"};
    const MKShapeRef drafted = MKKernel::draftShape(box, sides, 3, 0, 0, 1, 0, "d", &lost, &skipped, &error);
    ASSERT_TRUE(drafted) << error.sentence;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(skipped, 0);
    EXPECT_LT(MKKernel::volumeOf(drafted), 24000);
    for (const std::string& name : sides) EXPECT_NE(drafted->faceIdForName(name), 0) << name;

    // The neutral-height form equals the neutral-point form.
    const MKShapeRef atFive = MKKernel::draftShape(box, {"b|s|L0S0"}, 5, 0, 0, 1, 5, "d");
    const MKShapeRef atPoint = MKKernel::draftShape(box, {"b|s|L0S0"}, 5, 0, 0, 1, 0, 0, 5, "d");
    ASSERT_TRUE(atFive && atPoint);
    EXPECT_NEAR(MKKernel::volumeOf(atFive), MKKernel::volumeOf(atPoint), 1e-9);

    EXPECT_FALSE(MKKernel::draftShape(box, {"x", "y"}, 3, 0, 0, 1, 0, "d", &lost, &skipped, &error));
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(error.code, 56);
    EXPECT_EQ(error.sentence, "No face could take that draft");

    for (double angle : {60.5, 0.005, -61.0}) {
        EXPECT_FALSE(MKKernel::draftShape(box, sides, angle, 0, 0, 1, 0, "d", nullptr, nullptr, &error));
        EXPECT_EQ(error.code, 55);
        EXPECT_EQ(error.sentence, "Draft angle must be between 0.01° and 60°");
    }
    EXPECT_FALSE(MKKernel::draftShape(box, {}, 3, 0, 0, 1, 0, "d", nullptr, nullptr, &error));
    EXPECT_EQ(error.code, 54);
    EXPECT_EQ(error.sentence, "Select the faces to draft");
}

TEST(Loft, SquaresNameSidesFromTheFirstSection) {
    MKPlane upper = xyPlane();
    upper.originZ = 20;
    const MKBytes plane0 = packRecords(std::vector<MKPlane>{xyPlane()});
    const MKBytes plane1 = packRecords(std::vector<MKPlane>{upper});
    KernelError error;
    for (bool clockwise : {false, true}) {
        const MKShapeRef loft = MKKernel::loftSections({rectLoop(-10, -10, 10, 10, clockwise), rectLoop(-5, -5, 5, 5)},
                                                       {plane0, plane1}, true, "l", &error);
        ASSERT_TRUE(loft) << error.sentence;
        EXPECT_NEAR(MKKernel::volumeOf(loft), 20.0 / 3 * (400 + 100 + 200), 1e-3);
        EXPECT_EQ(sortedNames(loft),
                  (std::vector<std::string>{"l|end", "l|start", "l|s|L0S0", "l|s|L0S1", "l|s|L0S2", "l|s|L0S3"}));
    }
    EXPECT_FALSE(MKKernel::loftSections({rectLoop(0, 0, 1, 1)}, {plane0}, true, "l", &error));
    EXPECT_EQ(error.code, 10);
    EXPECT_EQ(error.sentence, "A loft needs a profile at each end");
    EXPECT_FALSE(MKKernel::loftSections({rectLoop(0, 0, 1, 1), rectLoop(0, 0, 1, 1), rectLoop(0, 0, 1, 1)},
                                        {plane0, plane1}, true, "l", &error));
    EXPECT_EQ(error.sentence, "Every loft section needs its own plane");
    EXPECT_FALSE(MKKernel::loftLoops({}, xyPlane(), {rectLoop(0, 0, 1, 1)}, upper, "l", &error));
    EXPECT_EQ(error.sentence, "A loft needs a profile at each end");
    const MKShapeRef ruled = MKKernel::loftLoops({rectLoop(-10, -10, 10, 10)}, xyPlane(), {rectLoop(-5, -5, 5, 5)},
                                                 upper, "chamfer", &error);
    ASSERT_TRUE(ruled) << error.sentence;
    EXPECT_NE(ruled->faceIdForName("chamfer|s|L0S2"), 0);
}

TEST(Sweep, SquareAlongAnLPathWithATangentArc) {
    // Along +x to (30, 0), a quarter arc about (30, 10) to (40, 10), then up to (40, 40).
    const MKBytes path = packRecords(std::vector<MKProfileSeg>{
        profileLine(0, 0, 30, 0), profileArc(30, 0, 40, 10, 30, 10, true), profileLine(40, 10, 40, 40)});
    KernelError error;
    const MKShapeRef swept = MKKernel::sweepLoops({rectLoop(-2, -2, 2, 2)}, path, xyPlane(), "w", &error);
    ASSERT_TRUE(swept) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(swept), 16 * (30 + 30 + std::numbers::pi * 5), 1e-2);
    EXPECT_NE(swept->faceIdForName("w|start"), 0);
    EXPECT_NE(swept->faceIdForName("w|end"), 0);
    // Each segment sweeps one face per path record, all bound to its name.
    std::vector<std::string> names = sortedNames(swept);
    EXPECT_EQ(std::count(names.begin(), names.end(), "w|s|L0S0"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "w|s|L0S3"), 3);
    EXPECT_EQ(names.size(), 14u);

    const MKBytes startsEmpty =
        packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 0, 0), profileLine(0, 0, 30, 0)});
    EXPECT_FALSE(MKKernel::sweepLoops({rectLoop(-2, -2, 2, 2)}, startsEmpty, xyPlane(), "w", &error));
    EXPECT_EQ(error.code, 12);
    EXPECT_EQ(error.sentence, "Path starts with nothing");
    const MKBytes apart = packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 30, 0), profileLine(31, 0, 40, 0)});
    EXPECT_FALSE(MKKernel::sweepLoops({rectLoop(-2, -2, 2, 2)}, apart, xyPlane(), "w", &error));
    EXPECT_EQ(error.code, 13);
    EXPECT_EQ(error.sentence, "Path is not connected");
    EXPECT_FALSE(MKKernel::sweepLoops({}, path, xyPlane(), "w", &error));
    EXPECT_EQ(error.sentence, "A sweep needs a profile and a path");
}

TEST(Sweep, ArcStartTakesTheTangentNotTheChord) {
    // A half circle counter-clockwise from (10, 0) about the origin: it starts
    // heading +y, so a profile square to it lies in the XZ plane.
    const MKBytes path = packRecords(std::vector<MKProfileSeg>{profileArc(10, 0, -10, 0, 0, 0, true)});
    const MKShapeRef swept = MKKernel::sweepLoops({test::circleLoop(0, 0, 1)}, path, xyPlane(), "w");
    ASSERT_TRUE(swept);
    EXPECT_NEAR(MKKernel::volumeOf(swept), std::numbers::pi * std::numbers::pi * 10, 1e-3);
}

}  // namespace
}  // namespace morvo

#include <BRepFilletAPI_MakeFillet.hxx>
#include <TopoDS.hxx>

#include "kernel/MKInternal.h"

namespace morvo {
namespace {

TEST(FaceMove, SmoothBandMovesTogetherAndTooFarIsRefused) {
    // Round the four vertical edges of a 40 × 30 × 20 box.
    const MKShapeRef sharp = box40();
    const TopTools_IndexedMapOfShape& edges = sharp->impl().edgeMap();
    BRepFilletAPI_MakeFillet fillet(sharp->impl().shape);
    std::vector<TopoDS_Edge> vertical;
    for (int i = 1; i <= edges.Extent(); ++i) {
        double d[3];
        if (sharp->directionOfEdgeId(i, &d[0], &d[1], &d[2]) && std::abs(d[2]) > 0.5) {
            vertical.push_back(TopoDS::Edge(edges(i)));
            fillet.Add(3, vertical.back());
        }
    }
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    const MKShapeRef rounded = nameFilletFaces(fillet, *sharp, vertical, "f");

    KernelError error;
    const MKShapeRef grown = MKKernel::offsetShape(rounded, "b|s|L0S0", 2, "m", &error);
    ASSERT_TRUE(grown) << error.sentence;
    double lo[3], hi[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(grown, lo, hi));
    EXPECT_NEAR(lo[0], -2, 1e-6);
    EXPECT_NEAR(hi[0], 42, 1e-6);
    EXPECT_NEAR(lo[1], -2, 1e-6);
    EXPECT_NEAR(hi[1], 32, 1e-6);
    EXPECT_NEAR(lo[2], 0, 1e-6);
    EXPECT_NEAR(hi[2], 20, 1e-6);
    EXPECT_EQ(sortedNames(grown), sortedNames(rounded));

    EXPECT_FALSE(MKKernel::offsetShape(box40(), "b|s|L0S0", -45, "m", &error));
    EXPECT_EQ(error.code, 60);
}

TEST(Draft, RefusedAndLostFacesAreCounted) {
    const MKShapeRef b = box40();
    std::int64_t lost = -1, skipped = -1;
    KernelError error;
    // The top cap lies square to the pull and cannot take a draft.
    const MKShapeRef drafted =
        MKKernel::draftShape(b, {"gone", "b|end", "b|s|L0S0"}, 5, 0, 0, 1, 0, "d", &lost, &skipped, &error);
    ASSERT_TRUE(drafted) << error.sentence;
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(skipped, 1);
    EXPECT_NE(drafted->faceIdForName("b|s|L0S0"), 0);
    // The limits themselves are accepted (on a plate thin enough to take them).
    const MKShapeRef plate = test::box(0, 0, 40, 30, 2, "p");
    EXPECT_TRUE(MKKernel::draftShape(plate, {"p|s|L0S0"}, 60, 0, 0, 1, 0, "d"));
    EXPECT_TRUE(MKKernel::draftShape(plate, {"p|s|L0S0"}, -60, 0, 0, 1, 0, "d"));
}

TEST(Bodies, MirrorApartFromThePlaneKeepsTwoSolids) {
    MKPlane yz;
    yz.normalX = 1, yz.normalZ = 0;
    yz.uX = 0, yz.uY = 1;
    const MKShapeRef apart = test::box(5, 0, 10, 10, 10, "a");
    const MKShapeRef both = MKKernel::mirrorShape(apart, yz, true, "m");
    ASSERT_TRUE(both);
    EXPECT_EQ(MKKernel::solidCountOf(both), 2);
    EXPECT_NEAR(MKKernel::volumeOf(both), 1000, 1e-6);
    EXPECT_NE(both->faceIdForName("a|end|m"), 0);
    EXPECT_NE(both->faceIdForName("a|end"), 0);
}

}  // namespace
}  // namespace morvo
