#include "kernel/MKKernel.h"
#include "kernel/solver/SolveSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;

namespace {

using Kind = MKConstraintKind;

MKSolveConstraint constraint(std::int32_t id, Kind kind, double value = 0, std::int32_t pointA = -1,
                             std::int32_t pointB = -1, std::int32_t entityA = -1, std::int32_t entityB = -1,
                             std::int32_t other = 0, std::int32_t other2 = 0) {
    return {id, static_cast<std::int32_t>(kind), value, pointA, pointB, entityA, entityB, other, other2};
}

// A small sketch under construction; ids are chosen by the test.
struct System {
    std::vector<MKSolvePoint> points;
    std::vector<MKSolveLine> lines;
    std::vector<MKSolveArc> arcs;
    std::vector<MKSolveCircle> circles;
    std::vector<MKSolveEllipse> ellipses;
    std::vector<MKSolveConstraint> constraints;

    SolveResult solve(std::int32_t dragged = 0) const {
        return solveSystem(points, lines, arcs, circles, ellipses, constraints, dragged);
    }
};

const MKSolvePoint& pointIn(const SolveResult& r, std::int32_t id) {
    for (const auto& p : r.points)
        if (p.pointId == id) return p;
    throw std::runtime_error("no such point");
}

double distance(const MKSolvePoint& a, const MKSolvePoint& b) { return std::hypot(b.u - a.u, b.v - a.v); }

}  // namespace

TEST(SolveSystem, WithoutConstraintsEveryValueStaysAndCountsItsFreedom) {
    System s;
    s.points = {{1, 1, 2}, {2, 3, 4}, {3, 0, 0}, {4, 9, 9}};
    s.circles = {{10, 3, 5}, {11, 99, 2}};  // the second has no known centre: no variable
    s.ellipses = {{12, 4, 6, 3, 0.5}};
    const SolveResult r = s.solve();
    EXPECT_TRUE(r.converged);
    EXPECT_TRUE(r.failedConstraintIds.empty());
    EXPECT_EQ(r.degreesOfFreedom, 2 * 4 + 1 + 2);
    ASSERT_EQ(r.points.size(), 4u);
    EXPECT_EQ(r.points[1].u, 3);
    EXPECT_EQ(r.points[1].v, 4);
    EXPECT_EQ(r.circles[0].radius, 5);
    EXPECT_EQ(r.circles[1].radius, 2);
    EXPECT_EQ(r.ellipses[0].majorRadius, 6);
    EXPECT_EQ(r.ellipses[0].rotation, 0.5);
}

TEST(SolveSystem, DegreesOfFreedomFollowTheRank) {
    System s;
    s.points = {{1, 0, 0}, {2, 10, 3}};
    s.lines = {{3, 1, 2}};
    s.constraints = {constraint(4, Kind::horizontal, 0, -1, -1, 3)};
    SolveResult r = s.solve();
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.degreesOfFreedom, 3);
    EXPECT_NEAR(pointIn(r, 1).v, pointIn(r, 2).v, 1e-9);

    s.constraints.push_back(constraint(5, Kind::fixed, 0, 1));
    r = s.solve();
    EXPECT_EQ(r.degreesOfFreedom, 1);
    EXPECT_EQ(pointIn(r, 1).u, 0);
    EXPECT_EQ(pointIn(r, 1).v, 0);
    EXPECT_NEAR(pointIn(r, 2).v, 0, 1e-9);

    // Fixing the same point twice still removes only its two variables.
    s.constraints.push_back(constraint(6, Kind::fixed, 0, 1));
    EXPECT_EQ(s.solve().degreesOfFreedom, 1);
}

TEST(SolveSystem, ConflictingDistancesAreBothReported) {
    System s;
    s.points = {{1, 0, 0}, {2, 12, 0}};
    s.constraints = {constraint(7, Kind::distance, 10, 1, 2), constraint(3, Kind::distance, 20, 1, 2)};
    const SolveResult r = s.solve();
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.failedConstraintIds, (std::vector<std::int32_t>{3, 7}));
    EXPECT_NEAR(distance(pointIn(r, 1), pointIn(r, 2)), 15, 1e-3);  // the least-squares compromise
}

TEST(SolveSystem, InvalidReferencesFailAloneAndTheRestStillSolves) {
    System s;
    s.points = {{1, 0, 0}, {2, 7, 1}};
    s.lines = {{3, 1, 2}, {8, 1, 42}};  // line 8 ends on a deleted point
    s.constraints = {constraint(4, Kind::distance, 5, 1, 99), constraint(5, Kind::horizontal, 0, -1, -1, 3),
                     constraint(6, Kind::vertical, 0, -1, -1, 8), constraint(9, Kind::parallel, 0, -1, -1, 3, 77),
                     constraint(10, Kind::fixed, 0, 1)};
    const SolveResult r = s.solve();
    EXPECT_EQ(r.failedConstraintIds, (std::vector<std::int32_t>{4, 6, 9}));
    EXPECT_FALSE(r.converged);
    EXPECT_NEAR(pointIn(r, 2).v, 0, 1e-9);
}

TEST(SolveSystem, FullyFixedSketchStillReportsUnmetConstraints) {
    System s;
    s.points = {{1, 0, 0}, {2, 3, 4}};
    s.constraints = {constraint(3, Kind::fixed, 0, 1), constraint(4, Kind::fixed, 0, 2),
                     constraint(5, Kind::distance, 5, 1, 2), constraint(6, Kind::distance, 6, 1, 2)};
    const SolveResult r = s.solve();
    EXPECT_EQ(r.degreesOfFreedom, 0);
    EXPECT_EQ(r.failedConstraintIds, (std::vector<std::int32_t>{6}));
}

TEST(SolveSystem, AngleHoldsModuloHalfTurn) {
    // Line 10 runs along +u from a fixed origin; line 11 starts at the origin too.
    struct Case {
        double value;
        double endU, endV;  // start of line 11's free end
    };
    const Case cases[] = {{90, 0.2, 5}, {90, -0.3, -5}, {30, 4, 2.5}, {30, -4, -2.5}, {150, -4, 2}};
    for (const auto& c : cases) {
        System s;
        s.points = {{1, 0, 0}, {2, 10, 0}, {3, c.endU, c.endV}};
        s.lines = {{10, 1, 2}, {11, 1, 3}};
        s.constraints = {constraint(20, Kind::fixed, 0, 1), constraint(21, Kind::fixed, 0, 2),
                         constraint(22, Kind::angle, c.value, -1, -1, 10, 11)};
        const SolveResult r = s.solve();
        ASSERT_TRUE(r.converged) << c.value << " from " << c.endU << "," << c.endV;
        const auto& end = pointIn(r, 3);
        double degrees = std::atan2(end.v, end.u) * 180 / M_PI;
        double folded = std::fmod(degrees - c.value + 360.0, 180.0);
        EXPECT_TRUE(folded < 1e-4 || folded > 180 - 1e-4) << c.value << " got " << degrees;
    }
}

TEST(SolveSystem, CircleTangencyOutsideAndInside) {
    for (int inside : {0, 1}) {
        System s;
        s.points = {{1, 0, 0}, {2, 13, 1}};
        s.circles = {{3, 1, 5}, {4, 2, 2}};
        s.constraints = {constraint(5, Kind::fixed, 0, 1), constraint(6, Kind::circleTangent, 0, -1, -1, 3, 4, inside),
                         constraint(7, Kind::diameter, 10, -1, -1, 3), constraint(8, Kind::diameter, 4, -1, -1, 4)};
        const SolveResult r = s.solve();
        ASSERT_TRUE(r.converged) << inside;
        EXPECT_NEAR(distance(pointIn(r, 1), pointIn(r, 2)), inside ? 3 : 7, 1e-6);
    }
}

TEST(SolveSystem, MixedRulesConverge) {
    // A rectangle whose bottom edge is tangent to a circle, with a point on an
    // ellipse, a midpoint and a symmetric pair: enough coupling to exercise the
    // damped steps, and every rule must end satisfied.
    System s;
    s.points = {{1, 0, 0},     {2, 11, 0.5}, {3, 10.5, 6}, {4, 0.3, 5}, {5, 5, -4},
                {6, 5.5, 2.5}, {7, 20, 0},   {8, 24, 1},   {9, 1, 1},   {10, 3, 2}};
    s.lines = {{11, 1, 2}, {12, 2, 3}, {13, 3, 4}, {14, 4, 1}};
    s.circles = {{15, 5, 3}};
    s.ellipses = {{16, 7, 4, 2, 0.3}};
    s.constraints = {
        constraint(20, Kind::fixed, 0, 1),
        constraint(21, Kind::horizontal, 0, -1, -1, 11),
        constraint(22, Kind::vertical, 0, -1, -1, 12),
        constraint(23, Kind::horizontal, 0, -1, -1, 13),
        constraint(24, Kind::vertical, 0, -1, -1, 14),
        constraint(25, Kind::distance, 10, 1, 2),
        constraint(26, Kind::equalLength, 0, -1, -1, 11, 12),
        constraint(27, Kind::lineTangent, 0, -1, -1, 15, 11),
        constraint(28, Kind::diameter, 4, -1, -1, 15),
        constraint(29, Kind::midpoint, 0, 6, -1, 13),
        constraint(30, Kind::pointOnEllipse, 0, 8, -1, 16),
        constraint(31, Kind::fixed, 0, 7),
        constraint(32, Kind::ellipseMajorRadius, 5, -1, -1, 16),
        constraint(33, Kind::symmetric, 0, 9, 10, 12),
    };
    const SolveResult r = s.solve();
    ASSERT_TRUE(r.converged);
    EXPECT_NEAR(pointIn(r, 3).u, 10, 1e-6);
    EXPECT_NEAR(pointIn(r, 3).v, 10, 1e-6);
    EXPECT_NEAR(std::fabs(pointIn(r, 5).v), 2, 1e-6);
    EXPECT_NEAR(pointIn(r, 6).u, 5, 1e-6);
    EXPECT_NEAR(r.ellipses[0].majorRadius, 5, 1e-6);
    EXPECT_NEAR(r.circles[0].radius, 2, 1e-6);
    EXPECT_NEAR(pointIn(r, 9).u + pointIn(r, 10).u, 20, 1e-6);  // mirrored across u = 10
}

TEST(SolveSystem, ArcEndIsPulledBackOntoItsCircle) {
    System s;
    s.points = {{1, 0, 0}, {2, 5, 0}, {3, 0, 8}};
    s.arcs = {{4, 1, 2, 3}};
    s.constraints = {constraint(5, Kind::fixed, 0, 1), constraint(6, Kind::fixed, 0, 2)};
    SolveResult r = s.solve();
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(distance(pointIn(r, 1), pointIn(r, 3)), 5, 1e-6);
    EXPECT_EQ(r.degreesOfFreedom, 1);  // the end slides along the circle

    // While dragged the end follows the pointer part of the way; the arc's own
    // rule is never reported as a failed constraint.
    r = s.solve(3);
    EXPECT_TRUE(r.converged);
    EXPECT_GT(distance(pointIn(r, 1), pointIn(r, 3)), 5);
    EXPECT_LT(distance(pointIn(r, 1), pointIn(r, 3)), 5.5);
}

TEST(SolveSystem, DragThatCannotBeFollowedEndsInASketchThatHolds) {
    // Point 2 hangs 10 from a fixed point; the pointer pulls it to 30.
    System s;
    s.points = {{1, 0, 0}, {2, 30, 0}};
    s.constraints = {constraint(3, Kind::fixed, 0, 1), constraint(4, Kind::distance, 10, 1, 2)};
    const SolveResult r = s.solve(2);
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(distance(pointIn(r, 1), pointIn(r, 2)), 10, 1e-6);
    EXPECT_GT(pointIn(r, 2).u, 9);  // it stays on the pointer's side
}

TEST(SolveEntry, BuffersCrossAsPackedRecords) {
    const MKSolveOutcome empty = MKKernel::solveSketchWithPoints({}, {}, {}, {}, {}, {}, 0);
    EXPECT_TRUE(empty.succeeded());
    EXPECT_EQ(empty.resultCode(), 0);
    EXPECT_EQ(empty.degreesOfFreedom(), 0);
    EXPECT_TRUE(empty.points().empty() && empty.circles().empty() && empty.ellipses().empty());
    EXPECT_TRUE(empty.failedConstraintIds().empty());

    System s;
    s.points = {{1, 0, 0}, {2, 12, 0}};
    s.constraints = {constraint(9, Kind::distance, 20, 1, 2), constraint(4, Kind::distance, 10, 1, 2)};
    MKBytes points = packRecords(s.points);
    const MKBytes constraints = packRecords(s.constraints);
    const MKSolveOutcome failed = MKKernel::solveNativeWithPoints(points, {}, {}, {}, {}, constraints, 0);
    EXPECT_EQ(failed.resultCode(), 1);
    EXPECT_FALSE(failed.succeeded());
    EXPECT_EQ(failed.failedConstraintIds(), (std::vector<std::int32_t>{4, 9}));
    EXPECT_EQ(unpackRecords<MKSolvePoint>(failed.points()).size(), 2u);  // best values are still returned

    points.push_back(0xAB);  // a trailing partial record is ignored
    const MKSolveOutcome again = MKKernel::solveNativeWithPoints(points, {}, {}, {}, {}, constraints, 0);
    EXPECT_EQ(again.points(), failed.points());
    EXPECT_EQ(again.failedConstraintIds(), failed.failedConstraintIds());
}
