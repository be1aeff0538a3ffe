#include "model/sketch/Sketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvo;

namespace {

// Counts the change notifications of one property.
struct Counter {
    int changes = 0;
    Subscription subscription;
    template <class Property>
    explicit Counter(Property& property) : subscription(property.observe([this] { ++changes; })) {}
};

}  // namespace

TEST(Sketch, NewSketchAndIdentifiers) {
    Sketch sketch(7, SketchPlane::datum(SketchPlane::Base::xz, 5));
    EXPECT_EQ(sketch.id, 7);
    EXPECT_EQ(sketch.planeRef.get(), PlaneRef::datum(SketchPlane::Base::xz, 5));
    EXPECT_EQ(sketch.nextId.get(), 1);
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 0);
    EXPECT_TRUE(sketch.failedConstraintIds->empty());
    EXPECT_FALSE(sketch.solveInvalidReason.get());

    Counter counter(sketch.nextId);
    EXPECT_EQ(sketch.allocateId(), 1);
    EXPECT_EQ(sketch.allocateId(), 2);
    const std::int64_t pointId = sketch.addPoint(0, 0);
    EXPECT_EQ(pointId, 3);
    EXPECT_EQ(counter.changes, 3);

    // A removed constraint's identifier is never handed out again.
    sketch.addRectangle({0, 0}, {1, 1});
    sketch.removeConstraint(sketch.constraints->back().id);
    EXPECT_EQ(sketch.allocateId(), 16);
}

TEST(Sketch, CounterAtItsLimitRefusesInsteadOfWrapping) {
    Sketch sketch(1, SketchPlane{});
    sketch.nextId.set(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(sketch.addPoint(1, 1), SketchError);
    EXPECT_TRUE(sketch.points->empty());
    EXPECT_EQ(sketch.nextId.get(), std::numeric_limits<std::int64_t>::max());
}

TEST(Sketch, FaceSketchIsPlainXYUntilItsFrameIsSet) {
    auto sketch = Sketch::onFace(3, "extrude1|end");
    EXPECT_EQ(sketch->planeRef.get(), PlaneRef::face("extrude1|end"));
    EXPECT_EQ(sketch->plane.get(), SketchPlane{});
    EXPECT_EQ(sketch->plane->label(), "Top (XY)");
}

TEST(Sketch, SettersStaySilentForEqualValuesAndEditsAlwaysTell) {
    Sketch sketch(1, SketchPlane{});
    sketch.addPoint(1, 2);
    Counter counter(sketch.points);
    sketch.points.set(sketch.points.get());
    EXPECT_EQ(counter.changes, 0);
    auto moved = sketch.points.get();
    moved[0].y = 2.0000001;
    sketch.points.set(moved);
    EXPECT_EQ(counter.changes, 1);

    sketch.setPoint(99, {5, 5});  // unknown: nothing, and no notification
    EXPECT_EQ(counter.changes, 1);
    sketch.setPoint(1, {3, 4});  // x, then y: two changes
    EXPECT_EQ(counter.changes, 3);
    EXPECT_EQ(sketch.point(1), (SketchPoint{1, 3, 4}));

    Counter rules(sketch.constraints);
    sketch.removeConstraint(42);  // nothing removed, observers still told
    EXPECT_EQ(rules.changes, 1);
}

TEST(Sketch, SelectionsCompareByKindAndIdentifier) {
    std::unordered_set<SketchSelection> selection{SketchSelection::point(3), SketchSelection::line(3),
                                                  SketchSelection::line(3)};
    EXPECT_EQ(selection.size(), 2u);
    EXPECT_NE(SketchSelection::point(3), SketchSelection::line(3));
    EXPECT_EQ(SketchSelection::arc(4), SketchSelection::arc(4));
}

TEST(Sketch, AddRectangleTakesIdentifiersInFixedOrder) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({10, 20}, {0, 0});
    const std::vector<SketchPoint> points{{1, 10, 20}, {2, 0, 20}, {3, 0, 0}, {4, 10, 0}};
    EXPECT_EQ(sketch.points.get(), points);
    const std::vector<SketchLine> lines{{5, 1, 2, false}, {6, 2, 3, false}, {7, 3, 4, false}, {8, 4, 1, false}};
    EXPECT_EQ(sketch.lines.get(), lines);
    using K = MKConstraintKind;
    const std::pair<K, std::int64_t> rules[] = {
        {K::horizontal, 5}, {K::horizontal, 7}, {K::vertical, 6}, {K::vertical, 8}};
    ASSERT_EQ(sketch.constraints->size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const SketchConstraint& c = sketch.constraints.get()[i];
        EXPECT_EQ(c.id, 9 + i);
        EXPECT_EQ(c.kind, rules[i].first);
        EXPECT_EQ(c.entityA, rules[i].second);
        EXPECT_EQ(c.pointA, -1);
        EXPECT_EQ(c.pointB, -1);
        EXPECT_EQ(c.entityB, -1);
        EXPECT_EQ(c.other, 0);
        EXPECT_EQ(c.value, 0);
        EXPECT_FALSE(c.offsetStored);
        EXPECT_FALSE(c.isDriven);
    }
}

TEST(Sketch, AddArcPutsTheEndOnTheStartRadius) {
    Sketch sketch(1, SketchPlane{});
    const auto c = sketch.addPoint(0, 0), s = sketch.addPoint(10, 0), e = sketch.addPoint(0, 5);
    const auto arcId = sketch.addArc(c, s, e);
    EXPECT_EQ(arcId, 4);
    EXPECT_EQ(sketch.point(e), (SketchPoint{e, 0, 10}));

    const auto onCentre = sketch.addPoint(0, 0);
    sketch.addArc(c, s, onCentre);  // nothing to scale: stays
    EXPECT_EQ(sketch.point(onCentre), (SketchPoint{onCentre, 0, 0}));
    sketch.addArc(c, s, 404);  // a missing point skips the move but still appends
    EXPECT_EQ(sketch.arcs->size(), 3u);
}

TEST(Sketch, RadiusChangesFollowTheirDimensionsAndSolve) {
    Sketch sketch(1, SketchPlane{});
    const auto centre = sketch.addPoint(0, 0);
    const auto circleId = sketch.addCircle(centre, 3);
    SketchConstraint diameter;
    diameter.id = sketch.allocateId();
    diameter.kind = MKConstraintKind::diameter;
    diameter.value = 6;
    diameter.entityA = circleId;
    sketch.constraints.edit([&](auto& all) { all.push_back(diameter); });
    sketch.setCircleRadius(circleId, 7);
    EXPECT_EQ(sketch.constraints.get()[0].value, 14);
    EXPECT_NEAR(sketch.circle(circleId)->radius, 7, 1e-9);
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 2);  // it solved

    const auto s = sketch.addPoint(2, 0), e = sketch.addPoint(0, 2);
    const auto arcId = sketch.addArc(centre, s, e);
    sketch.setArcRadius(arcId, 5);
    EXPECT_NEAR(sketch.point(s)->x, 5, 1e-9);
    EXPECT_NEAR(sketch.point(e)->y, 5, 1e-9);
}

TEST(Sketch, QueriesOverTheEntities) {
    Sketch sketch(1, SketchPlane{});
    EXPECT_FALSE(sketch.bounds());
    EXPECT_TRUE(sketch.isAllConstruction());
    const auto hole = sketch.addPoint(3, 4);
    EXPECT_EQ(sketch.bounds(), std::make_pair(Point2D{3, 4}, Point2D{3, 4}));
    sketch.addCircle(hole, 2);
    EXPECT_EQ(sketch.bounds(), std::make_pair(Point2D{1, 2}, Point2D{5, 6}));

    const auto ellipseCentre = sketch.addPoint(-1, -1);
    sketch.ellipses.edit([&](auto& all) { all.push_back({sketch.allocateId(), ellipseCentre, 4, 2, 0, false}); });
    const auto a = sketch.addPoint(8, 8), b = sketch.addPoint(9, 9);
    const auto lineId = sketch.addLine(a, b);
    const std::vector<SketchPoint> free{{ellipseCentre, -1, -1}};  // circle centres are not free, ellipse centres are
    EXPECT_EQ(sketch.standalonePoints(), free);

    EXPECT_FALSE(sketch.isAllConstruction());
    sketch.toggleConstruction({SketchSelection::point(a), SketchSelection::line(lineId), SketchSelection::circle(2),
                               SketchSelection::ellipse(4)});
    EXPECT_TRUE(sketch.line(lineId)->isConstruction);
    EXPECT_TRUE(sketch.isAllConstruction());
    EXPECT_EQ(sketch.point(a), (SketchPoint{a, 8, 8}));
}

TEST(Sketch, EllipseOutlineIsFourBezierQuarters) {
    Sketch sketch(1, SketchPlane{});
    const auto centre = sketch.addPoint(1, 1);
    sketch.ellipses.edit([&](auto& all) { all.push_back({9, centre, 4, 2, M_PI / 2, false}); });
    const auto segments = sketch.ellipseSegments(9);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_NEAR(segments[0].x1, 1, 1e-12);
    EXPECT_NEAR(segments[0].y1, 5, 1e-12);
    EXPECT_NEAR(segments[0].x2, -1, 1e-12);  // (0, b) rotated a quarter turn
    EXPECT_NEAR(segments[0].y2, 1, 1e-12);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].kind, MKProfileSeg::bezier);
        EXPECT_EQ(segments[i].counterClockwise, 1);
        const auto& next = segments[(i + 1) % 4];
        EXPECT_NEAR(segments[i].x2, next.x1, 1e-12);
        EXPECT_NEAR(segments[i].y2, next.y1, 1e-12);
    }
    EXPECT_TRUE(sketch.ellipseSegments(10).empty());
}

TEST(Sketch, GeometryKeyFollowsEveryShapingValue) {
    auto build = [] {
        auto sketch = std::make_unique<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xz, 2));
        sketch->addRectangle({0, 0}, {4, 3});
        const auto c = sketch->addPoint(1, 1);
        sketch->addCircle(c, 0.5);
        sketch->ellipses.edit([&](auto& all) { all.push_back({sketch->allocateId(), c, 3, 1, 0.2, false}); });
        sketch->splines.edit([&](auto& all) { all.push_back({sketch->allocateId(), {1, 2, 3}, false, false}); });
        sketch->invertedSeeds.set({{0.5, 0.5}});
        return sketch;
    };
    const std::string base = build()->geometryKey();
    EXPECT_EQ(build()->geometryKey(), base);

    Sketch empty(1, SketchPlane{});
    EXPECT_EQ(empty.geometryKey(), "(0.0,0.0,0.0)|(0.0,0.0,1.0)|(1.0,0.0,0.0)");

    const std::vector<std::function<void(Sketch&)>> edits = {
        [](Sketch& s) {
            s.setPoint(1, {1e-12, 0});
        },
        [](Sketch& s) { s.toggleConstruction({SketchSelection::line(5)}); },
        [](Sketch& s) { s.circles.edit([](auto& all) { all[0].isInverted = true; }); },
        [](Sketch& s) { s.ellipses.edit([](auto& all) { all[0].minorRadius = 1.5; }); },
        [](Sketch& s) { s.ellipses.edit([](auto& all) { all[0].rotation = 0.3; }); },
        [](Sketch& s) { s.splines.edit([](auto& all) {
                            all[0].points = {1, 3, 2};
                        }); },
        [](Sketch& s) { s.splines.edit([](auto& all) { all[0].isClosed = true; }); },
        [](Sketch& s) {
            s.invertedSeeds.set({{0.5, 0.6}});
        },
        [](Sketch& s) { s.plane.set(SketchPlane::datum(SketchPlane::Base::xz, 3)); },
        [](Sketch& s) {
            auto points = s.points.get();
            std::swap(points[0], points[1]);
            s.points.set(points);
        },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        auto sketch = build();
        edits[i](*sketch);
        EXPECT_NE(sketch->geometryKey(), base) << "edit " << i;
    }
}
