#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;
using test::addRule;

namespace {

using K = MKConstraintKind;
using Phrases = std::vector<std::string>;
using Ids = std::vector<std::int64_t>;

}  // namespace

TEST(SketchDiagnostics, DegeneracyPhrases) {
    Sketch sketch(1, SketchPlane{});
    EXPECT_TRUE(sketch.degeneracyWarnings().empty());

    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(0.00005, 0), c = sketch.addPoint(0.001, 0);
    sketch.addLine(a, b);    // collapsed
    sketch.addLine(a, c);    // 0.001 apart: still a line
    sketch.addLine(a, 999);  // a missing point counts for nothing
    EXPECT_EQ(sketch.degeneracyWarnings(), (Phrases{"a line has collapsed to a point"}));

    sketch.addCircle(a, 0);
    EXPECT_EQ(sketch.degeneracyWarnings(), (Phrases{"a line has collapsed to a point", "a circle has no radius"}));
    // An arc starting on its centre is worded as a circle.
    sketch.addArc(a, a, c);
    sketch.addArc(a, b, sketch.addPoint(5, 5));
    sketch.addLine(b, a);
    EXPECT_EQ(sketch.degeneracyWarnings(), (Phrases{"2 lines have collapsed to points", "3 circles have no radius"}));

    // Construction geometry is never outline, so it never warns.
    Sketch guides(2, SketchPlane{});
    const auto g = guides.addPoint(5, 5);
    const auto guideLine = guides.addLine(g, g);
    const auto guideCircle = guides.addCircle(g, 0);
    guides.toggleConstruction({SketchSelection::line(guideLine), SketchSelection::circle(guideCircle)});
    EXPECT_TRUE(guides.degeneracyWarnings().empty());
}

TEST(SketchDiagnostics, FixedPointsAreNeverProbed) {
    Sketch sketch(1, SketchPlane{});
    const auto p = sketch.addPoint(3, 4);
    ASSERT_TRUE(sketch.solve());
    EXPECT_EQ(sketch.freePointIds(), (Ids{p}));
    EXPECT_EQ(sketch.point(p)->position(), (Point2D{3, 4}));

    addRule(sketch, K::fixed, 0, p);
    EXPECT_EQ(sketch.fixedPointIds(), (std::set<std::int64_t>{p}));
    ASSERT_TRUE(sketch.solve());
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 0);
    // Fully held: no probe runs, so nothing is told at all.
    int told = 0;
    auto watch = sketch.points.observe([&] { ++told; });
    EXPECT_TRUE(sketch.freePointIds().empty());
    EXPECT_EQ(told, 0);
}

TEST(SketchDiagnostics, ProbingLeavesTheSketchAsItWas) {
    // A fixed point Q on a circle about a free centre C: nudging C makes the
    // solver change the radius, which must not outlive the question.
    Sketch sketch(1, SketchPlane{});
    const auto c = sketch.addPoint(0, 0), q = sketch.addPoint(10, 0);
    const auto round = sketch.addCircle(c, 10);
    addRule(sketch, K::fixed, 0, q);
    addRule(sketch, K::pointOnCircle, 0, q, -1, round);
    const auto a = sketch.addPoint(20, 0), b = sketch.addPoint(50, 0);
    addRule(sketch, K::fixed, 0, a);
    addRule(sketch, K::horizontal, 0, -1, -1, sketch.addLine(a, b));
    const auto length = addRule(sketch, K::distance, 0, a, b, -1, -1, true);
    ASSERT_TRUE(sketch.solve());
    ASSERT_GE(sketch.degreesOfFreedom.get(), 1);
    sketch.failedConstraintIds.set({length});  // a stand-in, to see it come back

    const auto points = sketch.points.get();
    const auto circles = sketch.circles.get();
    const auto constraints = sketch.constraints.get();
    const auto freedom = sketch.degreesOfFreedom.get();

    EXPECT_EQ(sketch.freePointIds(), (Ids{c, b}));
    EXPECT_EQ(sketch.points.get(), points);
    EXPECT_EQ(sketch.circles.get(), circles);
    EXPECT_DOUBLE_EQ(sketch.circle(round)->radius, 10);
    EXPECT_EQ(sketch.constraints.get(), constraints);  // the driven length reads 30 still
    EXPECT_EQ(sketch.degreesOfFreedom.get(), freedom);
    EXPECT_EQ(sketch.failedConstraintIds.get(), (std::set<std::int64_t>{length}));
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_FALSE(sketch.solveInvalidReason.get().has_value());
}
