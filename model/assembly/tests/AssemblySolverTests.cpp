#include "model/assembly/AssemblySolver.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;

namespace {

using Body = AssemblySolver::Body;
using Term = AssemblySolver::Term;
using Kind = AssemblyConstraint::Kind;
using P = AssemblyPrimitive;


// A plate (100 × 100, top face at z = 0) held in place, and a 10 mm block
// standing somewhere above it, a little turned.
std::vector<Body> plateAndBlock() {
    Body plate{1, Placement::identity(), true, {50, 50, -2.5}};
    Body block{2, Placement({0.05, 0.08, 0.1, 1}, {3, 4, 10}), false, {5, 5, 5}};
    return {plate, block};
}

Term term(std::int64_t id, Kind kind, const P& a, const P& b, double offset = 0) {
    Term t;
    t.constraint.id = id;
    t.constraint.kind = kind;
    t.constraint.offset = offset;
    t.a = a;
    t.b = b;
    t.bodyA = 0;
    t.bodyB = 1;
    return t;
}

// The block's bottom on the plate's top, then its x = 0 side flush with the
// plate's, then its y = 0 side.
Term faceToFace(double gap) {
    return term(1, Kind::mate, P::plane({0, 0, 0}, {0, 0, 1}), P::plane({0, 0, 0}, {0, 0, -1}), gap);
}
Term flushX() { return term(2, Kind::flush, P::plane({0, 0, 0}, {-1, 0, 0}), P::plane({0, 0, 0}, {-1, 0, 0})); }
Term flushY() { return term(3, Kind::flush, P::plane({0, 0, 0}, {0, -1, 0}), P::plane({0, 0, 0}, {0, -1, 0})); }

void expectNear(const MKVec3& actual, const MKVec3& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(AssemblySolver, BlockMatedOnAPlateKeepsThreeFreedoms) {
    const auto bodies = plateAndBlock();
    const auto solution = AssemblySolver::solve(bodies, {faceToFace(2)}, 140);
    EXPECT_TRUE(solution.unmet.empty());
    EXPECT_EQ(solution.placements.at(1), bodies[0].placement) << "the grounded plate never moves";
    const Placement& block = solution.placements.at(2);
    expectNear(block.transformDirection({0, 0, -1}), {0, 0, -1});
    EXPECT_NEAR(block.transformPoint({0, 0, 0}).z, 2, 1e-6) << "the gap is the offset";
    EXPECT_NEAR(block.rotation.length(), 1, 1e-12);
    EXPECT_EQ(solution.freedom.at(1), 0);
    EXPECT_EQ(solution.freedom.at(2), 3);
}

TEST(AssemblySolver, FlushSidesTakeTheRemainingFreedoms) {
    const auto bodies = plateAndBlock();
    const auto one = AssemblySolver::solve(bodies, {faceToFace(0), flushX()}, 140);
    EXPECT_TRUE(one.unmet.empty());
    EXPECT_EQ(one.freedom.at(2), 1) << "it still slides along the side";
    EXPECT_NEAR(one.placements.at(2).transformPoint({0, 0, 0}).x, 0, 1e-6);

    const auto both = AssemblySolver::solve(bodies, {faceToFace(0), flushX(), flushY()}, 140);
    EXPECT_TRUE(both.unmet.empty());
    EXPECT_EQ(both.freedom.at(2), 0);
    // In the corner, square to the plate.
    const Placement& block = both.placements.at(2);
    expectNear(block.transformPoint({0, 0, 0}), {0, 0, 0});
    expectNear(block.transformPoint({10, 10, 10}), {10, 10, 10});
}

TEST(AssemblySolver, PinInsertedIntoAHoleOnlySpins) {
    auto bodies = plateAndBlock();
    bodies[1].pivot = {0, 0, 10};
    const auto hole = P::circle({50, 50, 0}, {0, 0, 1}, 3.1);
    const auto rim = P::circle({0, 0, 0}, {0, 0, -1}, 3);
    auto insert = term(5, Kind::insert, hole, rim, -4);
    const auto solution = AssemblySolver::solve(bodies, {insert}, 140);
    EXPECT_TRUE(solution.unmet.empty());
    const Placement& pin = solution.placements.at(2);
    expectNear(pin.transformPoint({0, 0, 0}), {50, 50, -4});
    expectNear(pin.transformDirection({0, 0, -1}), {0, 0, -1});
    EXPECT_EQ(solution.freedom.at(2), 1);
}

TEST(AssemblySolver, NothingToSolve) {
    const auto bodies = plateAndBlock();
    const auto solution = AssemblySolver::solve(bodies, {}, 140);
    EXPECT_TRUE(solution.unmet.empty());
    EXPECT_EQ(solution.placements.at(2), bodies[1].placement);
    EXPECT_EQ(solution.freedom.at(1), 0);
    EXPECT_EQ(solution.freedom.at(2), 6);

    // A body no term touches stays where it is while the others are solved.
    auto three = bodies;
    three.push_back({7, Placement({0, 0, 1, 1}, {-30, 0, 0}), false, {0, 0, 0}});
    const auto solved = AssemblySolver::solve(three, {faceToFace(0)}, 140);
    EXPECT_TRUE(solved.placements.at(7).isNear(three[2].placement, 1e-12));
    EXPECT_EQ(solved.freedom.at(7), 6);
    EXPECT_EQ(solved.freedom.at(2), 3);
}

TEST(AssemblySolver, GroundedBodiesAreNeverMoved) {
    auto bodies = plateAndBlock();
    bodies[1].grounded = true;
    const auto solution = AssemblySolver::solve(bodies, {faceToFace(0)}, 140);
    EXPECT_EQ(solution.unmet, (std::set<std::int64_t>{1}));
    EXPECT_EQ(solution.placements.at(2), bodies[1].placement);
    EXPECT_EQ(solution.freedom.at(1), 0);
    EXPECT_EQ(solution.freedom.at(2), 0);
}

TEST(AssemblySolver, ContradictionIsReportedAndGoesWithItsConstraint) {
    const auto bodies = plateAndBlock();
    // The side cannot lean 45° to the plate once it is flush with the plate's side.
    auto lean = term(4, Kind::angle, P::plane({0, 0, 0}, {0, 0, 1}), P::plane({0, 0, 0}, {-1, 0, 0}), 45);
    const auto solution = AssemblySolver::solve(bodies, {faceToFace(0), flushX(), flushY(), lean}, 140);
    EXPECT_TRUE(solution.unmet.contains(4));
    const auto without = AssemblySolver::solve(bodies, {faceToFace(0), flushX(), flushY()}, 140);
    EXPECT_TRUE(without.unmet.empty());

    // An angle that already holds moves nothing.
    auto square = term(6, Kind::angle, P::plane({0, 0, 0}, {0, 0, 1}), P::plane({0, 0, 0}, {-1, 0, 0}), 90);
    std::vector<Body> solved = bodies;
    solved[1].placement = without.placements.at(2);
    const auto again = AssemblySolver::solve(solved, {faceToFace(0), flushX(), flushY(), square}, 140);
    EXPECT_TRUE(again.unmet.empty());
    EXPECT_TRUE(again.placements.at(2).isNear(solved[1].placement, 1e-7));
}

TEST(AssemblySolver, ScaleAtOrBelowOneCountsAsOne) {
    const auto bodies = plateAndBlock();
    const auto small = AssemblySolver::solve(bodies, {faceToFace(1)}, 0.2);
    const auto one = AssemblySolver::solve(bodies, {faceToFace(1)}, 1);
    EXPECT_EQ(small.placements, one.placements);
    EXPECT_EQ(small.freedom, one.freedom);
}

TEST(AssemblySolver, PreAlignTurnsAFaceThatPointsTheWrongWay) {
    // The block's bottom starts facing down onto a plate whose top faces
    // down too: a half turn about (0, 0, 1) × (1, 0, 0) = (0, 1, 0) through
    // the pivot, which stays where it was.
    Body plate{1, Placement::identity(), true, {}};
    Body block{2, Placement::identity(), false, {5, 5, 5}};
    std::vector<Body> bodies{plate, block};
    auto same = term(1, Kind::mate, P::plane({0, 0, 0}, {0, 0, -1}), P::plane({0, 0, 0}, {0, 0, -1}));
    AssemblySolver::preAlign(bodies, {same});
    const Placement& turned = bodies[1].placement;
    expectNear(turned.transformDirection({0, 0, -1}), {0, 0, 1}, 1e-12);
    expectNear(turned.transformDirection({0, 1, 0}), {0, 1, 0}, 1e-12);
    expectNear(turned.transformPoint({5, 5, 5}), {5, 5, 5}, 1e-12);

    // Less than a half turn off: the shortest arc onto the opposite normal.
    bodies[1].placement = Placement::identity();
    auto leaning = term(1, Kind::mate, P::plane({0, 0, 0}, {0, 0, 1}), P::plane({0, 0, 0}, {0, 0.6, 0.8}));
    AssemblySolver::preAlign(bodies, {leaning});
    expectNear(bodies[1].placement.transformDirection({0, 0.6, 0.8}), {0, 0, -1}, 1e-12);
    expectNear(bodies[1].placement.transformDirection({1, 0, 0}), {1, 0, 0}, 1e-12);

    // Already facing the right way: nothing turns.
    bodies[1].placement = Placement::identity();
    AssemblySolver::preAlign(bodies, {faceToFace(0)});
    EXPECT_EQ(bodies[1].placement, Placement::identity());
}

TEST(AssemblySolver, TurnBodyAndApplyStepKeepThePivot) {
    Body body{1, Placement({0.2, -0.1, 0.3, 1}, {4, 5, 6}), false, {1, 2, 3}};
    const MKVec3 pivot = body.placement.transformPoint(body.pivot);
    AssemblySolver::turnBody(body, {1, 0, 0}, {0, 0, 3});
    expectNear(body.placement.transformPoint(body.pivot), pivot, 1e-12);

    const double s = 50;
    const std::vector<double> step{0, 0, 0, 0, 0, s * std::numbers::pi / 2, 1, 2, 3};
    Body moved = body;
    AssemblySolver::applyStep(moved, step, 3, s);  // a quarter turn about z, then a shift
    expectNear(moved.placement.transformPoint(body.pivot), {pivot.x + 1, pivot.y + 2, pivot.z + 3}, 1e-12);
    const MKVec3 before = body.placement.transformDirection({1, 0, 0});
    expectNear(moved.placement.transformDirection({1, 0, 0}), {-before.y, before.x, before.z}, 1e-12);

    Body shifted = body;
    AssemblySolver::applyStep(shifted, {0, 0, 0, 1, 2, 3}, 0, s);
    EXPECT_EQ(shifted.placement.rotation, body.placement.rotation);
    expectNear(shifted.placement.translation,
               {body.placement.translation.x + 1, body.placement.translation.y + 2, body.placement.translation.z + 3},
               0);
}

TEST(AssemblySolver, LinearSolveAndRank) {
    const auto x = AssemblySolver::solveLinear({2, 1, 1, 3}, {3, 5}, 2);
    ASSERT_TRUE(x);
    EXPECT_NEAR((*x)[0], 0.8, 1e-15);
    EXPECT_NEAR((*x)[1], 1.4, 1e-15);
    EXPECT_FALSE(AssemblySolver::solveLinear({1, 0, 2, 0}, {1, 2}, 2)) << "a zero column";
    EXPECT_FALSE(AssemblySolver::solveLinear({1, 2, 2, 4}, {1, 2}, 2)) << "dependent rows";
    EXPECT_FALSE(AssemblySolver::solveLinear({1e-200, 0, 0, 1e-200}, {1e200, 1}, 2)) << "not finite";
    // Pivoting: a zero on the diagonal is no obstacle.
    const auto swapped = AssemblySolver::solveLinear({0, 1, 1, 0}, {2, 3}, 2);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(*swapped, (std::vector<double>{3, 2}));

    std::vector<double> identity(36, 0.0), zero(36, 0.0);
    for (int i = 0; i < 6; ++i) identity[i * 7] = 1;
    EXPECT_EQ(AssemblySolver::rank(identity, 6), 6);
    EXPECT_EQ(AssemblySolver::rank(zero, 6), 0);
    EXPECT_EQ(AssemblySolver::rank({}, 0), 0);
    // v·vᵀ + u·uᵀ has rank 2 however it is turned.
    const double v[3] = {1, 2, 3}, u[3] = {-2, 0.5, 1};
    std::vector<double> two(9);
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) two[p * 3 + q] = v[p] * v[q] + u[p] * u[q];
    EXPECT_EQ(AssemblySolver::rank(two, 3), 2);
}
