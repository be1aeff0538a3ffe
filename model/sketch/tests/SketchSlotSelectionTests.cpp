#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace morvo;
using test::addRule;
using test::drawRectangle;

namespace {

using K = MKConstraintKind;
using Sel = SketchSelection;
using Ids = std::vector<std::int64_t>;
using IdSet = std::set<std::int64_t>;

std::vector<Point2D> positions(const Sketch& sketch) {
    std::vector<Point2D> all;
    for (const auto& p : sketch.points.get()) all.push_back(p.position());
    return all;
}

std::vector<Sel> lineSelections(const Ids& lineIds) {
    std::vector<Sel> group;
    for (auto id : lineIds) group.push_back(Sel::line(id));
    return group;
}

}  // namespace

TEST(SketchSlot, ObroundOutlineWithItsRules) {
    Sketch sketch(1, SketchPlane{});
    const auto slot = sketch.addSlot({0, 0}, {40, 0}, 10);
    ASSERT_TRUE(slot);
    EXPECT_EQ(positions(sketch), (std::vector<Point2D>{{0, 0}, {40, 0}, {0, 5}, {40, 5}, {40, -5}, {0, -5}}));
    const auto& pts = sketch.points.get();
    const auto line1 = *sketch.line(slot->lines[0]), line2 = *sketch.line(slot->lines[1]);
    EXPECT_EQ(std::pair(line1.start, line1.end), std::pair(pts[2].id, pts[3].id));
    EXPECT_EQ(std::pair(line2.start, line2.end), std::pair(pts[4].id, pts[5].id));
    const auto arcA = *sketch.arc(slot->arcs[0]), arcB = *sketch.arc(slot->arcs[1]);
    EXPECT_EQ((Ids{arcB.center, arcB.start, arcB.end}), (Ids{pts[1].id, pts[4].id, pts[3].id}));
    EXPECT_EQ((Ids{arcA.center, arcA.start, arcA.end}), (Ids{pts[0].id, pts[2].id, pts[5].id}));
    // Lines come before arcs in the sketch, B's arc before A's.
    EXPECT_LT(slot->lines[1], slot->arcs[1]);
    EXPECT_LT(slot->arcs[1], slot->arcs[0]);

    struct Rule {
        K kind;
        std::int64_t entityA, entityB;
        std::int32_t other;
        bool operator==(const Rule&) const = default;
    };
    std::vector<Rule> rules;
    for (const auto& c : sketch.constraints.get()) {
        rules.push_back({c.kind, c.entityA, c.entityB, c.other});
        EXPECT_EQ(std::tuple(c.value, c.pointA, c.pointB, c.other2, c.offsetStored, c.isDriven),
                  std::tuple(0.0, std::int64_t{-1}, std::int64_t{-1}, 0, std::optional<double>{}, false));
    }
    EXPECT_EQ(rules, (std::vector<Rule>{{K::lineTangent, arcB.id, line1.id, 1},
                                        {K::lineTangent, arcA.id, line1.id, 0},
                                        {K::lineTangent, arcB.id, line2.id, 0},
                                        {K::lineTangent, arcA.id, line2.id, 1},
                                        {K::equalRadius, arcA.id, arcB.id, 0},
                                        {K::horizontal, line1.id, -1, 0}}));
    // It holds its shape when solved: the closed outline extrudes as one loop.
    EXPECT_TRUE(sketch.solve());
    const auto profile = sketch.profileLoops();
    ASSERT_TRUE(std::holds_alternative<std::vector<std::vector<MKProfileSeg>>>(profile));
    EXPECT_EQ(std::get<0>(profile).size(), 1u);
}

TEST(SketchSlot, AxisRulesAndRefusals) {
    const struct {
        Point2D to;
        std::optional<K> last;
    } cases[] = {{{0, 40}, K::vertical}, {{30, 40}, std::nullopt}, {{-40, 0}, K::horizontal}};
    for (const auto& c : cases) {
        Sketch sketch(1, SketchPlane{});
        ASSERT_TRUE(sketch.addSlot({0, 0}, c.to, 10));
        const auto& rules = sketch.constraints.get();
        EXPECT_EQ(rules.size(), c.last ? 6u : 5u);
        if (c.last) {
            EXPECT_EQ(rules.back().kind, *c.last);
        }
    }
    for (const auto& [to, width] : {std::pair(Point2D{40, 0}, 0.0), std::pair(Point2D{0, 0}, 10.0),
                                    std::pair(Point2D{0, 1e-7}, 10.0), std::pair(Point2D{40, 0}, -3.0)}) {
        Sketch sketch(1, SketchPlane{});
        EXPECT_FALSE(sketch.addSlot({0, 0}, to, width));
        EXPECT_TRUE(sketch.points.get().empty());
        EXPECT_EQ(sketch.nextId.get(), 1);
    }
}

TEST(SketchPointRows, DivisionsAddFreePointsOnly) {
    Sketch sketch(1, SketchPlane{});
    const auto s = sketch.addPoint(0, 0), e = sketch.addPoint(100, 0);
    const auto line = sketch.addLine(s, e);
    const auto quarters = sketch.divideLine(line, 4);
    EXPECT_EQ(quarters, (Ids{4, 5, 6}));
    EXPECT_EQ(sketch.point(5)->position(), (Point2D{50, 0}));
    EXPECT_TRUE(sketch.divideLine(line, 1).empty());
    EXPECT_TRUE(sketch.divideLine(999, 4).empty());
    EXPECT_EQ(sketch.line(line), (SketchLine{line, s, e, false}));
    EXPECT_TRUE(sketch.constraints.get().empty());

    const struct {
        double spacing;
        std::vector<double> at;
    } rows[] = {{30, {30, 60, 90}}, {25, {25, 50, 75}}, {100, {}}, {150, {}}, {0, {}}};
    for (const auto& row : rows) {
        const auto before = sketch.nextId.get();
        const auto added = sketch.divideLineEvery(line, row.spacing);
        ASSERT_EQ(added.size(), row.at.size()) << row.spacing;
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i], before + static_cast<std::int64_t>(i));
            EXPECT_NEAR(sketch.point(added[i])->x, row.at[i], 1e-9);
        }
    }
    // The next identifier follows on without a gap.
    const auto next = sketch.nextId.get();
    EXPECT_EQ(addRule(sketch, K::fixed, 0, s), next);
}

TEST(SketchSelectionQueries, NearestPointAndPointIds) {
    Sketch sketch(1, SketchPlane{});
    const auto far = sketch.addPoint(3, 0), near = sketch.addPoint(0, 2), twin = sketch.addPoint(0, -2);
    EXPECT_EQ(sketch.nearestPointId({0, 0}, 5), near);  // the earlier of two at equal distance
    EXPECT_EQ(sketch.nearestPointId({3, 3}, 3), far);   // exactly at the radius counts
    EXPECT_EQ(sketch.nearestPointId({3, 0}, 0), far);
    EXPECT_FALSE(sketch.nearestPointId({3, 0.001}, 0));
    EXPECT_FALSE(Sketch(2, SketchPlane{}).nearestPointId({0, 0}, 100));

    const auto line = sketch.addLine(far, near);
    const auto centre = sketch.addPoint(9, 9);
    const auto round = sketch.addCircle(centre, 1);
    const auto arcId = sketch.addArc(centre, far, twin);
    const auto spline = *sketch.addSpline({far, near, twin}, false);
    EXPECT_EQ(sketch.pointIds(std::unordered_set<Sel>{Sel::line(line), Sel::point(far)}), (IdSet{far, near}));
    EXPECT_EQ(sketch.pointIds(std::unordered_set<Sel>{Sel::circle(round), Sel::point(777), Sel::line(888)}),
              (IdSet{centre, 777}));
    EXPECT_EQ(sketch.pointIds(std::unordered_set<Sel>{Sel::arc(arcId)}), (IdSet{centre, far, twin}));
    EXPECT_EQ(sketch.pointIds(std::unordered_set<Sel>{Sel::spline(spline)}), (IdSet{far, near, twin}));
}

TEST(SketchSelectionQueries, AddedAfterTakesCurvesAndLoosePoints) {
    Sketch sketch(1, SketchPlane{});
    sketch.addPoint(50, 50);
    sketch.nextId.set(10);
    sketch.addRectangle({0, 0}, {20, 10});
    EXPECT_EQ(sketch.selectionAddedAfter(9),
              (std::unordered_set<Sel>{Sel::line(14), Sel::line(15), Sel::line(16), Sel::line(17)}));
    const auto loose = sketch.addPoint(5, 5);
    const auto round = sketch.addCircle(sketch.addPoint(1, 1), 1);
    EXPECT_EQ(sketch.selectionAddedAfter(21), (std::unordered_set<Sel>{Sel::point(loose), Sel::circle(round)}));
    EXPECT_TRUE(sketch.selectionAddedAfter(sketch.nextId.get()).empty());
}

TEST(SketchSelectionQueries, ConnectedGroups) {
    Sketch sketch(1, SketchPlane{});
    const auto first = drawRectangle(sketch, 0, 0, 20, 10);
    const auto second = drawRectangle(sketch, 50, 0, 60, 10);
    const auto round = sketch.addCircle(sketch.addPoint(100, 0), 5);
    std::unordered_set<Sel> all{Sel::circle(round), Sel::point(1)};
    for (auto id : first) all.insert(Sel::line(id));
    for (auto id : second) all.insert(Sel::line(id));
    const auto groups = sketch.connectedGroups(all);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::vector<Sel>{Sel::circle(round)}));
    auto idsOf = [](const std::vector<Sel>& group) {
        Ids ids;
        for (const auto& s : group) ids.push_back(s.id);
        return ids;
    };
    // The newest line of a chain leads it; the rest follow as they merged.
    EXPECT_EQ(idsOf(groups[1]), (Ids{first[3], first[2], first[1], first[0]}));
    EXPECT_EQ(idsOf(groups[2]), (Ids{second[3], second[2], second[1], second[0]}));

    // Two lines that do not touch, joined by a third drawn last, are one group.
    Sketch joined(2, SketchPlane{});
    const auto a = joined.addPoint(0, 0), b = joined.addPoint(10, 0), c = joined.addPoint(20, 0),
               d = joined.addPoint(30, 0);
    const auto left = joined.addLine(a, b), right = joined.addLine(c, d), bridge = joined.addLine(b, c);
    const auto one = joined.connectedGroups({Sel::line(left), Sel::line(right), Sel::line(bridge), Sel::line(99)});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(idsOf(one[0]), (Ids{bridge, left, right}));
}

TEST(SketchSelectionQueries, CentrePairsAndBoxAreas) {
    Sketch sketch(1, SketchPlane{});
    const auto rectangle = drawRectangle(sketch, 0, 0, 20, 10);
    const auto corners = sketch.points.get();
    EXPECT_EQ(sketch.centrePair(lineSelections(rectangle)), std::pair(corners[0].id, corners[2].id));
    EXPECT_DOUBLE_EQ(sketch.selectionBoxArea(lineSelections(rectangle)), 200);
    // Reversed and shuffled sides still find opposite corners.
    const auto pair = sketch.centrePair(lineSelections({rectangle[2], rectangle[0], rectangle[3], rectangle[1]}));
    ASSERT_TRUE(pair);
    EXPECT_EQ(std::minmax(pair->first, pair->second), std::minmax(corners[0].id, corners[2].id));

    const auto p = sketch.addPoint(50, 0), q = sketch.addPoint(60, 0), r = sketch.addPoint(55, 8);
    const Ids triangle{sketch.addLine(p, q), sketch.addLine(q, r), sketch.addLine(r, p)};
    EXPECT_FALSE(sketch.centrePair(lineSelections(triangle)));                    // odd
    EXPECT_FALSE(sketch.centrePair(lineSelections({triangle[0], triangle[1]})));  // open chain
    EXPECT_FALSE(sketch.centrePair(lineSelections({rectangle[0]})));
    EXPECT_FALSE(sketch.centrePair(lineSelections({rectangle[0], rectangle[1], rectangle[2], 999})));
    // Two separate rectangles are more than one loop.
    const auto other = drawRectangle(sketch, 100, 0, 110, 10);
    Ids both = rectangle;
    both.insert(both.end(), other.begin(), other.end());
    EXPECT_FALSE(sketch.centrePair(lineSelections(both)));

    const auto centre = sketch.addPoint(0, 0);
    const auto round = sketch.addCircle(centre, 5);
    EXPECT_EQ(sketch.centrePair({Sel::circle(round)}), std::pair(centre, centre));
    EXPECT_EQ(sketch.centrePair({Sel::line(rectangle[0]), Sel::circle(round)}), std::pair(centre, centre));
    EXPECT_FALSE(sketch.centrePair({Sel::point(centre), Sel::circle(round)}));
    EXPECT_FALSE(sketch.centrePair({Sel::arc(999), Sel::circle(round)}));
    EXPECT_DOUBLE_EQ(sketch.selectionBoxArea({Sel::circle(round)}), 100);
    EXPECT_DOUBLE_EQ(sketch.selectionBoxArea({}), 0);
    EXPECT_DOUBLE_EQ(sketch.selectionBoxArea({Sel::point(centre)}), 0);
}

TEST(SketchSelectionQueries, ArcEndsTouching) {
    Sketch sketch(1, SketchPlane{});
    const auto c = sketch.addPoint(0, 0), s = sketch.addPoint(10, 0), e = sketch.addPoint(0, 10),
               f = sketch.addPoint(-10, 20), twin = sketch.addPoint(10, 0);
    const auto arc = sketch.addArc(c, s, e);
    const auto fromEnd = sketch.addLine(e, f);
    const auto bothEnds = sketch.addLine(e, s);
    const auto sameSpotOnly = sketch.addLine(twin, f);
    EXPECT_EQ(sketch.arcEndTouchingLine(arc, fromEnd), 1);
    EXPECT_EQ(sketch.arcEndTouchingLine(arc, bothEnds), 0);  // the start is asked first
    EXPECT_FALSE(sketch.arcEndTouchingLine(arc, sameSpotOnly));
    EXPECT_FALSE(sketch.arcEndTouchingLine(arc, 999));

    const auto c2 = sketch.addPoint(0, 20);
    const auto next = sketch.addArc(c2, e, f);
    EXPECT_EQ(sketch.arcEndTouchingArc(arc, next), 1);
    EXPECT_EQ(sketch.arcEndTouchingArc(next, arc), 0);
    EXPECT_FALSE(sketch.arcEndTouchingArc(arc, fromEnd));
}
