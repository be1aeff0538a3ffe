#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = SketchSnap::Kind;
using Mode = SketchController::ToolMode;

class SketchDrawingToolTest : public ::testing::Test {
protected:
    SketchDrawingToolTest() {
        controller.willMutate = [this] { ++pushes; };
        controller.setSnappingEnabled(false);
    }

    SketchController controller;
    Sketch& sketch = *controller.sketch.get();
    int pushes = 0;

    bool click(Point2D p) { return controller.click(false, p, 0.01); }
    static SketchSnap snapAt(Point2D p, Kind kind = Kind::free) {
        SketchSnap snap;
        snap.position = p;
        snap.kind = kind;
        return snap;
    }
    Point2D at(std::int64_t pointId) const { return sketch.point(pointId)->position(); }
    std::vector<Point2D> positions() const {
        std::vector<Point2D> all;
        for (const SketchPoint& p : sketch.points.get()) all.push_back(p.position());
        return all;
    }
    // The tool's own rules, in the order added.
    std::vector<MKConstraintKind> kinds() const {
        std::vector<MKConstraintKind> all;
        for (const SketchConstraint& c : sketch.constraints.get()) all.push_back(c.kind);
        return all;
    }
};

void expectNear(Point2D actual, Point2D expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

void expectNear(const std::vector<Point2D>& actual, const std::vector<Point2D>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) expectNear(actual[i], expected[i]);
}

TEST_F(SketchDrawingToolTest, LineChainsAndTheirLoop) {
    controller.setTool(SketchTool::line);
    EXPECT_TRUE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click the next point · ⏎ to finish");
    EXPECT_EQ(controller.modeHint(), "");
    EXPECT_TRUE(click({10, 0}));
    EXPECT_EQ(controller.modeHint(), "[F close · ⏎ finish]");
    EXPECT_FALSE(click({10, 0}));  // the chain's last point again
    EXPECT_EQ(sketch.lines->size(), 1u);
    EXPECT_EQ(controller.pendingPointIds->size(), 2u);
    EXPECT_TRUE(click({0, 0}));  // back to the first: closed
    EXPECT_EQ(controller.statusHint.get(), "Loop closed");
    ASSERT_EQ(sketch.lines->size(), 2u);
    EXPECT_EQ(sketch.points->size(), 2u);
    EXPECT_TRUE(controller.pendingPoints->empty());
    EXPECT_EQ(pushes, 4);  // every click records a step, placed or not
}

TEST_F(SketchDrawingToolTest, LineClicksAddTheRulesTheirSnapsShow) {
    controller.setTool(SketchTool::line);
    const std::int64_t base = sketch.addLine(sketch.addPoint(0, 0), sketch.addPoint(10, 0));
    const std::int64_t round = sketch.addCircle(sketch.addPoint(30, 0), 5);

    // The first click of a chain draws no segment but keeps the midpoint.
    SketchSnap mid = snapAt({5, 0}, Kind::midpoint);
    mid.onLine = base;
    EXPECT_TRUE(controller.clickLine(mid, 0.01));
    ASSERT_EQ(sketch.constraints->size(), 1u);
    const SketchConstraint rule = sketch.constraints->back();
    EXPECT_EQ(rule.kind, MKConstraintKind::midpoint);
    EXPECT_EQ(rule.pointA, controller.pendingPointIds->back());
    EXPECT_EQ(rule.entityA, base);
    EXPECT_EQ(rule.pointB, -1);
    EXPECT_EQ(rule.entityB, -1);
    EXPECT_EQ(rule.value, 0);
    EXPECT_FALSE(rule.isDriven);

    // Level with the previous click: horizontal; 1e-9 off: nothing.
    EXPECT_TRUE(controller.clickLine(snapAt({5, 20}, Kind::vertical), 0.01));
    EXPECT_TRUE(controller.clickLine(snapAt({15, 20 + 1e-9}, Kind::horizontal), 0.01));
    EXPECT_TRUE(controller.clickLine(snapAt({25, 20 + 1e-9}, Kind::alignIntersection), 0.01));
    SketchSnap quadrant = snapAt({30, 5}, Kind::quadrant);
    quadrant.onCircle = round;
    EXPECT_TRUE(controller.clickLine(quadrant, 0.01));
    const std::int64_t quadrantLine = sketch.lines->back().id;
    SketchSnap perpendicular = snapAt({40, 5}, Kind::perpendicular);
    perpendicular.perpendicularTo = base;
    EXPECT_TRUE(controller.clickLine(perpendicular, 0.01));
    EXPECT_EQ(kinds(),
              (std::vector{MKConstraintKind::midpoint, MKConstraintKind::vertical, MKConstraintKind::horizontal,
                           MKConstraintKind::pointOnCircle, MKConstraintKind::perpendicular}));
    EXPECT_EQ(sketch.constraints->at(1).entityA, sketch.lines->at(1).id);
    EXPECT_EQ(sketch.constraints->at(3).pointA, sketch.line(quadrantLine)->end);
    EXPECT_EQ(sketch.constraints->at(4).entityA, sketch.lines->back().id);
    EXPECT_EQ(sketch.constraints->at(4).entityB, base);

    // A snap onto an existing point adds no point rule, only the segment.
    SketchSnap onPoint = snapAt({30, 0}, Kind::midpoint);
    onPoint.pointId = sketch.circle(round)->center;
    onPoint.onLine = base;
    EXPECT_TRUE(controller.clickLine(onPoint, 0.01));
    EXPECT_EQ(sketch.constraints->size(), 5u);
}

TEST_F(SketchDrawingToolTest, RectangleBothWays) {
    controller.setTool(SketchTool::rectangle);
    EXPECT_EQ(controller.modeHint(), "[M centre-out]");
    EXPECT_FALSE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click the opposite corner");
    EXPECT_FALSE(click({10, 1e-7}));  // level with the first: ignored, first kept
    EXPECT_EQ(controller.pendingPoints->size(), 1u);
    EXPECT_TRUE(click({4, 3}));
    expectNear(positions(), {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    EXPECT_TRUE(controller.pendingPoints->empty());

    sketch.clear();
    controller.swapToolMode();
    EXPECT_EQ(controller.modeHint(), "[M corner-to-corner]");
    EXPECT_FALSE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click a corner");
    EXPECT_TRUE(click({10, 5}));
    expectNear(positions(), {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}});
    EXPECT_EQ(sketch.constraints->size(), 4u);  // its own horizontal and vertical rules
}

TEST_F(SketchDrawingToolTest, PolygonOfTheChosenSides) {
    controller.setTool(SketchTool::polygon);
    EXPECT_EQ(controller.modeHint(), "[3–9 sides]");
    EXPECT_FALSE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click a vertex — 6 sides · digits 3–9 change it");
    EXPECT_FALSE(click({0, 1e-7}));  // on the centre
    EXPECT_TRUE(click({10, 0}));
    EXPECT_EQ(controller.statusHint.get(), "6-gon placed");
    ASSERT_EQ(sketch.points->size(), 6u);
    expectNear(positions()[0], {10, 0});
    expectNear(positions()[1], {5, 5 * std::sqrt(3.0)});
    ASSERT_EQ(sketch.lines->size(), 6u);
    EXPECT_EQ(sketch.lines->back().end, sketch.points->front().id);
    EXPECT_TRUE(sketch.constraints->empty());

    controller.polygonSides.set(3);
    click({0, 0});
    click({0, 4});
    EXPECT_EQ(controller.statusHint.get(), "3-gon placed");
    EXPECT_EQ(sketch.lines->size(), 9u);
}

TEST_F(SketchDrawingToolTest, SlotFromItsEndsAndWidth) {
    controller.setTool(SketchTool::slot);
    EXPECT_FALSE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click the centre of the other end");
    EXPECT_FALSE(click({0, 0}));  // the first end again
    EXPECT_FALSE(click({10, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Move out from the centreline for the width, then click");
    EXPECT_FALSE(click({20, 0}));  // on the centreline: no width
    EXPECT_EQ(controller.pendingPoints->size(), 2u);
    EXPECT_TRUE(click({5, -2}));
    EXPECT_EQ(controller.statusHint.get(), "Slot placed");
    EXPECT_EQ(sketch.arcs->size(), 2u);
    ASSERT_EQ(sketch.lines->size(), 2u);
    const SketchLine side = sketch.lines->front();
    EXPECT_NEAR(std::fabs(at(side.start).y), 2, 1e-6);  // half the width of 4

    const std::vector<Point2D> cap = slotCapPoints({0, 0}, M_PI / 2, 4);
    ASSERT_EQ(cap.size(), 25u);
    expectNear(cap.front(), {0, 2});
    expectNear(cap[12], {-2, 0});
    expectNear(cap.back(), {0, -2});
}

TEST_F(SketchDrawingToolTest, CircleBothWays) {
    controller.setTool(SketchTool::circle);
    EXPECT_EQ(controller.modeHint(), "[M two points]");
    EXPECT_FALSE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click to set the radius");
    EXPECT_FALSE(click({0, 1e-7}));  // no radius
    EXPECT_TRUE(click({3, 4}));
    ASSERT_EQ(sketch.circles->size(), 1u);
    EXPECT_NEAR(sketch.circles->front().radius, 5, 1e-9);
    expectNear(at(sketch.circles->front().center), {0, 0});

    controller.swapToolMode();
    EXPECT_EQ(controller.modeHint(), "[M centre and radius]");
    const std::size_t pointsBefore = sketch.points->size();
    EXPECT_FALSE(click({20, 0}));
    EXPECT_EQ(sketch.points->size(), pointsBefore);  // no point for a diameter end
    EXPECT_TRUE(click({30, 0}));
    const SketchCircle across = sketch.circles->back();
    EXPECT_NEAR(across.radius, 5, 1e-9);
    expectNear(at(across.center), {25, 0});
    EXPECT_EQ(sketch.points->size(), pointsBefore + 1);

    // Matching another circle's radius adds the equal-radius rule.
    const std::int64_t first = sketch.circles->front().id;
    click({50, 0});
    SketchSnap match = snapAt({55, 0}, Kind::equalRadius);
    match.matchesCircle = first;
    EXPECT_TRUE(controller.clickCircle(match));
    ASSERT_EQ(sketch.constraints->size(), 1u);
    EXPECT_EQ(sketch.constraints->front().kind, MKConstraintKind::equalRadius);
    EXPECT_EQ(sketch.constraints->front().entityA, sketch.circles->back().id);
    EXPECT_EQ(sketch.constraints->front().entityB, first);
}

TEST_F(SketchDrawingToolTest, EllipseTakesTheLargerHalfAxisAsMajor) {
    controller.setTool(SketchTool::ellipse);
    EXPECT_FALSE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click the end of the long axis");
    EXPECT_FALSE(click({0, 0}));  // axis end on the centre
    EXPECT_FALSE(click({3, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click how wide");
    EXPECT_FALSE(click({7, 0}));  // on the axis line
    EXPECT_TRUE(click({1, 8}));
    ASSERT_EQ(sketch.ellipses->size(), 1u);
    const SketchEllipse e = sketch.ellipses->front();
    EXPECT_NEAR(e.majorRadius, 8, 1e-9);
    EXPECT_NEAR(e.minorRadius, 3, 1e-9);
    EXPECT_NEAR(e.rotation, M_PI / 2, 1e-12);
    expectNear(at(e.center), {0, 0});
    EXPECT_FALSE(e.isConstruction);
}

TEST_F(SketchDrawingToolTest, ArcFromItsCentre) {
    controller.setTool(SketchTool::arc);
    EXPECT_EQ(controller.modeHint(), "[M three points]");
    click({0, 0});
    EXPECT_EQ(controller.statusHint.get(), "Click the arc's start point");
    click({5, 0});
    EXPECT_EQ(controller.statusHint.get(), "Click the arc's end point (sweeps counter-clockwise)");
    EXPECT_FALSE(click({0, 0}));  // the end on the centre
    EXPECT_TRUE(click({0, 8}));
    ASSERT_EQ(sketch.arcs->size(), 1u);
    const SketchArc arc = sketch.arcs->front();
    expectNear(at(arc.end), {0, 5});  // pulled onto the start's radius

    // A start on its centre can never be finished.
    click({20, 0});
    click({20, 0});
    EXPECT_FALSE(click({25, 0}));
    EXPECT_FALSE(click({20, 5}));
    EXPECT_EQ(sketch.arcs->size(), 1u);
}

TEST_F(SketchDrawingToolTest, ThreePointArcs) {
    controller.setTool(SketchTool::arc);
    controller.swapToolMode();
    EXPECT_EQ(controller.modeHint(), "[M centre, start, end]");

    click({10, 0});
    EXPECT_EQ(controller.statusHint.get(), "Click a point the arc passes through");
    click({0, 10});
    EXPECT_EQ(controller.statusHint.get(), "Click the arc's end");
    const std::size_t before = sketch.points->size();
    EXPECT_FALSE(click({20, -10}));  // in line with the first two
    EXPECT_EQ(controller.statusHint.get(), "Those three points are in a line — no arc passes through them");
    EXPECT_EQ(sketch.points->size(), before);
    EXPECT_EQ(controller.pendingPoints->size(), 2u);
    EXPECT_TRUE(click({-10, 0}));
    ASSERT_EQ(sketch.arcs->size(), 1u);
    SketchArc arc = sketch.arcs->back();
    expectNear(at(arc.center), {0, 0});
    expectNear(at(arc.start), {10, 0});
    expectNear(at(arc.end), {-10, 0});
    EXPECT_FALSE(sketch.nearestPointId({0, 10}, 1e-6));  // the steering point is gone

    // Through the lower half: runs from the last click to the first. A
    // middle click on an existing line end keeps that point.
    const std::int64_t lineEnd = sketch.addPoint(0, -10);
    sketch.addLine(lineEnd, sketch.addPoint(0, -20));
    click({10, 0});
    click({0, -10});
    EXPECT_TRUE(click({-10, 0}));
    arc = sketch.arcs->back();
    expectNear(at(arc.start), {-10, 0});
    expectNear(at(arc.end), {10, 0});
    EXPECT_TRUE(sketch.point(lineEnd));
}

TEST_F(SketchDrawingToolTest, SplineClosedOnItsFirstPoint) {
    controller.setTool(SketchTool::spline);
    EXPECT_TRUE(click({0, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click the next point the curve runs through");
    EXPECT_FALSE(click({0, 0}));  // the last point again
    EXPECT_TRUE(click({10, 0}));
    EXPECT_EQ(controller.statusHint.get(), "Click to extend · ⏎ to finish · click the first point to close");
    EXPECT_EQ(controller.modeHint(), "[⏎ finish · Alt+⏎ close]");
    EXPECT_TRUE(click({5, 8}));
    EXPECT_TRUE(click({0, 0}));
    ASSERT_EQ(sketch.splines->size(), 1u);
    EXPECT_TRUE(sketch.splines->front().isClosed);
    EXPECT_EQ(sketch.splines->front().points.size(), 3u);
    EXPECT_EQ(controller.statusHint.get(), "Closed spline placed");
    EXPECT_TRUE(controller.pendingPointIds->empty());
}

}  // namespace
}  // namespace morvo
