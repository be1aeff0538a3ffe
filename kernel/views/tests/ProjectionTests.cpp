#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

#include "kernel/MKKernel.h"
#include "kernel/exchange/tests/TestShapes.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

MKPlane view(double nx, double ny, double nz, double ux, double uy, double uz) {
    MKPlane plane;
    plane.normalX = nx, plane.normalY = ny, plane.normalZ = nz;
    plane.uX = ux, plane.uY = uy, plane.uZ = uz;
    return plane;
}
const MKPlane kTop = view(0, 0, 1, 1, 0, 0);
const MKPlane kFront = view(0, -1, 0, 1, 0, 0);

std::vector<MKProjectedEdge> recordsOf(const MKTypedProjection& projection) {
    return unpackRecords<MKProjectedEdge>(projection.edges);
}

// A quarter disc of radius 10 whose arc runs from the top (0, 10) to the left (−10, 0).
MKShapeRef quarterDisc() {
    const std::vector<MKProfileSeg> loop = {profileLine(0, 0, 0, 10), profileArc(0, 10, -10, 0, 0, 0, true),
                                            profileLine(-10, 0, 0, 0)};
    return MKKernel::extrudeLoops({packRecords(loop)}, testshapes::xyPlane(), 5, false, "q");
}

TEST(TypedProjection, BoxAlongAnAxisGivesSharpLinesOnly) {
    const MKShapeRef box = testshapes::box(0, 0, 30, 20, 10);
    const MKTypedProjectionRef projection = MKKernel::typedProjectionOf(box, kTop, 0.05);
    ASSERT_TRUE(projection);
    const std::vector<MKProjectedEdge> records = recordsOf(*projection);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(projection->count(), static_cast<std::int64_t>(records.size()));

    // The four upright edges are seen end-on and left out.
    std::set<std::int32_t> sources;
    for (const MKProjectedEdge& r : records) {
        EXPECT_EQ(r.kind, MKProjectedEdge::line);
        EXPECT_EQ(r.edgeClass, MKProjectedEdge::sharp);
        EXPECT_GT(r.sourceEdgeId, 0);
        sources.insert(r.sourceEdgeId);
    }
    EXPECT_EQ(sources.size(), 8u);
    EXPECT_NEAR(projection->minX, 0, 1e-9);
    EXPECT_NEAR(projection->minY, 0, 1e-9);
    EXPECT_NEAR(projection->maxX, 30, 1e-9);
    EXPECT_NEAR(projection->maxY, 20, 1e-9);
    EXPECT_TRUE(projection->points.empty());

    // Names agree with the shape's own edge names, for every source edge shown.
    for (std::int32_t id : sources) {
        ASSERT_TRUE(projection->edgeNames.count(id)) << id;
        EXPECT_EQ(projection->edgeNames.at(id), box->nameForEdgeId(id).value_or("?"));
    }
    EXPECT_EQ(projection->edgeNames.size(), sources.size());
}

TEST(TypedProjection, RecordsOutOfRangeAreAllZero) {
    const MKTypedProjectionRef projection = MKKernel::typedProjectionOf(testshapes::box(0, 0, 1, 1, 1), kTop, 0.05);
    ASSERT_TRUE(projection);
    const MKProjectedEdge zero{};
    for (std::int64_t index : {std::int64_t{-1}, projection->count()}) {
        const MKProjectedEdge record = projection->edgeAt(index);
        EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0) << index;
    }
    const MKProjectedEdge first = projection->edgeAt(0);
    EXPECT_EQ(std::memcmp(&first, projection->edges.data(), sizeof first), 0);
}

TEST(TypedProjection, CylinderAlongItsAxisGivesFullCircles) {
    const MKShapeRef cylinder = testshapes::cylinder(5, -3, 10, 20);
    ASSERT_TRUE(cylinder);
    const MKTypedProjectionRef projection = MKKernel::typedProjectionOf(cylinder, kTop, 0.05);
    ASSERT_TRUE(projection);
    int full = 0;
    for (const MKProjectedEdge& r : recordsOf(*projection)) {
        // Each end is two half-circle edges; they come out joined.
        ASSERT_EQ(r.kind, MKProjectedEdge::circle);
        EXPECT_EQ(r.full, 1);
        EXPECT_EQ(r.a0, 0);
        EXPECT_EQ(r.a1, 2 * kPi);
        EXPECT_NEAR(r.cx, 5, 1e-9);
        EXPECT_NEAR(r.cy, -3, 1e-9);
        EXPECT_NEAR(r.r, 10, 1e-9);
        EXPECT_DOUBLE_EQ(r.x1, r.cx + r.r);
        ++full;
    }
    EXPECT_GE(full, 1);
    EXPECT_NEAR(projection->minX, -5, 1e-9);
    EXPECT_NEAR(projection->maxX, 15, 1e-9);
    EXPECT_NEAR(projection->minY, -13, 1e-9);
    EXPECT_NEAR(projection->maxY, 7, 1e-9);
}

TEST(TypedProjection, CylinderFromTheSideHasOutlines) {
    // Seen across the seams between its two side faces, so the silhouettes
    // are no edges of the shape.
    const MKShapeRef cylinder = testshapes::cylinder(0, 0, 10, 20);
    const MKTypedProjectionRef projection = MKKernel::typedProjectionOf(cylinder, view(1, 0, 0, 0, 1, 0), 0.05);
    ASSERT_TRUE(projection);
    int outlines = 0;
    for (const MKProjectedEdge& r : recordsOf(*projection)) {
        if (r.edgeClass != MKProjectedEdge::outline) continue;
        ++outlines;
        EXPECT_EQ(r.sourceEdgeId, 0);
        EXPECT_EQ(r.facing, 1);
        EXPECT_EQ(r.kind, MKProjectedEdge::line);
        EXPECT_NEAR(std::abs(r.x1), 10, 1e-6);
    }
    EXPECT_GE(outlines, 2);
    // The two seams share both face names and are told apart by rank.
    for (const MKProjectedEdge& r : recordsOf(*projection)) {
        if (r.sourceEdgeId == 0) continue;
        ASSERT_TRUE(projection->edgeNames.count(r.sourceEdgeId));
        EXPECT_EQ(projection->edgeNames.at(r.sourceEdgeId), cylinder->nameForEdgeId(r.sourceEdgeId));
    }
    std::set<std::string> names;
    for (const auto& [id, name] : projection->edgeNames) names.insert(name);
    EXPECT_TRUE(names.count("c|s|L0S0^c|s|L0S1~0"));
    EXPECT_TRUE(names.count("c|s|L0S0^c|s|L0S1~1"));
    EXPECT_NEAR(projection->minY, 0, 1e-6);
    EXPECT_NEAR(projection->maxY, 20, 1e-6);
}

TEST(TypedProjection, TiltedCircleIsAnEllipse) {
    const double s = std::sin(0.5), c = std::cos(0.5);
    const MKTypedProjectionRef projection =
        MKKernel::typedProjectionOf(testshapes::cylinder(0, 0, 10, 20), view(0, -s, c, 1, 0, 0), 0.05);
    ASSERT_TRUE(projection);
    int ellipses = 0;
    for (const MKProjectedEdge& r : recordsOf(*projection)) {
        EXPECT_LE(r.a0, r.a1);
        if (r.kind != MKProjectedEdge::ellipse) continue;
        ++ellipses;
        EXPECT_NEAR(r.r, 10, 1e-6);
        EXPECT_NEAR(r.minor, 10 * c, 1e-6);
        EXPECT_GE(r.r, r.minor);
        EXPECT_NEAR(std::hypot(r.majorX, r.majorY), 1, 1e-9);
    }
    EXPECT_GE(ellipses, 2);
}

TEST(TypedProjection, QuarterArcFromTopToLeft) {
    const MKTypedProjectionRef projection = MKKernel::typedProjectionOf(quarterDisc(), kTop, 0.05);
    ASSERT_TRUE(projection);
    int arcs = 0;
    for (const MKProjectedEdge& r : recordsOf(*projection)) {
        if (r.kind != MKProjectedEdge::circle) continue;
        ++arcs;
        EXPECT_EQ(r.full, 0);
        EXPECT_NEAR(r.a0, kPi / 2, 1e-9);
        EXPECT_NEAR(r.a1, kPi, 1e-9);
    }
    EXPECT_GE(arcs, 1);
    EXPECT_NEAR(projection->minX, -10, 1e-9);
    EXPECT_NEAR(projection->maxY, 10, 1e-9);
}

TEST(TypedProjection, StraightSplineBecomesALine) {
    // The curved side is a Bézier in the sketch plane; seen from the front its
    // projection is a straight line along the base.
    const std::vector<MKProfileSeg> loop = {profileLine(0, 0, 20, 0), profileBezier(20, 0, 20, 10, 0, 20, 0, 20),
                                            profileLine(0, 20, 0, 0)};
    const MKShapeRef body = MKKernel::extrudeLoops({packRecords(loop)}, testshapes::xyPlane(), 5, false, "b");
    ASSERT_TRUE(body);
    const MKTypedProjectionRef front = MKKernel::typedProjectionOf(body, kFront, 0.05);
    ASSERT_TRUE(front);
    for (const MKProjectedEdge& r : recordsOf(*front)) EXPECT_NE(r.kind, MKProjectedEdge::polyline);
    EXPECT_TRUE(front->points.empty());

    // From above the same edge is a real curve, kept as a polyline.
    const MKTypedProjectionRef top = MKKernel::typedProjectionOf(body, kTop, 0.05);
    ASSERT_TRUE(top);
    int polylines = 0;
    for (const MKProjectedEdge& r : recordsOf(*top)) {
        if (r.kind != MKProjectedEdge::polyline) continue;
        ++polylines;
        EXPECT_GE(r.polylineCount, 2);
        EXPECT_LE(static_cast<std::size_t>(r.polylineOffset + r.polylineCount) * 16, top->points.size());
    }
    EXPECT_GE(polylines, 1);
}

TEST(TypedProjection, ZeroViewNormalOrEmptyShapeGivesNothing) {
    const MKShapeRef box = testshapes::box(0, 0, 1, 1, 1);
    EXPECT_FALSE(MKKernel::typedProjectionOf(box, view(0, 0, 0, 1, 0, 0), 0.05));
    EXPECT_FALSE(MKKernel::typedProjectionOf(box, view(0, 0, 1, 0, 0, 0), 0.05));
    EXPECT_FALSE(MKKernel::typedProjectionOf(nullptr, kTop, 0.05));
    const MKShapeRef nothing = MKKernel::clipShape(box, testshapes::xyPlane(5));
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(MKKernel::typedProjectionOf(nothing, kTop, 0.05));
    EXPECT_FALSE(MKKernel::projectShape(nothing, kTop, 0.05));
    EXPECT_TRUE(MKKernel::circularEdgesOf(nothing, kTop).empty());
}

TEST(SimpleProjection, BoxBoundsAreItsExtent) {
    const MKProjectionRef projection = MKKernel::projectShape(testshapes::box(-5, 0, 25, 20, 10), kFront, 0.05);
    ASSERT_TRUE(projection);
    EXPECT_FALSE(projection->visible.empty());
    for (const MKBytes& line : projection->visible) EXPECT_GE(line.size(), 32u);
    EXPECT_NEAR(projection->minX, -5, 1e-6);
    EXPECT_NEAR(projection->maxX, 25, 1e-6);
    EXPECT_NEAR(projection->minY, 0, 1e-6);
    EXPECT_NEAR(projection->maxY, 10, 1e-6);
}

TEST(SimpleProjection, HiddenEdgesOfAHoleSeenFromTheSide) {
    const MKShapeRef plate = MKKernel::extrudeLoops(
        {testshapes::polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}), testshapes::circle(20, 20, 5)},
        testshapes::xyPlane(), 10, false, "p");
    const MKProjectionRef projection = MKKernel::projectShape(plate, kFront, 0.05);
    ASSERT_TRUE(projection);
    EXPECT_FALSE(projection->hidden.empty());
    EXPECT_NEAR(projection->maxX, 40, 1e-6);
}

TEST(CircularEdges, HoleAndBossSeenAlongTheirAxes) {
    const MKShapeRef plate = MKKernel::extrudeLoops(
        {testshapes::polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}), testshapes::circle(20, 10, 5)},
        testshapes::xyPlane(), 10, false, "p");
    const std::vector<MKCircularEdge> holes = MKKernel::circularEdgesOf(plate, kTop);
    // Top and bottom circles stay apart: their centres are 10 mm apart.
    ASSERT_EQ(holes.size(), 2u);
    for (const MKCircularEdge& e : holes) {
        EXPECT_NEAR(e.x, 20, 1e-9);
        EXPECT_NEAR(e.y, 10, 1e-9);
        EXPECT_NEAR(e.radius, 5, 1e-9);
        EXPECT_EQ(e.hole, 1);
        EXPECT_EQ(e.whole, 1);
    }

    const std::vector<MKCircularEdge> boss =
        MKKernel::circularEdgesOf(testshapes::cylinder(0, 0, 8, 3), view(0, 0, -1, 1, 0, 0));
    ASSERT_EQ(boss.size(), 2u);
    EXPECT_EQ(boss[0].hole, 0);
    EXPECT_EQ(boss[0].whole, 1);
    EXPECT_NEAR(boss[0].x, 0, 1e-9);
}

TEST(CircularEdges, OnlyCirclesFacingTheViewerCount) {
    const MKShapeRef cylinder = testshapes::cylinder(0, 0, 8, 3);
    EXPECT_TRUE(MKKernel::circularEdgesOf(cylinder, kFront).empty());
    const double tilt = 0.002;
    EXPECT_TRUE(MKKernel::circularEdgesOf(cylinder, view(0, std::sin(tilt), std::cos(tilt), 1, 0, 0)).empty());
    EXPECT_TRUE(MKKernel::circularEdgesOf(cylinder, view(0, 0, 0, 1, 0, 0)).empty());

    const std::vector<MKCircularEdge> quarter = MKKernel::circularEdgesOf(quarterDisc(), kTop);
    ASSERT_EQ(quarter.size(), 2u);
    EXPECT_EQ(quarter[0].whole, 0);
    EXPECT_EQ(quarter[0].hole, 0);
}

}  // namespace
}  // namespace morvo
