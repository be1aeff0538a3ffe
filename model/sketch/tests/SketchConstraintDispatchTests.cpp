#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "model/sketch/tests/SketchControllerFixture.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace morvo {
namespace {

using Kind = MKConstraintKind;
using Command = SketchController::EditCommand;
using Selection = std::unordered_set<SketchSelection>;

class SketchConstraintTest : public test::SketchControllerTest {
protected:
    std::int64_t circle(Point2D c, double r) { return sketch.addCircle(sketch.addPoint(c.x, c.y), r); }
    std::int64_t arc(Point2D c, Point2D a, Point2D b) {
        return sketch.addArc(sketch.addPoint(c.x, c.y), sketch.addPoint(a.x, a.y), sketch.addPoint(b.x, b.y));
    }
    std::int64_t fix(std::int64_t pointId) { return test::addRule(sketch, Kind::fixed, 0, pointId); }
    double length(std::int64_t lineId) const {
        const auto l = *sketch.line(lineId);
        return std::hypot(at(l.end).x - at(l.start).x, at(l.end).y - at(l.start).y);
    }
    void select(Selection entities) { controller.setSelection(std::move(entities)); }
};

TEST_F(SketchConstraintTest, ConstraintsAndCommandsThatFitTheSelection) {
    const auto a = line({0, 0}, {10, 0});
    const auto b = sketch.addLine(sketch.line(a)->end, sketch.addPoint(10, 10));  // shares a corner with a
    const auto far = line({30, 0}, {40, 5});
    const auto p = sketch.addPoint(5, 5), q = sketch.addPoint(6, 8);
    const auto c = circle({50, 50}, 5);
    const auto arc1 = arc({80, 0}, {85, 0}, {80, 5});
    const auto arc2 = arc({100, 0}, {105, 0}, {100, 5});
    // Starts at an end of line a.
    const auto touching = sketch.addArc(sketch.addPoint(0, 10), sketch.line(a)->start, sketch.addPoint(10, 10));
    const auto e = sketch.addPoint(0, 60);
    const auto ellipse = sketch.allocateId();
    sketch.ellipses.edit([&](auto& all) { all.push_back({ellipse, e, 6, 3, 0, false}); });

    struct Case {
        Selection selected;
        std::vector<Kind> kinds;
        std::vector<Command> commands;
    };
    const auto L = SketchSelection::line;
    const auto P = SketchSelection::point;
    const std::vector<Case> cases{
        {{L(a)}, {Kind::horizontal, Kind::vertical}, {Command::offset, Command::mirror, Command::toggleConstruction}},
        {{L(a), L(b)},
         {Kind::perpendicular, Kind::parallel, Kind::equalLength, Kind::angle},
         {Command::filletCorner, Command::chamferCorner, Command::join, Command::extend, Command::offset,
          Command::mirror, Command::toggleConstruction}},
        {{L(a), L(far)},
         {Kind::perpendicular, Kind::parallel, Kind::equalLength, Kind::angle},
         {Command::extend, Command::offset, Command::mirror, Command::toggleConstruction}},
        {{P(p), P(q), L(a)},
         {Kind::horizontal, Kind::vertical, Kind::coincident, Kind::distance, Kind::symmetric},
         {Command::offset, Command::mirror, Command::toggleConstruction}},
        {{P(p), L(a)},
         {Kind::horizontal, Kind::vertical, Kind::fixed, Kind::pointOnLine, Kind::midpoint},
         {Command::offset, Command::mirror, Command::toggleConstruction}},
        {{SketchSelection::circle(c)}, {Kind::diameter}, {Command::toggleConstruction, Command::invertLoop}},
        {{SketchSelection::circle(c), P(p)},
         {Kind::fixed, Kind::diameter, Kind::pointOnCircle},
         {Command::toggleConstruction}},
        {{SketchSelection::circle(c), L(far)},
         {Kind::horizontal, Kind::vertical, Kind::diameter, Kind::lineTangent},
         {Command::offset, Command::mirror, Command::toggleConstruction}},
        {{SketchSelection::arc(arc1), SketchSelection::arc(arc2)}, {Kind::equalRadius}, {Command::toggleConstruction}},
        {{SketchSelection::arc(touching), L(a)},
         {Kind::horizontal, Kind::vertical, Kind::lineTangent},
         {Command::offset, Command::mirror, Command::toggleConstruction}},
        {{SketchSelection::ellipse(ellipse)}, {}, {Command::toggleConstruction}},
        {{}, {}, {}},
    };
    for (const Case& row : cases) {
        select(row.selected);
        EXPECT_EQ(controller.applicableConstraints(), row.kinds) << row.selected.size();
        EXPECT_EQ(controller.applicableEditCommands(), row.commands) << row.selected.size();
    }
    // Splitting needs the pick that says where.
    select({L(a)});
    controller.lastPick.set(Point2D{4, 0});
    EXPECT_EQ(controller.applicableEditCommands(),
              (std::vector{Command::offset, Command::splitAtPoint, Command::mirror, Command::toggleConstruction}));
    EXPECT_EQ(SketchController::editCommandTitle(Command::invertLoop), "Invert (Fill ⇄ Cut)");
}

TEST_F(SketchConstraintTest, DimensionKindsAndMeasuredValues) {
    const auto a = line({0, 0}, {10, 0});
    const auto b = line({0, 0}, {0, 7});
    const auto c = circle({20, 20}, 4);
    const auto dot = line({5, 5}, {5, 5});

    select({SketchSelection::line(a)});
    EXPECT_EQ(controller.dimensionKindForSelection(), Kind::distance);
    EXPECT_EQ(controller.defaultDimensionValue(), 10);
    EXPECT_FALSE(controller.measuredValue(Kind::distance));  // no two points

    select({SketchSelection::line(a), SketchSelection::line(b)});
    EXPECT_EQ(controller.dimensionKindForSelection(), Kind::angle);
    // The sign follows which line the set gives first.
    const bool aFirst = controller.selectedLineIds().front() == a;
    EXPECT_NEAR(*controller.defaultDimensionValue(), aFirst ? 90 : -90, 1e-9);
    select({SketchSelection::line(a), SketchSelection::line(dot)});
    EXPECT_FALSE(controller.measuredValue(Kind::angle));

    select({SketchSelection::circle(c)});
    EXPECT_EQ(controller.dimensionKindForSelection(), Kind::diameter);
    EXPECT_EQ(controller.defaultDimensionValue(), 4);  // a radius

    const auto l = *sketch.line(b);
    select({SketchSelection::point(l.start), SketchSelection::point(l.end)});
    EXPECT_EQ(controller.dimensionKindForSelection(), Kind::distance);
    EXPECT_NEAR(*controller.measuredValue(Kind::distance), 7, 1e-12);
    EXPECT_FALSE(controller.measuredValue(Kind::parallel));
}

TEST_F(SketchConstraintTest, ConstraintsAreBuiltFromTheSelectionAndSolved) {
    const auto p = sketch.addPoint(0, 0), q = sketch.addPoint(10, 3);
    fix(p);
    select({SketchSelection::point(p), SketchSelection::point(q)});
    EXPECT_TRUE(controller.addConstraint(Kind::distance, 25));
    EXPECT_NEAR(std::hypot(at(q).x - at(p).x, at(q).y - at(p).y), 25, 1e-6);
    const SketchConstraint distance = sketch.constraints->back();
    EXPECT_EQ(distance.kind, Kind::distance);
    EXPECT_EQ(distance.value, 25);
    EXPECT_EQ(distance.entityA, -1);
    EXPECT_FALSE(distance.offsetStored);
    EXPECT_FALSE(distance.isDriven);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(drops, 0);

    const auto c = circle({40, 0}, 3);
    select({SketchSelection::circle(c)});
    EXPECT_TRUE(controller.addConstraint(Kind::diameter, 5));
    EXPECT_EQ(sketch.constraints->back().value, 10);
    EXPECT_NEAR(sketch.circle(c)->radius, 5, 1e-6);

    // Selections that do not fit change nothing and drop their undo step.
    const auto before = sketch.constraints.get();
    const auto r = arc({60, 0}, {65, 0}, {60, 5});
    const auto far = line({100, 0}, {110, 0});
    for (const auto& [selected, kind] : std::vector<std::pair<Selection, Kind>>{
             {{SketchSelection::arc(r)}, Kind::diameter},
             {{SketchSelection::arc(r), SketchSelection::line(far)}, Kind::lineTangent},
             {{SketchSelection::arc(r), SketchSelection::arc(arc({0, 50}, {5, 50}, {0, 55}))}, Kind::circleTangent},
             {{SketchSelection::line(far)}, Kind::sharedMidpoint},
             {{SketchSelection::line(far)}, Kind::ellipseMajorRadius}}) {
        select(selected);
        drops = 0;
        EXPECT_FALSE(controller.addConstraint(kind, 1));
        EXPECT_EQ(drops, 1);
    }
    EXPECT_EQ(sketch.constraints.get(), before);
}

TEST_F(SketchConstraintTest, TangentsRecordWhichEndsTouch) {
    const auto a = line({0, 0}, {10, 0});
    const auto r = sketch.addArc(sketch.addPoint(10, 5), sketch.line(a)->end, sketch.addPoint(15, 5));
    select({SketchSelection::line(a), SketchSelection::arc(r)});
    ASSERT_TRUE(controller.insertConstraint(Kind::lineTangent, 0));
    EXPECT_EQ(sketch.constraints->back().entityA, r);
    EXPECT_EQ(sketch.constraints->back().entityB, a);
    EXPECT_EQ(sketch.constraints->back().other, 0);

    const auto r2 = sketch.addArc(sketch.addPoint(20, 5), sketch.arc(r)->end, sketch.addPoint(20, 10));
    select({SketchSelection::arc(r), SketchSelection::arc(r2)});
    EXPECT_EQ(controller.applicableConstraints(), (std::vector{Kind::equalRadius, Kind::circleTangent}));
    ASSERT_TRUE(controller.insertConstraint(Kind::circleTangent, 0));
    const SketchConstraint tangent = sketch.constraints->back();
    EXPECT_EQ(tangent.other, 0);  // they touch from outside
    EXPECT_EQ(tangent.other2, tangent.entityA == r ? 0 : 1);  // r ends where r2 starts
    EXPECT_NEAR(at(sketch.arc(r2)->center).x, 20, 1e-6);
    // One arc inside the other, sharing an end: the inside tangency.
    const auto big = arc({0, 80}, {10, 80}, {0, 90});
    const auto small = sketch.addArc(sketch.addPoint(7, 80), sketch.arc(big)->start, sketch.addPoint(7, 83));
    select({SketchSelection::arc(big), SketchSelection::arc(small)});
    ASSERT_TRUE(controller.insertConstraint(Kind::circleTangent, 0));
    EXPECT_EQ(sketch.constraints->back().other, 1);
    EXPECT_NEAR(at(sketch.arc(small)->center).x, 7, 1e-6);

    // A spline leaving a line's end runs along it: its neighbouring point
    // goes onto the line.
    const auto b = line({0, 30}, {10, 30});
    const auto s1 = sketch.addPoint(15, 32), s2 = sketch.addPoint(25, 40);
    const auto spline = *sketch.addSpline({sketch.line(b)->end, s1, s2}, false);
    select({SketchSelection::line(b), SketchSelection::spline(spline)});
    EXPECT_EQ(controller.applicableConstraints(), (std::vector{Kind::horizontal, Kind::vertical, Kind::lineTangent}));
    ASSERT_TRUE(controller.insertConstraint(Kind::lineTangent, 0));
    EXPECT_EQ(sketch.constraints->back().kind, Kind::splineTangent);
    EXPECT_EQ(sketch.constraints->back().pointA, s1);
    EXPECT_EQ(sketch.constraints->back().entityA, b);
}

TEST_F(SketchConstraintTest, AnOverConstrainingDimensionIsKeptAsAReference) {
    const auto sides = test::drawRectangle(sketch, 0, 0, 40, 20);
    const auto bottom = *sketch.line(sides[0]);
    for (std::size_t i = 0; i < sides.size(); ++i)
        test::addRule(sketch, i % 2 ? Kind::vertical : Kind::horizontal, 0, -1, -1, sides[i]);
    test::addRule(sketch, Kind::distance, 40, bottom.start, bottom.end);
    ASSERT_TRUE(sketch.solve());
    controller.statusHint.set("Earlier");

    select({SketchSelection::point(bottom.start), SketchSelection::point(bottom.end)});
    EXPECT_TRUE(controller.addConstraint(Kind::distance, 50));
    const SketchConstraint reference = sketch.constraints->back();
    EXPECT_EQ(reference.kind, Kind::distance);
    EXPECT_TRUE(reference.isDriven);
    EXPECT_EQ(controller.statusHint.get(),
              "Kept as a reference dimension — the sketch was already fixed in that direction");
    EXPECT_NEAR(length(sides[0]), 40, 1e-6);
    EXPECT_EQ(drops, 0);
}

TEST_F(SketchConstraintTest, AConflictingRuleIsTakenBackAndTheSketchRestored) {
    const auto a = line({0, 0}, {20, 0});
    const auto b = line({0, 10}, {20 * std::cos(std::numbers::pi / 6), 10 + 20 * std::sin(std::numbers::pi / 6)});
    for (std::int64_t id : {sketch.line(a)->start, sketch.line(a)->end, sketch.line(b)->start, sketch.line(b)->end})
        fix(id);
    ASSERT_TRUE(sketch.solve());
    const auto points = sketch.points.get();
    const auto constraints = sketch.constraints.get();
    controller.statusHint.set("Earlier");

    select({SketchSelection::line(a), SketchSelection::line(b)});
    EXPECT_FALSE(controller.addConstraint(Kind::parallel, 0));
    EXPECT_EQ(sketch.constraints.get(), constraints);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(sketch.points->at(i).x, points[i].x, 1e-9);
        EXPECT_NEAR(sketch.points->at(i).y, points[i].y, 1e-9);
    }
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_EQ(controller.statusHint.get(), "Earlier");
    EXPECT_EQ(drops, 1);
}

TEST_F(SketchConstraintTest, ASolveThatCollapsesGeometrySaysSo) {
    const auto a = line({0, 0}, {10, 0});
    circle({30, 0}, 0);
    select({SketchSelection::point(sketch.line(a)->start), SketchSelection::point(sketch.line(a)->end)});
    EXPECT_TRUE(controller.addConstraint(Kind::coincident, 0));
    EXPECT_EQ(controller.statusHint.get(), "That solved, but a line has collapsed to a point, a circle has no radius");
}

TEST_F(SketchConstraintTest, CentringMovesTheSmallerShapeOverTheLarger) {
    const auto outer = test::drawRectangle(sketch, 0, 0, 40, 20);
    const auto inner = test::drawRectangle(sketch, 2, 2, 8, 6);
    Selection selected;
    for (std::int64_t id : outer) selected.insert(SketchSelection::line(id));
    for (std::int64_t id : inner) selected.insert(SketchSelection::line(id));
    select(selected);
    const auto pair = controller.centringPair();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->smallerShape.size(), 4u);
    EXPECT_EQ(controller.applicableConstraints().back(), Kind::sharedMidpoint);

    ASSERT_TRUE(controller.addConstraint(Kind::sharedMidpoint, 0));
    const SketchConstraint centring = sketch.constraints->back();
    EXPECT_EQ(centring.pointA, pair->smaller.first);
    EXPECT_EQ(centring.other, pair->larger.first);
    const Point2D a = at(centring.pointA), b = at(centring.pointB);
    EXPECT_NEAR((a.x + b.x) / 2, 20, 1e-6);
    EXPECT_NEAR((a.y + b.y) / 2, 10, 1e-6);
    EXPECT_NEAR(length(inner[0]), 6, 1e-6);  // moved, not reshaped
}

TEST_F(SketchConstraintTest, CentringPinnedShapesMovesNothing) {
    const auto outer = test::drawRectangle(sketch, 0, 0, 40, 20);
    const auto inner = test::drawRectangle(sketch, 2, 2, 8, 6);
    Selection selected;
    for (std::int64_t id : outer) selected.insert(SketchSelection::line(id));
    for (std::int64_t id : inner) selected.insert(SketchSelection::line(id));
    for (const SketchPoint& p : sketch.points.get()) fix(p.id);
    ASSERT_TRUE(sketch.solve());
    const auto points = sketch.points.get();
    select(selected);
    EXPECT_FALSE(controller.addConstraint(Kind::sharedMidpoint, 0));
    EXPECT_EQ(sketch.points.get(), points);
    EXPECT_EQ(drops, 1);
}

TEST_F(SketchConstraintTest, ATakenBackCentringPutsTheMovedShapeBack) {
    const auto outer = test::drawRectangle(sketch, 0, 0, 40, 20);
    for (std::int64_t id : sketch.pointIds(Selection{SketchSelection::line(outer[0]), SketchSelection::line(outer[2])}))
        fix(id);
    // A rigid inner rectangle kept near the outer corner by a distance, so
    // centring it cannot solve.
    const auto inner = test::drawRectangle(sketch, 2, 2, 8, 6);
    for (std::size_t i = 0; i < inner.size(); ++i)
        test::addRule(sketch, i % 2 ? Kind::vertical : Kind::horizontal, 0, -1, -1, inner[i]);
    const auto bottom = *sketch.line(inner[0]), right = *sketch.line(inner[1]);
    test::addRule(sketch, Kind::distance, 6, bottom.start, bottom.end);
    test::addRule(sketch, Kind::distance, 4, right.start, right.end);
    test::addRule(sketch, Kind::distance, std::hypot(2.0, 2.0), sketch.line(outer[0])->start, bottom.start);
    ASSERT_TRUE(sketch.solve());
    const auto points = sketch.points.get();

    Selection selected;
    for (std::int64_t id : outer) selected.insert(SketchSelection::line(id));
    for (std::int64_t id : inner) selected.insert(SketchSelection::line(id));
    select(selected);
    EXPECT_FALSE(controller.addConstraint(Kind::sharedMidpoint, 0));
    ASSERT_EQ(sketch.points->size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(sketch.points->at(i).x, points[i].x, 1e-9);
        EXPECT_NEAR(sketch.points->at(i).y, points[i].y, 1e-9);
    }
}

TEST_F(SketchConstraintTest, DimensioningASingleLineMeasuresItsEnds) {
    const auto a = line({0, 0}, {10, 0});
    fix(sketch.line(a)->start);
    select({SketchSelection::line(a)});
    EXPECT_TRUE(controller.dimensionSelection(25));
    EXPECT_EQ(sketch.constraints->back().kind, Kind::distance);
    EXPECT_EQ(sketch.constraints->back().pointB == sketch.line(a)->end ||
                  sketch.constraints->back().pointA == sketch.line(a)->end,
              true);
    EXPECT_NEAR(length(a), 25, 1e-6);
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::line(a)});

    select({});
    EXPECT_FALSE(controller.dimensionSelection(5));
}

TEST_F(SketchConstraintTest, TheDimensionToolPicksALineThenPlacesItsLength) {
    const auto a = line({0, 0}, {40, 0});
    const auto p = sketch.addPoint(60, 60);
    controller.setTool(SketchTool::dimension);
    select({SketchSelection::point(p)});

    EXPECT_FALSE(controller.click(false, {20, 30}, 0.1));  // empty paper
    EXPECT_FALSE(controller.click(false, {60, 60}, 0.1));  // a point
    EXPECT_FALSE(controller.pendingDimensionLine.get());
    EXPECT_FALSE(controller.click(false, {20, 0.2}, 0.1));
    EXPECT_EQ(controller.pendingDimensionLine.get(), a);
    EXPECT_EQ(controller.statusHint.get(), "Pull the dimension out and click to place it");

    EXPECT_TRUE(controller.click(false, {20, 12}, 0.1));
    const SketchConstraint placed = sketch.constraints->back();
    EXPECT_EQ(placed.kind, Kind::distance);
    EXPECT_NEAR(placed.value, 40, 1e-9);
    EXPECT_EQ(placed.offsetStored, 12);
    EXPECT_FALSE(controller.pendingDimensionLine.get());
    EXPECT_EQ(controller.statusHint.get(), "");
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::point(p)});

    controller.click(false, {20, 0.2}, 0.1);
    EXPECT_TRUE(controller.click(false, {20, -12}, 0.1));
    EXPECT_EQ(sketch.constraints->back().offsetStored, -12);

    // The line went away between the clicks.
    controller.click(false, {20, 0.2}, 0.1);
    sketch.deleteSelection({SketchSelection::line(a)});
    const auto count = sketch.constraints->size();
    EXPECT_FALSE(controller.click(false, {20, 12}, 0.1));
    EXPECT_EQ(sketch.constraints->size(), count);
    EXPECT_FALSE(controller.pendingDimensionLine.get());
}

}  // namespace
}  // namespace morvo
