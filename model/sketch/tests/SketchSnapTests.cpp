#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = SketchSnap::Kind;
using Snaps = SketchController::ObjectSnaps;
using Prefs = SketchController::SnapPreferences;

class SketchSnapTest : public ::testing::Test {
protected:
    SketchController controller;
    Sketch& sketch = *controller.sketch.get();

    std::int64_t line(Point2D a, Point2D b) {
        return sketch.addLine(sketch.addPoint(a.x, a.y), sketch.addPoint(b.x, b.y));
    }
    std::int64_t circle(Point2D centre, double radius) {
        return sketch.addCircle(sketch.addPoint(centre.x, centre.y), radius);
    }
    std::int64_t arc(Point2D centre, Point2D start, Point2D end) {
        return sketch.addArc(sketch.addPoint(centre.x, centre.y), sketch.addPoint(start.x, start.y),
                             sketch.addPoint(end.x, end.y));
    }
    // A chain in progress whose positions are sketch points, as the tools leave it.
    void pending(std::vector<Point2D> positions) {
        std::vector<std::int64_t> ids;
        for (const Point2D& p : positions) ids.push_back(sketch.addPoint(p.x, p.y));
        controller.pendingPoints.set(positions);
        controller.pendingPointIds.set(ids);
    }
    void preferences(bool grid, Snaps objects = Snaps::all) {
        controller.applySnapPreferences(Prefs(true, grid, true, objects));
    }
};

TEST_F(SketchSnapTest, GridAndPolarFromAPendingPoint) {
    preferences(true);
    EXPECT_EQ(controller.computeSnap({10.4, 3.9}, 0.1).kind, Kind::grid);
    EXPECT_EQ(controller.computeSnap({10.4, 3.9}, 0.1).position, (Point2D{10, 5}));

    controller.setTool(SketchTool::line);
    pending({{0, 0}});
    const SketchSnap polar = controller.computeSnap({7.2, 7.4}, 0.1);
    EXPECT_EQ(polar.kind, Kind::polar);
    EXPECT_EQ(polar.position, (Point2D{5, 5}));
    EXPECT_EQ(polar.polarAngle, 45);
    EXPECT_EQ(polar.alignedWith, (Point2D{0, 0}));

    const SketchSnap level = controller.computeSnap({10.2, 0.3}, 0.1);
    EXPECT_EQ(level.kind, Kind::horizontal);
    EXPECT_EQ(level.position, (Point2D{10, 0}));
    EXPECT_EQ(controller.computeSnap({-0.3, -10.2}, 0.1).kind, Kind::vertical);

    // On the 30° ray the rounded point (10, 5) leaves the ray: a plain grid snap.
    const SketchSnap offRay = controller.computeSnap({8.7, 5.0}, 0.1);
    EXPECT_EQ(offRay.kind, Kind::grid);
    EXPECT_EQ(offRay.position, (Point2D{10, 5}));
    EXPECT_FALSE(offRay.alignedWith || offRay.polarAngle);
    EXPECT_DOUBLE_EQ(controller.snapScale.get(), 0.1);
}

TEST_F(SketchSnapTest, GridRoundsHalfAwayFromZeroAndIgnoresABadSpacing) {
    preferences(true, Snaps());
    EXPECT_EQ(controller.computeSnap({2.5, -2.5}, 0.1).position, (Point2D{5, -5}));
    controller.setGridSpacing(0);
    const SketchSnap unrounded = controller.computeSnap({2.5, -2.4}, 0.1);
    EXPECT_EQ(unrounded.position, (Point2D{2.5, -2.4}));
}

TEST_F(SketchSnapTest, ExistingPointsCatchInclusivelyObjectPointsStrictly) {
    sketch.addPoint(1, 0);
    const SketchSnap caught = controller.computeSnap({0, 0}, 0.1);
    EXPECT_EQ(caught.kind, Kind::existingPoint);
    EXPECT_EQ(caught.position, (Point2D{1, 0}));
    EXPECT_EQ(caught.pointId, sketch.points->front().id);

    sketch.clear();
    line({1, -5}, {1, 5});  // midpoint exactly 10 pixels away
    EXPECT_EQ(controller.computeSnap({0, 0}, 0.1).kind, Kind::free);
    EXPECT_EQ(controller.computeSnap({0.01, 0}, 0.1).kind, Kind::midpoint);
}

TEST_F(SketchSnapTest, OnlyAChainOfTwoOrMoreCatchesItsOwnPoint) {
    controller.setTool(SketchTool::line);
    pending({{0.5, 0}});
    EXPECT_NE(controller.computeSnap({0, 0}, 0.1).kind, Kind::existingPoint);

    controller.pendingPoints.set({{0.5, 0}, {20, 20}});
    controller.pendingPointIds.set({controller.pendingPointIds->front(), sketch.addPoint(20, 20)});
    const SketchSnap closing = controller.computeSnap({0, 0}, 0.1);
    EXPECT_EQ(closing.kind, Kind::existingPoint);
    EXPECT_EQ(closing.pointId, controller.pendingPointIds->front());
}

TEST_F(SketchSnapTest, ObjectPointsAndTheirOrder) {
    preferences(false, Snaps(Snaps::all.rawValue & ~Snaps::endpoints.rawValue));
    const auto lineId = line({-5, 3}, {5, 3});
    circle({0, -3}, 20);
    // A midpoint and a centre equally near: lines come first.
    const SketchSnap tie = controller.computeSnap({0, 0}, 0.5);
    EXPECT_EQ(tie.kind, Kind::midpoint);
    EXPECT_EQ(tie.onLine, lineId);
    EXPECT_EQ(controller.computeSnap({0, -2.5}, 0.5).kind, Kind::center);

    // An arc from 45° to 135° offers its quadrant at 90° only.
    sketch.clear();
    const double r = 10, h = r * std::sqrt(0.5);
    const auto arcId = arc({0, 0}, {h, h}, {-h, h});
    const SketchSnap top = controller.computeSnap({0, 10.3}, 0.1);
    EXPECT_EQ(top.kind, Kind::quadrant);
    EXPECT_EQ(top.onCircle, arcId);
    EXPECT_NEAR(top.position.y, 10, 1e-12);
    for (Point2D beside : {Point2D{10.2, 0.1}, Point2D{-10.2, 0.1}, Point2D{0.1, -10.2}})
        EXPECT_NE(controller.computeSnap(beside, 0.1).kind, Kind::quadrant);
}

TEST_F(SketchSnapTest, CrossingsNearThePointer) {
    line({-10, -10}, {20, 20});
    line({-10, 10}, {20, -20});
    const SketchSnap crossing = controller.computeSnap({0.3, 0.2}, 0.1);
    EXPECT_EQ(crossing.kind, Kind::intersection);
    EXPECT_NEAR(crossing.position.x, 0, 1e-12);
    EXPECT_NEAR(crossing.position.y, 0, 1e-12);

    // Two circles that only touch give nothing; two that cross give both points.
    sketch.clear();
    circle({0, 0}, 5);
    circle({6, 8}, 5);
    EXPECT_TRUE(controller.intersectionsNear({3, 4}, 1).empty());
    EXPECT_NE(controller.computeSnap({3.2, 4.1}, 0.1).kind, Kind::intersection);

    sketch.clear();
    circle({0, 0}, 5);
    circle({8, 0}, 5);
    const auto points = controller.intersectionsNear({4, 0}, 5);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, 3, 1e-12);
    EXPECT_NEAR(points[1].y, -3, 1e-12);
    // A pointer outside both grown boxes finds nothing.
    EXPECT_TRUE(controller.intersectionsNear({40, 0}, 5).empty());

    // A segment across an arc: only the crossing on the arc's span counts.
    sketch.clear();
    arc({0, 0}, {5, 0}, {-5, 0});  // the upper half
    line({-10, 3}, {10, 3});
    line({-10, -3}, {10, -3});
    const auto onArc = controller.intersectionsNear({0, 0}, 10);
    ASSERT_EQ(onArc.size(), 2u);
    EXPECT_NEAR(onArc[0].x, -4, 1e-12);
    EXPECT_NEAR(onArc[1].x, 4, 1e-12);
    EXPECT_NEAR(onArc[0].y, 3, 1e-12);
}

TEST_F(SketchSnapTest, CentredBetweenParallelLines) {
    line({0, 0}, {100, 0});
    line({0, 20}, {100, 20});
    const SketchSnap centred = controller.computeSnap({50, 11}, 0.2);
    EXPECT_EQ(centred.kind, Kind::centred);
    EXPECT_EQ(centred.position, (Point2D{50, 10}));
    EXPECT_EQ(centred.alignedWith, (Point2D{0, 0}));
    EXPECT_EQ(centred.alignedWithSecond, (Point2D{0, 20}));
    for (Point2D away : {Point2D{50, 25}, Point2D{120, 11}, Point2D{50, 13}})
        EXPECT_NE(controller.computeSnap(away, 0.2).kind, Kind::centred);
}

TEST_F(SketchSnapTest, CircleToolMatchesARadius) {
    const auto existing = circle({0, 0}, 10);
    controller.setTool(SketchTool::circle);
    pending({{30, 0}});
    const double angle = M_PI / 3;
    const SketchSnap matched = controller.computeSnap({30 + 10.3 * std::cos(angle), 10.3 * std::sin(angle)}, 0.1);
    EXPECT_EQ(matched.kind, Kind::equalRadius);
    EXPECT_EQ(matched.matchesCircle, existing);
    EXPECT_NEAR(matched.position.x, 30 + 10 * std::cos(angle), 1e-9);
    EXPECT_NEAR(matched.position.y, 10 * std::sin(angle), 1e-9);

    controller.setTool(SketchTool::line);  // only the circle tool matches radii
    EXPECT_NE(controller.computeSnap({30 + 10.3 * std::cos(angle), 10.3 * std::sin(angle)}, 0.1).kind,
              Kind::equalRadius);
}

TEST_F(SketchSnapTest, TangentPerpendicularAndExtension) {
    const auto round = circle({0, 0}, 5);
    const auto across = line({0, 10}, {30, 10});
    controller.setTool(SketchTool::line);
    pending({{20, 0}});

    const SketchSnap tangent = controller.computeSnap({1.4, 4.9}, 0.1);
    EXPECT_EQ(tangent.kind, Kind::tangent);
    EXPECT_EQ(tangent.tangentTo, round);
    EXPECT_EQ(tangent.alignedWith, (Point2D{20, 0}));
    EXPECT_NEAR(std::hypot(tangent.position.x, tangent.position.y), 5, 1e-9);

    // Perpendicular runs before the alignment with the pending point.
    const SketchSnap foot = controller.computeSnap({20.3, 9.8}, 0.1);
    EXPECT_EQ(foot.kind, Kind::perpendicular);
    EXPECT_EQ(foot.perpendicularTo, across);
    EXPECT_EQ(foot.position, (Point2D{20, 10}));

    const SketchSnap extension = controller.computeSnap({35, 10.3}, 0.1);
    EXPECT_EQ(extension.kind, Kind::lineExtension);
    EXPECT_EQ(extension.position, (Point2D{35, 10}));
    EXPECT_EQ(extension.alignedWith, (Point2D{30, 10}));
    EXPECT_EQ(extension.onLine, across);
}

TEST_F(SketchSnapTest, Alignments) {
    sketch.addPoint(-20, 5);
    sketch.addPoint(7, -20);
    controller.setTool(SketchTool::line);
    pending({{0, 0}});
    // Level with one point and plumb with another wins over polar tracking.
    const SketchSnap both = controller.computeSnap({7.2, 5.3}, 0.1);
    EXPECT_EQ(both.kind, Kind::alignIntersection);
    EXPECT_EQ(both.position, (Point2D{7, 5}));
    EXPECT_EQ(both.alignedWith, (Point2D{-20, 5}));
    EXPECT_EQ(both.alignedWithSecond, (Point2D{7, -20}));

    controller.pendingPoints.set({});
    controller.pendingPointIds.set({});
    preferences(true);
    const SketchSnap level = controller.computeSnap({11.2, 5.3}, 0.1);
    EXPECT_EQ(level.kind, Kind::alignHorizontal);
    EXPECT_EQ(level.position, (Point2D{10, 5}));  // x on the grid
    const SketchSnap plumb = controller.computeSnap({7.3, -7.6}, 0.1);
    EXPECT_EQ(plumb.kind, Kind::alignVertical);
    EXPECT_EQ(plumb.position, (Point2D{7, -10}));
}

TEST_F(SketchSnapTest, RubberBandCrossingBeyondThePointer) {
    line({10, -5}, {10, 25});
    controller.setTool(SketchTool::line);
    pending({{0, 0}});
    const SketchSnap crossing = controller.computeSnap({9.5, 1.0}, 0.1);
    EXPECT_EQ(crossing.kind, Kind::intersection);
    EXPECT_NEAR(crossing.position.x, 10, 1e-12);
    EXPECT_NEAR(crossing.position.y, 10.0 / 9.5, 1e-12);
}

TEST_F(SketchSnapTest, OverrideLeavesThePointerFree) {
    sketch.addPoint(0.5, 0);
    preferences(true);
    controller.setSnapOverride(true);
    const SketchSnap snap = controller.computeSnap({0.3, 0.2}, 0.1);
    EXPECT_EQ(snap.kind, Kind::free);
    EXPECT_EQ(snap.position, (Point2D{0.3, 0.2}));
}

TEST_F(SketchSnapTest, UnresolvedEntitiesDropOut) {
    sketch.addLine(900, 901);
    sketch.addCircle(902, 5);
    sketch.addArc(903, 904, 905);
    preferences(true);
    EXPECT_EQ(controller.computeSnap({0.2, 0.1}, 0.1).kind, Kind::grid);
    EXPECT_FALSE(controller.hitTest({0, 0}, 0.1));
}

class SketchHitTestTest : public SketchSnapTest {};

TEST_F(SketchHitTestTest, PointsBeforeCurves) {
    const auto near = sketch.addPoint(0.9, 0);
    line({-10, 0.1}, {10, 0.1});
    EXPECT_EQ(controller.hitTest({0, 0}, 0.1), SketchSelection::point(near));
}

TEST_F(SketchHitTestTest, NearestCurveWithinEightPixels) {
    const auto first = line({-10, 0.7}, {10, 0.7});
    EXPECT_EQ(controller.hitTest({0, 0}, 0.1), SketchSelection::line(first));
    sketch.clear();
    line({-10, 0.8}, {10, 0.8});
    EXPECT_FALSE(controller.hitTest({0, 0}, 0.1));

    sketch.clear();
    const auto a = line({-10, 0.5}, {10, 0.5});
    line({-10, -0.5}, {10, -0.5});
    EXPECT_EQ(controller.hitTest({0, 0}, 0.1), SketchSelection::line(a));
    const auto nearer = line({-10, 0.2}, {10, 0.2});
    EXPECT_EQ(controller.hitTest({0, 0}, 0.1), SketchSelection::line(nearer));

    // A line and a circle equally near: the line.
    sketch.clear();
    const auto level = line({-10, 0.5}, {10, 0.5});
    circle({0, -20.5}, 20);
    EXPECT_EQ(controller.hitTest({0, 0}, 0.1), SketchSelection::line(level));
}

TEST_F(SketchHitTestTest, RoundCurves) {
    // A quarter arc answers beside the missing part of its circle.
    const auto quarter = arc({0, 0}, {10, 0}, {0, 10});
    EXPECT_EQ(controller.hitTest({-10.02, 0}, 0.01), SketchSelection::arc(quarter));

    sketch.clear();
    const auto ring = circle({0, 0}, 10);
    for (double d : {9.95, 10.05}) EXPECT_EQ(controller.hitTest({d, 0}, 0.01), SketchSelection::circle(ring));
    EXPECT_FALSE(controller.hitTest({10.09, 0}, 0.01));
}

TEST_F(SketchHitTestTest, EllipsesAndSplines) {
    SketchEllipse ellipse;
    ellipse.id = sketch.allocateId();
    ellipse.center = sketch.addPoint(0, 0);
    ellipse.majorRadius = 10;
    ellipse.minorRadius = 4;
    ellipse.rotation = M_PI / 2;  // major axis along v
    sketch.ellipses.edit([&](auto& all) { all.push_back(ellipse); });
    EXPECT_EQ(controller.hitTest({0.05, 10.02}, 0.01), SketchSelection::ellipse(ellipse.id));
    EXPECT_EQ(controller.hitTest({4.03, 0}, 0.01), SketchSelection::ellipse(ellipse.id));
    EXPECT_FALSE(controller.hitTest({10, 0}, 0.01));

    sketch.clear();
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 5), c = sketch.addPoint(20, 0);
    const auto spline = sketch.addSpline({a, b, c}, false);
    ASSERT_TRUE(spline);
    EXPECT_EQ(controller.hitTest({10, 5.05}, 0.01), SketchSelection::point(b));
    const auto samples = sketch.splinePolyline(*spline, 16);
    const Point2D onCurve = samples[5];
    EXPECT_EQ(controller.hitTest({onCurve.x, onCurve.y + 0.02}, 0.01), SketchSelection::spline(*spline));
    EXPECT_FALSE(controller.hitTest({10, -5}, 0.01));
}

}  // namespace
}  // namespace morvo
