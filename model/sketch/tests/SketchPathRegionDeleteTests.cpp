#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;
using test::addRule;
using test::drawRectangle;

namespace {

std::vector<std::int64_t> idsOf(const auto& records) {
    std::vector<std::int64_t> ids;
    for (const auto& r : records) ids.push_back(r.id);
    return ids;
}

std::vector<Point2D> cornersOf(const std::vector<MKProfileSeg>& loop) {
    std::vector<Point2D> corners;
    for (const auto& seg : loop) corners.push_back({seg.x1, seg.y1});
    return corners;
}

}  // namespace

TEST(SketchOpenPath, OneRunFromItsLeftEnd) {
    Sketch line(1, SketchPlane{});
    line.addLine(line.addPoint(5, 0), line.addPoint(0, 0));
    line.addCircle(line.addPoint(50, 50), 3);  // circles take no part
    auto path = line.openPath();
    ASSERT_TRUE(path && path->size() == 1);
    EXPECT_EQ((*path)[0].x1, 0);
    EXPECT_EQ((*path)[0].x2, 5);

    Sketch two(2, SketchPlane{});
    const auto a = two.addPoint(10, 0), b = two.addPoint(20, 5), c = two.addPoint(0, 0);
    two.addLine(b, a);
    two.addLine(c, a);
    path = two.openPath();
    ASSERT_TRUE(path && path->size() == 2);
    EXPECT_EQ((*path)[0].x1, 0);
    EXPECT_EQ((*path)[1].x2, 20);

    Sketch closed(3, SketchPlane{});
    drawRectangle(closed, 0, 0, 10, 10);
    EXPECT_FALSE(closed.openPath());
    closed.addLine(closed.addPoint(20, 0), closed.addPoint(30, 0));
    EXPECT_FALSE(closed.openPath());  // the walk never reaches the rectangle

    Sketch spline(4, SketchPlane{});
    spline.addSpline({spline.addPoint(0, 0), spline.addPoint(10, 5), spline.addPoint(20, 0)}, false);
    path = spline.openPath();
    ASSERT_TRUE(path && path->size() == 2);
    EXPECT_EQ((*path)[0].kind, MKProfileSeg::bezier);
}

TEST(SketchOpenPath, ThickenedPathHasMitredCorners) {
    auto loop = Sketch::thickenPath({profileLine(0, 0, 10, 0)}, 2);
    ASSERT_TRUE(loop);
    EXPECT_EQ(cornersOf(*loop), (std::vector<Point2D>{{0, 1}, {10, 1}, {10, -1}, {0, -1}}));
    EXPECT_LT(polygonSignedArea(loopPolygon(*loop)), 0);  // clockwise
    EXPECT_FALSE(Sketch::thickenPath({profileLine(0, 0, 10, 0)}, 0.05));

    loop = Sketch::thickenPath({profileLine(0, 0, 10, 0), profileLine(10, 0, 10, 10)}, 2);
    ASSERT_TRUE(loop);
    const auto corners = cornersOf(*loop);
    auto near = [&](Point2D want) {
        return std::any_of(corners.begin(), corners.end(),
                           [&](Point2D p) { return std::hypot(p.x - want.x, p.y - want.y) < 1e-9; });
    };
    EXPECT_TRUE(near({9, 1}));
    EXPECT_TRUE(near({11, -1}));

    // A piece of no length must not put a NaN into the outline.
    loop = Sketch::thickenPath({profileLine(0, 0, 10, 0), profileLine(10, 0, 10, 0), profileLine(10, 0, 10, 10)}, 2);
    ASSERT_TRUE(loop);
    for (const auto& seg : *loop) EXPECT_TRUE(std::isfinite(seg.x1) && std::isfinite(seg.y1));
    EXPECT_TRUE(near({9, 1}));
}

TEST(SketchRegions, OuterLoopsWithTheirHoles) {
    Sketch sketch(1, SketchPlane{});
    drawRectangle(sketch, 0, 0, 40, 20);
    sketch.addCircle(sketch.addPoint(10, 10), 3);
    sketch.addCircle(sketch.addPoint(30, 10), 3);
    auto regions = sketch.regions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].loopIndices, (std::vector<std::size_t>{2, 0, 1}));
    EXPECT_FALSE(regions[0].contains({10, 10}));
    EXPECT_TRUE(regions[0].contains({20, 10}));

    Sketch nested(2, SketchPlane{});
    drawRectangle(nested, 0, 0, 30, 30);
    drawRectangle(nested, 5, 5, 25, 25);
    drawRectangle(nested, 10, 10, 20, 20);
    regions = nested.regions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].loopIndices, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(regions[1].loopIndices, (std::vector<std::size_t>{2}));

    Sketch open(3, SketchPlane{});
    open.addLine(open.addPoint(0, 0), open.addPoint(1, 1));
    EXPECT_TRUE(open.regions().empty());
}

TEST(SketchDelete, SidesPointsAndTheirRules) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({0, 0}, {10, 5});  // points 1-4, lines 5-8, rules 9-12
    sketch.deleteSelection({SketchSelection::line(5)});
    EXPECT_EQ(idsOf(sketch.lines.get()), (std::vector<std::int64_t>{6, 7, 8}));
    EXPECT_EQ(idsOf(sketch.constraints.get()), (std::vector<std::int64_t>{10, 11, 12}));
    EXPECT_EQ(sketch.points->size(), 4u);  // the neighbours still use both ends

    // The shared corner goes with both its lines, then their loose far ends.
    sketch.deleteSelection({SketchSelection::point(3)});
    EXPECT_EQ(idsOf(sketch.lines.get()), (std::vector<std::int64_t>{8}));
    EXPECT_EQ(idsOf(sketch.points.get()), (std::vector<std::int64_t>{1, 4}));
    EXPECT_EQ(idsOf(sketch.constraints.get()), (std::vector<std::int64_t>{12}));
    EXPECT_EQ(sketch.nextId.get(), 13);
    EXPECT_EQ(sketch.addPoint(0, 0), 13);
}

TEST(SketchDelete, CleanUpPasses) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(5, 0), hole = sketch.addPoint(9, 9),
               other = sketch.addPoint(7, 7);
    const auto lineId = sketch.addLine(a, b);
    addRule(sketch, MKConstraintKind::coincident, 0, b, hole);
    const auto fixHole = addRule(sketch, MKConstraintKind::fixed, 0, hole);
    const auto centre = sketch.addPoint(20, 20);
    const auto circleId = sketch.addCircle(centre, 2);
    const auto diameter = addRule(sketch, MKConstraintKind::diameter, 0, -1, -1, circleId);
    addRule(sketch, MKConstraintKind::sharedMidpoint, 0, hole, other, -1, -1, false, static_cast<std::int32_t>(a),
            static_cast<std::int32_t>(b));
    // `other` is only read as a point by shared midpoints; elsewhere it is a marker.
    const auto marked =
        addRule(sketch, MKConstraintKind::distance, 0, hole, other, -1, -1, false, static_cast<std::int32_t>(a));
    EXPECT_FALSE(sketch.isPointUnreferenced(hole));  // a rule names it
    const auto stray = sketch.addPoint(3, 3);
    EXPECT_TRUE(sketch.isPointUnreferenced(stray));

    // A lone line goes with both ends; free points and their rules stay.
    sketch.deleteSelection({SketchSelection::line(lineId), SketchSelection::point(a)});
    EXPECT_EQ(idsOf(sketch.points.get()), (std::vector<std::int64_t>{hole, other, centre, stray}));
    EXPECT_EQ(idsOf(sketch.constraints.get()), (std::vector<std::int64_t>{fixHole, diameter, marked}));

    sketch.deleteSelection({SketchSelection::point(centre)});
    EXPECT_TRUE(sketch.circles->empty());
    EXPECT_EQ(idsOf(sketch.constraints.get()), (std::vector<std::int64_t>{fixHole, marked}));

    // The same selection gives the same result whichever member comes first.
    auto build = [] {
        auto s = std::make_unique<Sketch>(1, SketchPlane{});
        s->addRectangle({0, 0}, {4, 4});
        return s;
    };
    auto first = build(), second = build();
    first->deleteSelection({SketchSelection::line(5), SketchSelection::point(1)});
    second->deleteSelection({SketchSelection::point(1), SketchSelection::line(5)});
    EXPECT_EQ(first->points.get(), second->points.get());
    EXPECT_EQ(first->lines.get(), second->lines.get());
    EXPECT_EQ(first->constraints.get(), second->constraints.get());
}

TEST(SketchDelete, SplinesShrinkAndClearKeepsTheCounter) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(1, 1), c = sketch.addPoint(2, 0),
               d = sketch.addPoint(3, 1);
    const auto spline = sketch.addSpline({a, b, c, d}, false);
    sketch.deleteSelection({SketchSelection::point(b)});
    EXPECT_EQ(sketch.spline(*spline)->points, (std::vector<std::int64_t>{a, c, d}));
    const auto e = sketch.addPoint(9, 9), f = sketch.addPoint(8, 8);
    sketch.addSpline({e, f}, false);
    sketch.deleteSelection({SketchSelection::point(e)});
    EXPECT_EQ(sketch.splines->size(), 1u);
    EXPECT_FALSE(sketch.point(f));

    sketch.solve();
    const auto next = sketch.nextId.get();
    sketch.clear();
    EXPECT_TRUE(sketch.points->empty() && sketch.splines->empty() && sketch.constraints->empty());
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 0);
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.nextId.get(), next);
}
