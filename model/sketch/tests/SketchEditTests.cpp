#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;
using test::addRule;
using test::refusal;
using EditError = Sketch::EditError;
using K = MKConstraintKind;

namespace {

// Everything an edit may touch, to prove a refused edit changed nothing.
struct Snapshot {
    std::vector<SketchPoint> points;
    std::vector<SketchLine> lines;
    std::vector<SketchArc> arcs;
    std::vector<SketchConstraint> constraints;
    std::int64_t nextId;
    explicit Snapshot(const Sketch& s)
        : points(s.points.get()),
          lines(s.lines.get()),
          arcs(s.arcs.get()),
          constraints(s.constraints.get()),
          nextId(s.nextId.get()) {}
    bool operator==(const Snapshot&) const = default;
};

std::vector<K> kindsOf(const Sketch& s) {
    std::vector<K> kinds;
    for (const auto& c : s.constraints.get()) kinds.push_back(c.kind);
    return kinds;
}

}  // namespace

TEST(SketchEdit, Sentences) {
    const std::pair<EditError, const char*> cases[] = {
        {EditError::needTwoConnectedLines, "Select two lines that meet at a corner"},
        {EditError::cornerTooTight, "Radius is too large for this corner"},
        {EditError::notFound, "Nothing to edit"},
        {EditError::noIntersection, "Those entities do not cross"},
        {EditError::notCollinear, "Those lines are not in line with each other"},
        {EditError::notEndToEnd, "Those lines double back rather than continuing"},
    };
    for (const auto& [error, sentence] : cases) {
        EXPECT_EQ(Sketch::editErrorMessage(error), sentence);
        EXPECT_STREQ(Sketch::EditFailure(error).what(), sentence);
    }
}

TEST(SketchTrim, MiddlePieceLeavesTwoLinesKeptInLine) {
    for (bool horizontal : {false, true}) {
        Sketch sketch(1, SketchPlane{});
        const auto s = sketch.addPoint(0, 0), e = sketch.addPoint(30, 0);
        const auto target = sketch.addLine(s, e);
        sketch.addLine(sketch.addPoint(10, -5), sketch.addPoint(10, 5));
        sketch.addLine(sketch.addPoint(20, -5), sketch.addPoint(20, 5));
        if (horizontal) {
            addRule(sketch, K::horizontal, 0, -1, -1, target);
        }
        const auto span = sketch.trimSpan(target, {15, 1});
        ASSERT_TRUE(span);
        EXPECT_NEAR(span->lo, 1.0 / 3, 1e-12);
        EXPECT_NEAR(span->hi, 2.0 / 3, 1e-12);
        EXPECT_NEAR(sketch.trimSpan(target, {29, 0})->lo, 2.0 / 3, 1e-12);

        sketch.trim(target, {15, 1});
        ASSERT_EQ(sketch.lines->size(), 4u);
        const SketchLine first = *sketch.line(target);
        const SketchLine second = sketch.lines->back();
        EXPECT_EQ(first.start, s);
        EXPECT_NEAR(sketch.point(first.end)->x, 10, 1e-9);
        EXPECT_NEAR(sketch.point(second.start)->x, 20, 1e-9);
        EXPECT_EQ(second.end, e);
        const std::vector<K> expected = horizontal ? std::vector<K>{K::horizontal, K::horizontal, K::pointOnLine}
                                                   : std::vector<K>{K::parallel, K::pointOnLine};
        EXPECT_EQ(kindsOf(sketch), expected);
        EXPECT_TRUE(sketch.solveSucceeded.get());
    }
}

TEST(SketchTrim, EndPiecesAndWholeLines) {
    Sketch sketch(1, SketchPlane{});
    const auto s = sketch.addPoint(0, 0), e = sketch.addPoint(30, 0);
    const auto target = sketch.addLine(s, e);
    sketch.addLine(sketch.addPoint(10, -5), sketch.addPoint(10, 5));
    sketch.trim(target, {25, 0});  // past the last crossing
    EXPECT_FALSE(sketch.point(e));
    EXPECT_NEAR(sketch.point(sketch.line(target)->end)->x, 10, 1e-9);
    // A click beyond the end of a line that has crossings takes the whole line.
    const auto span = sketch.trimSpan(target, {-5, 0});
    EXPECT_EQ(span->lo, 0);
    EXPECT_EQ(span->hi, 1);

    Sketch lone(2, SketchPlane{});
    const auto line = lone.addLine(lone.addPoint(0, 0), lone.addPoint(5, 0));
    lone.trim(line, {40, 3});
    EXPECT_TRUE(lone.lines->empty());
    EXPECT_TRUE(lone.points->empty());

    const Snapshot before(lone);
    EXPECT_EQ(refusal([&] { lone.trim(99, {0, 0}); }), EditError::notFound);
    EXPECT_EQ(Snapshot(lone), before);
}

TEST(SketchTrim, TrimmedOverlapSharesItsCrossingPoints) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({0, 0}, {20, 10});   // lines 5-8: bottom, right, top, left
    sketch.addRectangle({10, 5}, {30, 15});  // lines 17-20
    const auto pointsBefore = sketch.points->size();
    sketch.trim(6, {20, 8});                                 // right side of the first, inside the second
    sketch.trim(7, {15, 10});                                // top of the first, inside the second
    sketch.trim(17, {15, 5});                                // bottom of the second, inside the first
    sketch.trim(20, {10, 8});                                // left of the second, inside the first
    EXPECT_EQ(sketch.points->size(), pointsBefore + 2 - 2);  // two crossings added, two inner corners dropped
    EXPECT_TRUE(sketch.looseEnds().empty());
    EXPECT_EQ(sketch.profileLoopEntityIds().size(), 1u);
}

TEST(SketchCorner, FilletAndChamferARectangleCorner) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({0, 0}, {40, 20});  // corner 2 at (40, 0) joins lines 5 and 6
    const auto arcId = sketch.filletCorner(5, 6, 5);
    EXPECT_FALSE(sketch.point(2));
    const auto arc = *sketch.arc(arcId);
    const auto centre = *sketch.point(arc.center);
    EXPECT_NEAR(centre.x, 35, 1e-6);
    EXPECT_NEAR(centre.y, 5, 1e-6);
    EXPECT_NEAR(sketch.point(sketch.line(5)->end)->x, 35, 1e-6);
    EXPECT_NEAR(sketch.point(sketch.line(6)->start)->y, 5, 1e-6);
    int tangents = 0;
    for (const auto& c : sketch.constraints.get()) {
        if (c.kind != K::lineTangent) continue;
        ++tangents;
        EXPECT_EQ(c.entityA, arcId);
        EXPECT_TRUE(c.entityB == 5 || c.entityB == 6);
        const std::int64_t onLine = c.other == 0 ? arc.start : arc.end;
        const auto l = *sketch.line(c.entityB);
        EXPECT_TRUE(l.start == onLine || l.end == onLine);
    }
    EXPECT_EQ(tangents, 2);
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.profileLoopEntityIds(), (std::vector<std::vector<std::int64_t>>{{5, arcId, 6, 7, 8}}));

    const auto chamfer = sketch.chamferCorner(7, 8, 5);  // corner (0, 20)
    EXPECT_EQ(sketch.line(chamfer)->start, sketch.line(7)->end);
    EXPECT_EQ(sketch.arcs->size(), 1u);
    EXPECT_EQ(sketch.profileLoopEntityIds()[0].size(), 6u);
}

TEST(SketchCorner, RefusalsChangeNothing) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({0, 0}, {40, 20});
    const auto a = sketch.addPoint(50, 0), b = sketch.addPoint(60, 0), c = sketch.addPoint(70, 0);
    const auto straight1 = sketch.addLine(a, b), straight2 = sketch.addLine(b, c);
    const auto loose = sketch.addLine(sketch.addPoint(40, 0), sketch.addPoint(40, -9));  // touches, shares no point
    sketch.solve();
    const Snapshot before(sketch);
    struct Case {
        std::function<void()> edit;
        EditError error;
    };
    const Case cases[] = {
        {[&] { sketch.filletCorner(6, 7, 20); }, EditError::cornerTooTight},  // the 20 mm side is too short
        {[&] { sketch.filletCorner(5, 6, 0); }, EditError::needTwoConnectedLines},
        {[&] { sketch.filletCorner(5, 7, 2); }, EditError::needTwoConnectedLines},  // opposite sides
        {[&] { sketch.filletCorner(5, loose, 2); }, EditError::needTwoConnectedLines},
        {[&] { sketch.filletCorner(5, 404, 2); }, EditError::needTwoConnectedLines},
        {[&] { sketch.filletCorner(straight1, straight2, 1); }, EditError::cornerTooTight},
        {[&] { sketch.chamferCorner(straight1, straight2, 1); }, EditError::cornerTooTight},
        {[&] { sketch.chamferCorner(6, 7, 20); }, EditError::cornerTooTight},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(refusal(cases[i].edit), cases[i].error) << "case " << i;
        EXPECT_EQ(Snapshot(sketch), before) << "case " << i;
    }
}

TEST(SketchCorner, ArcTakesTheShortWayWhicheverOrder) {
    for (bool swapped : {false, true}) {
        Sketch sketch(1, SketchPlane{});
        sketch.addRectangle({0, 0}, {40, 20});
        const auto arcId = swapped ? sketch.filletCorner(6, 5, 4) : sketch.filletCorner(5, 6, 4);
        const auto arc = *sketch.arc(arcId);
        const auto c = *sketch.point(arc.center), s = *sketch.point(arc.start), e = *sketch.point(arc.end);
        double sweep = std::atan2(e.y - c.y, e.x - c.x) - std::atan2(s.y - c.y, s.x - c.x);
        while (sweep <= 0) sweep += 2 * M_PI;
        EXPECT_NEAR(sweep, M_PI / 2, 1e-6);
    }
}

TEST(SketchEdit, SplineNeighbourPointForTangency) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(5, 5), c = sketch.addPoint(10, 0);
    const auto open = *sketch.addSpline({a, b, c}, false);
    const auto closed = *sketch.addSpline({a, b, c}, true);
    const auto atStart = sketch.addLine(sketch.addPoint(-5, 0), a);
    const auto atEnd = sketch.addLine(c, sketch.addPoint(15, 0));
    const auto apart = sketch.addLine(sketch.addPoint(0, 9), sketch.addPoint(1, 9));
    EXPECT_EQ(sketch.splineNeighbourPoint(open, atStart), b);
    EXPECT_EQ(sketch.splineNeighbourPoint(open, atEnd), b);
    EXPECT_FALSE(sketch.splineNeighbourPoint(open, apart));
    EXPECT_FALSE(sketch.splineNeighbourPoint(closed, atStart));
    EXPECT_FALSE(sketch.splineNeighbourPoint(404, atStart));
}
