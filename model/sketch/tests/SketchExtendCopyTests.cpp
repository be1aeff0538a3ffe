#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;
using test::addRule;
using test::refusal;
using EditError = Sketch::EditError;

namespace {

Point2D at(const Sketch& s, std::int64_t pointId) {
    const auto p = s.point(pointId);
    return p ? Point2D{p->x, p->y} : Point2D{NAN, NAN};
}

void expectNear(Point2D got, Point2D want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
}

}  // namespace

TEST(SketchExtend, ToTheNearestBoundaryAhead) {
    Sketch sketch(1, SketchPlane{});
    const auto s = sketch.addPoint(0, 0), e = sketch.addPoint(5, 0);
    const auto line = sketch.addLine(s, e);
    sketch.addCircle(sketch.addPoint(20, 0), 4);
    // A wall the end already touches is passed by.
    sketch.addLine(sketch.addPoint(5, -1), sketch.addPoint(5, 1));
    sketch.extendLine(line, {6, 0});
    expectNear(at(sketch, e), {16, 0});  // the near rim
    EXPECT_TRUE(sketch.line(line));

    Sketch parallel(2, SketchPlane{});
    const auto l = parallel.addLine(parallel.addPoint(0, 0), parallel.addPoint(5, 0));
    parallel.addLine(parallel.addPoint(0, 3), parallel.addPoint(9, 3));
    EXPECT_EQ(refusal([&] { parallel.extendLine(l, {5, 0}); }), EditError::noIntersection);
    EXPECT_EQ(refusal([&] { parallel.extendLine(99, {5, 0}); }), EditError::notFound);
    EXPECT_EQ(refusal([&] { parallel.extendLineToLine(l, 6); }), EditError::noIntersection);

    Sketch corner(3, SketchPlane{});
    const auto p0 = corner.addPoint(0, 0), p1 = corner.addPoint(5, 0);
    const auto q0 = corner.addPoint(8, 2), q1 = corner.addPoint(8, 9);
    const auto a = corner.addLine(p0, p1);
    const auto b = corner.addLine(q0, q1);
    corner.extendLineToLine(a, b);
    expectNear(at(corner, p1), {8, 0});
    expectNear(at(corner, p0), {0, 0});
    expectNear(at(corner, q0), {8, 2});  // the boundary stays
}

TEST(SketchSplit, LinesAndArcs) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({0, 0}, {40, 20});
    const auto second = sketch.splitLine(5, {10, 3});
    expectNear(at(sketch, sketch.line(5)->end), {10, 0});
    EXPECT_EQ(sketch.line(second)->start, sketch.line(5)->end);
    EXPECT_EQ(sketch.line(second)->end, 2);
    EXPECT_EQ(sketch.constraints->back().kind, MKConstraintKind::parallel);
    EXPECT_EQ(sketch.profileLoopEntityIds().size(), 1u);
    EXPECT_EQ(refusal([&] { sketch.splitLine(6, {40, 20}); }), EditError::notFound);

    Sketch round(2, SketchPlane{});
    const auto c = round.addPoint(0, 0);
    const auto arcId = round.addArc(c, round.addPoint(10, 0), round.addPoint(0, 10));
    const auto part = round.splitArc(arcId, {3, 3});
    const auto first = *round.arc(arcId), next = *round.arc(part);
    EXPECT_EQ(first.center, c);
    EXPECT_EQ(next.center, c);
    EXPECT_EQ(first.end, next.start);
    expectNear(at(round, first.end), {10 / std::sqrt(2.0), 10 / std::sqrt(2.0)});  // on the arc, not the click
    EXPECT_EQ(refusal([&] { round.splitArc(arcId, {-5, -5}); }), EditError::notFound);
}

TEST(SketchJoin, LinesThatContinueEachOther) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), h = sketch.addPoint(50, 0), b = sketch.addPoint(100, 0);
    const auto first = sketch.addLine(a, h), second = sketch.addLine(h, b);
    addRule(sketch, MKConstraintKind::horizontal, 0, -1, -1, second);
    sketch.joinLines(second, first);
    ASSERT_EQ(sketch.lines->size(), 1u);
    EXPECT_EQ(sketch.lines.get()[0], (SketchLine{first, a, b, false}));
    EXPECT_FALSE(sketch.point(h));
    EXPECT_TRUE(sketch.constraints->empty());

    Sketch bad(2, SketchPlane{});
    const auto o = bad.addPoint(0, 0), x = bad.addPoint(10, 0), y = bad.addPoint(0, 10), back = bad.addPoint(5, 0);
    const auto along = bad.addLine(o, x), up = bad.addLine(o, y), folded = bad.addLine(x, back);
    const auto apart = bad.addLine(bad.addPoint(30, 0), bad.addPoint(40, 0));
    const auto twin = bad.addLine(x, o);
    EXPECT_EQ(refusal([&] { bad.joinLines(along, up); }), EditError::notCollinear);
    EXPECT_EQ(refusal([&] { bad.joinLines(along, folded); }), EditError::notEndToEnd);
    EXPECT_EQ(refusal([&] { bad.joinLines(along, twin); }), EditError::notEndToEnd);
    EXPECT_EQ(refusal([&] { bad.joinLines(along, apart); }), EditError::needTwoConnectedLines);
    EXPECT_EQ(refusal([&] { bad.joinLines(along, along); }), EditError::notFound);
    EXPECT_EQ(bad.lines->size(), 5u);
}

TEST(SketchDivision, EvenAndSpacedPoints) {
    EXPECT_EQ(evenDivisionPoints(4, {0, 0}, {100, 0}), (std::vector<Point2D>{{25, 0}, {50, 0}, {75, 0}}));
    EXPECT_TRUE(evenDivisionPoints(1, {0, 0}, {100, 0}).empty());
    EXPECT_EQ(evenDivisionPoints(2, {0, 0}, {30, 40}), (std::vector<Point2D>{{15, 20}}));
    EXPECT_EQ(spacedDivisionPoints({0, 0}, {100, 0}, 30), (std::vector<Point2D>{{30, 0}, {60, 0}, {90, 0}}));
    EXPECT_EQ(spacedDivisionPoints({0, 0}, {100, 0}, 25), (std::vector<Point2D>{{25, 0}, {50, 0}, {75, 0}}));
    EXPECT_TRUE(spacedDivisionPoints({0, 0}, {100, 0}, 0).empty());
    EXPECT_TRUE(spacedDivisionPoints({0, 0}, {100, 0}, 120).empty());
}

TEST(SketchMirror, ReusesPointsOnTheAxis) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({0, 0}, {10, 5});  // left side is line 8 from (0,5) to (0,0)
    const auto pointsBefore = sketch.points->size();
    sketch.mirror({SketchSelection::line(5), SketchSelection::line(6), SketchSelection::line(7)}, 8);
    EXPECT_EQ(sketch.points->size(), pointsBefore + 2);
    for (std::size_t i = 4; i < 7; ++i) {
        const auto& l = sketch.lines.get()[i];
        EXPECT_LE(at(sketch, l.start).x, 0);
        EXPECT_LE(at(sketch, l.end).x, 0);
    }

    Sketch shapes(2, SketchPlane{});
    const auto axis = shapes.addLine(shapes.addPoint(0, -10), shapes.addPoint(0, 10));
    const auto c = shapes.addPoint(5, 0);
    const auto arcId = shapes.addArc(c, shapes.addPoint(8, 0), shapes.addPoint(5, 3));
    const auto guide = shapes.addCircle(shapes.addPoint(5, 5), 1);
    shapes.toggleConstruction({SketchSelection::circle(guide)});
    shapes.ellipses.edit([&](auto& all) { all.push_back({shapes.allocateId(), c, 3, 1, 0, false}); });
    const auto ellipseId = shapes.ellipses->back().id;
    shapes.mirror({SketchSelection::arc(arcId), SketchSelection::circle(guide), SketchSelection::ellipse(ellipseId)},
                  axis);
    const auto mirroredArc = shapes.arcs->back();
    expectNear(at(shapes, mirroredArc.center), {-5, 0});
    expectNear(at(shapes, mirroredArc.start), {-5, 3});  // the image of the old end
    expectNear(at(shapes, mirroredArc.end), {-8, 0});
    EXPECT_FALSE(shapes.circles->back().isConstruction);
    EXPECT_NEAR(shapes.ellipses->back().rotation, M_PI, 1e-12);
    EXPECT_EQ(refusal([&] { shapes.mirror({}, 999); }), EditError::notFound);
}

TEST(SketchCopies, OffsetTranslateRotateRepeat) {
    Sketch sketch(1, SketchPlane{});
    const auto line = sketch.addLine(sketch.addPoint(0, 0), sketch.addPoint(10, 0));
    sketch.offsetLines({SketchSelection::line(line)}, 4);
    expectNear(at(sketch, sketch.lines->back().start), {0, 4});
    sketch.offsetLines({SketchSelection::line(line)}, -4);
    expectNear(at(sketch, sketch.lines->back().end), {10, -4});
    const auto circleId = sketch.addCircle(sketch.addPoint(50, 50), 2);
    EXPECT_EQ(refusal([&] { sketch.offsetLines({SketchSelection::circle(circleId)}, 3); }), EditError::notFound);

    // A line and its end points copied together share the copied points.
    Sketch repeat(2, SketchPlane{});
    const auto a = repeat.addPoint(0, 0), b = repeat.addPoint(5, 0);
    const auto l = repeat.addLine(a, b);
    repeat.linearRepeat({SketchSelection::line(l), SketchSelection::point(a), SketchSelection::point(b)}, 4, {20, 0});
    EXPECT_EQ(repeat.points->size(), 8u);
    ASSERT_EQ(repeat.lines->size(), 4u);
    expectNear(at(repeat, repeat.lines->back().start), {60, 0});
    EXPECT_EQ(refusal([&] { repeat.linearRepeat({SketchSelection::line(l)}, 1, {20, 0}); }), EditError::notFound);

    Sketch ring(3, SketchPlane{});
    const auto hub = ring.addPoint(0, 0);
    const auto guide = ring.addCircle(ring.addPoint(10, 0), 1);
    ring.toggleConstruction({SketchSelection::circle(guide)});
    const auto arcId = ring.addArc(hub, ring.addPoint(10, 0), ring.addPoint(10 * std::cos(0.3), 10 * std::sin(0.3)));
    for (int k = 1; k <= 6; ++k)
        ring.addRotatedCopy({SketchSelection::circle(guide), SketchSelection::arc(arcId)}, {0, 0},
                            std::cos(k * M_PI / 3), std::sin(k * M_PI / 3));
    EXPECT_TRUE(ring.circles->back().isConstruction);
    for (const auto& arc : ring.arcs.get())
        EXPECT_NEAR(std::hypot(at(ring, arc.start).x, at(ring, arc.start).y), 10, 1e-9);
}
