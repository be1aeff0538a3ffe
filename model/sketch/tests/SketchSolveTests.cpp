#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvo;
using test::addRule;

namespace {

using K = MKConstraintKind;

double valueOf(const Sketch& sketch, std::int64_t constraintId) {
    for (const auto& c : sketch.constraints.get())
        if (c.id == constraintId) return c.value;
    return std::nan("");
}

}  // namespace

TEST(SketchSolve, RectangleSolvesWithFourFreedomsAndADrivenDiagonal) {
    Sketch sketch(1, SketchPlane{});
    sketch.addRectangle({10, 20}, {0, 0});
    EXPECT_TRUE(sketch.solve());
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 4);
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.solveBadge(), (SolveBadge{"ok", "Solver state", 0}));

    const auto diagonal = addRule(sketch, K::distance, 0, 1, 3, -1, -1, true);
    EXPECT_TRUE(sketch.solve());
    EXPECT_NEAR(valueOf(sketch, diagonal), 22.3607, 1e-4);
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 4);  // a reference dimension takes no freedom
}

TEST(SketchSolve, DrivenValuesReadTheSolvedGeometry) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(3, 4);
    const auto length = addRule(sketch, K::distance, 0, a, b, -1, -1, true);
    addRule(sketch, K::fixed, 0, a);
    addRule(sketch, K::distance, 10, a, b);
    EXPECT_TRUE(sketch.solve());
    EXPECT_NEAR(valueOf(sketch, length), 10, 1e-6);  // not the 5 from before the solve

    // Angles between lines have no sign; a reversed line reads 180.
    const auto c = sketch.addPoint(0, 10), d = sketch.addPoint(10, 0);
    const auto up = sketch.addLine(a, c), across = sketch.addLine(a, d), back = sketch.addLine(d, a);
    const auto right = addRule(sketch, K::angle, 0, -1, -1, up, across, true);
    const auto reversed = addRule(sketch, K::angle, 0, -1, -1, across, back, true);
    // An arc's reference diameter follows its centre-to-start distance.
    const auto arcStart = sketch.addPoint(2, 0), arcEnd = sketch.addPoint(0, 2);
    const auto arcId = sketch.addArc(a, arcStart, arcEnd);
    const auto arcDiameter = addRule(sketch, K::diameter, 0, -1, -1, arcId, -1, true);
    EXPECT_TRUE(sketch.solve());
    EXPECT_NEAR(valueOf(sketch, right), 90, 1e-9);
    EXPECT_NEAR(valueOf(sketch, reversed), 180, 1e-9);
    EXPECT_NEAR(valueOf(sketch, arcDiameter), 4, 1e-9);

    // A line of no length has no angle: the value stays a number.
    sketch.setPoint(c, {0, 0});
    sketch.refreshDrivenValues();
    EXPECT_NEAR(valueOf(sketch, right), 90, 1e-9);
}

TEST(SketchSolve, ConflictKeepsTheGeometryButRefreshesDrivenValues) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(12, 0);
    const auto first = addRule(sketch, K::distance, 10, a, b);
    const auto second = addRule(sketch, K::distance, 20, a, b);
    const auto shown = addRule(sketch, K::distance, 99, a, b, -1, -1, true);
    EXPECT_FALSE(sketch.solve());
    EXPECT_FALSE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.failedConstraintIds.get(), (std::set<std::int64_t>{first, second}));
    EXPECT_EQ(sketch.point(b), (SketchPoint{b, 12, 0}));
    EXPECT_EQ(valueOf(sketch, shown), 12);
    EXPECT_EQ(sketch.solveBadge(), (SolveBadge{"conflict", "Constraints conflict — the last one was rejected", 2}));
}

TEST(SketchSolve, EmptySketchResetsTheState) {
    Sketch sketch(1, SketchPlane{});
    sketch.solveSucceeded.set(false);
    sketch.degreesOfFreedom.set(6);
    sketch.failedConstraintIds.set({4});
    sketch.solveInvalidReason.set("old");
    EXPECT_TRUE(sketch.solve());
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.degreesOfFreedom.get(), 0);
    EXPECT_TRUE(sketch.failedConstraintIds->empty());
    EXPECT_FALSE(sketch.solveInvalidReason.get());
}

TEST(SketchSolve, DegenerateGeometryIsNamedNotRefused) {
    struct Case {
        const char* name;
        std::function<void(Sketch&)> build;
        const char* reason;
    };
    const Case cases[] = {
        {"sound circle", [](Sketch& s) { s.addCircle(s.addPoint(0, 0), 2); }, nullptr},
        {"circle of no radius",
         [](Sketch& s) {
             const auto circleId = s.addCircle(s.addPoint(0, 0), 2);
             addRule(s, K::diameter, 0, -1, -1, circleId);
         },
         "A circle solved to no radius"},
        {"line of 1 mm",
         [](Sketch& s) {
             const auto a = s.addPoint(0, 0), b = s.addPoint(3, 0);
             s.addLine(a, b);
             addRule(s, K::distance, 1, a, b);
         },
         nullptr},
        {"line of 1e-9 mm",
         [](Sketch& s) {
             const auto a = s.addPoint(0, 0), b = s.addPoint(3, 0);
             s.addLine(a, b);
             addRule(s, K::distance, 1e-9, a, b);
         },
         "A line solved to no length"},
        {"arc of no radius",
         [](Sketch& s) {
             const auto c = s.addPoint(0, 0), a = s.addPoint(3, 0), b = s.addPoint(0, 3);
             s.addArc(c, a, b);
             addRule(s, K::coincident, 0, c, a);
         },
         "An arc solved to no radius"},
    };
    for (const auto& c : cases) {
        Sketch sketch(1, SketchPlane{});
        c.build(sketch);
        EXPECT_TRUE(sketch.solve()) << c.name;
        EXPECT_TRUE(sketch.solveSucceeded.get()) << c.name;
        if (!c.reason) {
            EXPECT_FALSE(sketch.solveInvalidReason.get()) << c.name;
            continue;
        }
        EXPECT_EQ(sketch.solveInvalidReason.get(), c.reason) << c.name;
        const SolveBadge badge = sketch.solveBadge();
        EXPECT_EQ(badge.key, "degenerate");
        EXPECT_EQ(badge.level, 1);
        EXPECT_EQ(badge.message,
                  std::string(c.reason) + " — the constraints agree, but the shape they describe has nothing in it");
    }
}

TEST(SketchSolve, NumbersThatAreNotFiniteAreNeverWrittenBack) {
    // Without rules the solver hands the input back unchanged, so a damaged
    // value reaches the check after the solve.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        Sketch sketch(1, SketchPlane{});
        const auto a = sketch.addPoint(0, 0), broken = sketch.addPoint(nan, 1);
        const auto shown = addRule(sketch, K::distance, 99, a, a, -1, -1, true);
        EXPECT_FALSE(sketch.solve());
        EXPECT_FALSE(sketch.solveSucceeded.get());
        EXPECT_EQ(sketch.solveInvalidReason.get(), "The solver returned a point that is not a number");
        EXPECT_TRUE(std::isnan(sketch.point(broken)->x));
        EXPECT_EQ(valueOf(sketch, shown), 0);  // driven values are still refreshed
        EXPECT_EQ(sketch.solveBadge().key, "conflict");
    }
    {
        Sketch sketch(1, SketchPlane{});
        sketch.addCircle(sketch.addPoint(0, 0), std::numeric_limits<double>::infinity());
        EXPECT_FALSE(sketch.solve());
        EXPECT_EQ(sketch.solveInvalidReason.get(), "The solver returned a radius that is not a number");
    }
    {
        // An ellipse radius that is not finite is skipped quietly.
        Sketch sketch(1, SketchPlane{});
        const auto a = sketch.addPoint(0, 0);
        sketch.ellipses.edit([&](auto& all) { all.push_back({sketch.allocateId(), a, 3, nan, 0, false}); });
        EXPECT_TRUE(sketch.solve());
        EXPECT_FALSE(sketch.solveInvalidReason.get());
        EXPECT_EQ(sketch.ellipses.get()[0].majorRadius, 3);
        EXPECT_TRUE(std::isnan(sketch.ellipses.get()[0].minorRadius));
    }
    {
        // With rules, a value that is not a number makes the solve fail and
        // nothing is written.
        Sketch sketch(1, SketchPlane{});
        const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(5, 0);
        sketch.addPoint(nan, 1);
        addRule(sketch, K::fixed, 0, a);
        addRule(sketch, K::distance, 8, a, b);
        EXPECT_FALSE(sketch.solve());
        EXPECT_EQ(sketch.point(b), (SketchPoint{b, 5, 0}));
    }
}

TEST(SketchSolve, IdentifiersBeyondTheSolverRangeAreRefusedWithoutStopping) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0);
    sketch.nextId.set(std::int64_t{1} << 32);
    const auto b = sketch.addPoint(5, 0);
    addRule(sketch, K::distance, 8, a, b);
    EXPECT_FALSE(sketch.solve());
    EXPECT_FALSE(sketch.solveSucceeded.get());
    EXPECT_EQ(sketch.solveInvalidReason.get(), "The sketch's identifiers are too large to solve");
    EXPECT_EQ(sketch.point(b), (SketchPoint{b, 5, 0}));
}

TEST(SketchSolve, DraggedPointFollowsThePointerWhereItCan) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 0);
    sketch.addLine(a, b);
    addRule(sketch, K::fixed, 0, a);
    addRule(sketch, K::distance, 10, a, b);
    sketch.setPoint(b, {0, 30});
    EXPECT_TRUE(sketch.solve(b));
    EXPECT_NEAR(sketch.point(b)->x, 0, 1e-6);
    EXPECT_NEAR(sketch.point(b)->y, 10, 1e-6);
}
