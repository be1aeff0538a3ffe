#include "model/replay/ReplayGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKShape.h"
#include "model/replay/ReplayBuilders.h"
#include "model/testing/ReplayTestShapes.h"

namespace morvo {

using test::circleLoop;
using test::rectangleLoop;

namespace {

// A box whose bounding diagonal is √(w² + d² + h²).
MKShapeRef box(double w, double d, double h, std::string_view tag = "F1") {
    return MKKernel::extrudeLoops({rectangleLoop(0, 0, w, d)}, MKPlane{}, h, false, tag);
}

}  // namespace

TEST(ThroughAllExtent, DepthFromTheBodyOrTwoHundredWithout) {
    using T = ReplayStep::ThroughAll;
    const MKPlane plane;
    EXPECT_EQ(throughAllExtent(T::no, MKBooleanOp::join, plane, nullptr, 7), 7);
    EXPECT_EQ(throughAllExtent(T::forward, MKBooleanOp::join, plane, nullptr, 7), 200);
    EXPECT_EQ(throughAllExtent(T::forward, MKBooleanOp::join, plane, nullptr, -7), -200);
    EXPECT_EQ(throughAllExtent(T::both, MKBooleanOp::join, plane, nullptr, 7), 400);

    auto small = box(10, 10, 10);  // diagonal ≈ 17.3: raised to 50
    EXPECT_EQ(throughAllExtent(T::forward, MKBooleanOp::join, plane, small, 1), 50);
    auto forty = box(12, 16, std::sqrt(1200.0));  // diagonal 40
    EXPECT_NEAR(throughAllExtent(T::forward, MKBooleanOp::join, plane, forty, 1), 80, 0.1);
    EXPECT_NEAR(throughAllExtent(T::both, MKBooleanOp::join, plane, forty, 1), 160, 0.2);
}

TEST(ThroughAllExtent, AForwardCutGoesTowardTheBody) {
    using T = ReplayStep::ThroughAll;
    auto body = box(10, 10, 10);
    MKPlane above;
    above.originZ = 30;
    EXPECT_EQ(throughAllExtent(T::forward, MKBooleanOp::cut, above, body, 5), -50);
    MKPlane below;
    below.originZ = -30;
    EXPECT_EQ(throughAllExtent(T::forward, MKBooleanOp::cut, below, body, -5), 50);
}

TEST(ResolvePlane, AFaceSketchKeepsItsFirstPlaneAndALostFaceIsMarked) {
    ReplayResult result;
    auto body = box(10, 10, 10, "F1");
    auto source = ReplayStep::PlaneSource::face("F1|end");
    auto first = resolvePlane(source, 3, body, result);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->originZ, 10, 1e-9);
    EXPECT_EQ(result.resolvedPlanes.count(3), 1u);

    // A taller body moves the face; the sketch stays where it was first found.
    auto again = resolvePlane(source, 3, box(10, 10, 30, "F1"), result);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);

    EXPECT_FALSE(resolvePlane(ReplayStep::PlaneSource::face("F9|end"), 4, body, result));
    EXPECT_FALSE(resolvePlane(source, 5, nullptr, result));
    EXPECT_EQ(result.lostSketchIds, (std::set<int>{4, 5}));

    MKPlane datum;
    datum.originX = 2;
    EXPECT_EQ(resolvePlane(ReplayStep::PlaneSource::datum(datum), 6, nullptr, result), datum);
}

TEST(SampleSegments, ArcsAndCurvesGiveSevenInnerPoints) {
    // One counter-clockwise arc whose start is its end is a full turn.
    auto circle = sampleSegments(unpackRecords<MKProfileSeg>(circleLoop(0, 0, 2)));
    ASSERT_EQ(circle.size(), 8u);
    EXPECT_NEAR(circle[2][0], 0, 1e-12);
    EXPECT_NEAR(circle[2][1], 2, 1e-12);
    // Clockwise, the quarter point lies below.
    auto clockwise = sampleSegments({profileArc(2, 0, 2, 0, 0, 0, false)});
    EXPECT_NEAR(clockwise[2][1], -2, 1e-12);

    auto square = sampleSegments(unpackRecords<MKProfileSeg>(rectangleLoop(0, 0, 1, 1)));
    EXPECT_EQ(square.size(), 4u);

    auto curve = sampleSegments({profileBezier(0, 0, 0, 1, 1, 1, 1, 0)});
    ASSERT_EQ(curve.size(), 8u);
    EXPECT_NEAR(curve[4][0], 0.5, 1e-12);
    EXPECT_NEAR(curve[4][1], 0.75, 1e-12);
}

TEST(IsInsideLoops, HolesCancelOutlines) {
    std::vector<ReplayPolygon> annulus = {sampleSegments(unpackRecords<MKProfileSeg>(rectangleLoop(-5, -5, 5, 5))),
                                          sampleSegments(unpackRecords<MKProfileSeg>(rectangleLoop(-2, -2, 2, 2)))};
    EXPECT_TRUE(isInsideLoops(annulus, {3.5, 0}));
    EXPECT_FALSE(isInsideLoops(annulus, {0, 0}));
    EXPECT_FALSE(isInsideLoops(annulus, {6, 0}));
    EXPECT_FALSE(isInsideLoops({}, {0, 0}));
}

TEST(UnpackPoints, WholePairsOnly) {
    EXPECT_TRUE(unpackPoints(MKBytes(8)).empty());
    auto one = packRecords(std::vector<MKPoint2>{{1.5, -2}});
    one.resize(24);
    auto points = unpackPoints(one);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (ReplayPoint{1.5, -2}));
}

TEST(SideFaceNames, LeavesOutTheCaps) {
    auto tool = box(4, 3, 2, "F3");
    auto names = sideFaceNames(tool);
    EXPECT_EQ(names.size(), 4u);
    for (const auto& name : names) {
        EXPECT_EQ(name.rfind("F3|s|", 0), 0u) << name;
    }
}

TEST(DistanceToNextFace, ProbesInsideTheProfileOnly) {
    // A body 10 mm above the sketch, with a hole over the annulus' middle.
    MKPlane lifted;
    lifted.originZ = 10;
    auto slab =
        MKKernel::extrudeLoops({rectangleLoop(-5, -5, 5, 5), rectangleLoop(-1, -1, 1, 1)}, lifted, 4, false, "F1");
    ASSERT_TRUE(slab);
    const MKLoops annulus = {rectangleLoop(-4, -4, 4, 4), rectangleLoop(-2, -2, 2, 2)};
    auto up = distanceToNextFace(annulus, MKPlane{}, slab, false);
    ASSERT_TRUE(up);
    EXPECT_NEAR(*up, 10, 1e-6);
    EXPECT_FALSE(distanceToNextFace(annulus, MKPlane{}, slab, true));
    // Over the hole alone nothing is met.
    EXPECT_FALSE(distanceToNextFace({rectangleLoop(-0.5, -0.5, 0.5, 0.5)}, MKPlane{}, slab, false));
}

TEST(RibProbePoints, MidpointsShiftedToTheSide) {
    MKPlane plane;
    plane.originZ = 1;
    auto probes = ribProbePoints({{0, 0}, {4, 0}, {4, 2}}, {0, 1}, plane, 4);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0], (ReplayPoint3{2, 0.3, 1}));
    EXPECT_EQ(probes[1], (ReplayPoint3{4, 1.3, 1}));
}

}  // namespace morvo

namespace morvo {

// An L-shaped bracket in the XZ plane, 10 mm deep, and a rib line across its
// inside corner on the mid-plane.
class RibTest : public ::testing::Test {
protected:
    static MKPlane sideways(double y) {
        MKPlane plane;
        plane.originY = y;
        plane.normalX = 0, plane.normalY = -1, plane.normalZ = 0;
        return plane;  // u = X, v = normal × u = Z
    }
    MKShapeRef bracket() {
        auto loop = packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 30, 0), profileLine(30, 0, 30, 5),
                                                          profileLine(30, 5, 5, 5), profileLine(5, 5, 5, 30),
                                                          profileLine(5, 30, 0, 30), profileLine(0, 30, 0, 0)});
        return MKKernel::extrudeLoops({loop}, sideways(0), 10, false, "F1");
    }
    MKBytes line = packRecords(std::vector<MKProfileSeg>{profileLine(5, 20, 20, 5)});
    ReplayResult result;
};

TEST_F(RibTest, FillsTheCornerTheLineFaces) {
    auto body = bracket();
    ASSERT_NEAR(MKKernel::volumeOf(body), 2750, 1e-6);
    auto ribbed = buildRib(body, line, sideways(-5), false, "F2", result, 2);
    EXPECT_NEAR(MKKernel::volumeOf(ribbed), 2750 + 112.5 * 2, 1e-3);
    EXPECT_EQ(MKKernel::solidCountOf(ribbed), 1);
}

TEST_F(RibTest, Refusals) {
    auto body = bracket();
    auto refusal = [&](const MKBytes& chain, bool flip, double thickness, MKPlane plane) {
        try {
            buildRib(body, chain, plane, flip, "F2", result, thickness);
        } catch (const ReplayError& error) {
            return error.message();
        }
        return std::string("built");
    };
    EXPECT_EQ(refusal(line, true, 2, sideways(-5)),
              "The rib meets nothing \u2014 its line has to close a corner of the body off");
    EXPECT_EQ(refusal(line, false, 0, sideways(-5)), "The rib's line has no length");
    EXPECT_EQ(refusal({}, false, 2, sideways(-5)), "The rib's line has no length");
    auto beside = packRecords(std::vector<MKProfileSeg>{profileLine(100, 100, 110, 100)});
    EXPECT_EQ(refusal(beside, false, 2, sideways(-5)), "The rib's line does not face the body on either side");
}

}  // namespace morvo
