// The solver against its dense reference: the same sketches, the same outcome,
// failed constraints and degrees of freedom, positions equal up to rounding.
#include "kernel/solver/SolveSystem.h"
#include "kernel/solver/tests/DenseSolveReference.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace morvo;

namespace {

using Kind = MKConstraintKind;

MKSolveConstraint constraint(std::int32_t id, Kind kind, double value = 0, std::int32_t pointA = -1,
                             std::int32_t pointB = -1, std::int32_t entityA = -1, std::int32_t entityB = -1,
                             std::int32_t other = 0, std::int32_t other2 = 0) {
    return {id, static_cast<std::int32_t>(kind), value, pointA, pointB, entityA, entityB, other, other2};
}

struct Sketch {
    std::vector<MKSolvePoint> points;
    std::vector<MKSolveLine> lines;
    std::vector<MKSolveArc> arcs;
    std::vector<MKSolveCircle> circles;
    std::vector<MKSolveEllipse> ellipses;
    std::vector<MKSolveConstraint> constraints;
    std::int32_t dragged = 0;
};

// A closed rectangle of four separate segments whose first corner is fixed
// (or, with fixCorner false, free). Ids start at `base` and use 40 of them.
void addRectangle(Sketch& s, std::int32_t base, double u, double v, double w, double h, bool fixCorner,
                  double skew = 0.4) {
    const double cu[4] = {u, u + w, u + w, u}, cv[4] = {v, v, v + h, v + h};
    std::int32_t id = base;
    std::int32_t start[4], end[4], line[4];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        start[i] = id++;
        s.points.push_back({start[i], cu[i] + skew * (i + 1), cv[i] - skew * i});
        end[i] = id++;
        s.points.push_back({end[i], cu[j] - skew, cv[j] + skew * 0.5 * i});
        line[i] = id++;
        s.lines.push_back({line[i], start[i], end[i]});
    }
    for (int i = 0; i < 4; ++i)
        s.constraints.push_back(constraint(id++, Kind::coincident, 0, end[i], start[(i + 1) % 4]));
    s.constraints.push_back(constraint(id++, Kind::horizontal, 0, -1, -1, line[0]));
    s.constraints.push_back(constraint(id++, Kind::horizontal, 0, -1, -1, line[2]));
    s.constraints.push_back(constraint(id++, Kind::vertical, 0, -1, -1, line[1]));
    s.constraints.push_back(constraint(id++, Kind::vertical, 0, -1, -1, line[3]));
    s.constraints.push_back(constraint(id++, Kind::distance, w, start[0], end[0]));
    s.constraints.push_back(constraint(id++, Kind::distance, h, start[1], end[1]));
    if (fixCorner) s.constraints.push_back(constraint(id++, Kind::fixed, 0, start[0]));
}

// Rectangles side by side, each corner on the previous one's, jittered.
Sketch rectangleChain(int count) {
    Sketch s;
    std::mt19937 random(7);
    s.points.push_back({1, 0, 0});
    s.constraints.push_back(constraint(2, Kind::fixed, 0, 1));
    std::int32_t previous = 1;
    for (int k = 0; k < count; ++k) {
        const std::int32_t base = 100 + 50 * k;
        addRectangle(s, base, 10.0 * k, 0, 10, 5 + k % 3, false, 0);
        for (std::size_t i = s.points.size() - 8; i < s.points.size(); ++i) {
            s.points[i].u += 4.0 * random() / std::mt19937::max() - 2;
            s.points[i].v += 4.0 * random() / std::mt19937::max() - 2;
        }
        s.constraints.push_back(constraint(base + 45, Kind::coincident, 0, base, previous));
        previous = base + 1;
    }
    return s;
}

struct Case {
    const char* name;
    std::function<Sketch()> build;
};

const Case kCases[] = {
    {"empty", [] { return Sketch{}; }},
    {"free points and radii",
     [] {
         Sketch s;
         s.points = {{1, 1, 2}, {2, 3, 4}};
         s.circles = {{3, 1, 5}, {4, 99, 2}};
         s.ellipses = {{5, 2, 6, 3, 0.5}};
         return s;
     }},
    {"under-constrained triangle",
     [] {
         Sketch s;
         s.points = {{1, 0, 0}, {2, 10, 1}, {3, 4, 7}, {4, 9.5, 0.7}, {5, 4.2, 6.6}, {6, 0.1, -0.2}};
         s.lines = {{10, 1, 2}, {11, 4, 3}, {12, 5, 6}};
         s.constraints = {constraint(20, Kind::coincident, 0, 2, 4), constraint(21, Kind::coincident, 0, 3, 5),
                          constraint(22, Kind::coincident, 0, 6, 1), constraint(23, Kind::horizontal, 0, -1, -1, 10),
                          constraint(24, Kind::distance, 12, 1, 2)};
         return s;
     }},
    {"fully constrained rectangle",
     [] {
         Sketch s;
         addRectangle(s, 1, 0, 0, 20, 8, true);
         return s;
     }},
    {"rectangle dragged by a corner",
     [] {
         Sketch s;
         addRectangle(s, 1, 0, 0, 20, 8, false);
         s.constraints.pop_back();  // the height: the corner may move up and down
         s.points[4].u += 3;        // the pointer pulls the third corner
         s.points[4].v += 5;
         s.dragged = s.points[4].pointId;
         return s;
     }},
    {"drag the constraints cannot follow",
     [] {
         Sketch s;
         s.points = {{1, 0, 0}, {2, 30, 0}, {3, 5, 5}};
         s.constraints = {constraint(4, Kind::fixed, 0, 1), constraint(5, Kind::distance, 10, 1, 2),
                          constraint(6, Kind::distance, 7, 2, 3)};
         s.dragged = 2;
         return s;
     }},
    {"over-constrained: conflicting distances and a redundant one",
     [] {
         Sketch s;
         s.points = {{1, 0, 0}, {2, 12, 0}, {3, 3, 9}};
         s.lines = {{4, 1, 2}};
         s.constraints = {constraint(7, Kind::distance, 10, 1, 2),       constraint(3, Kind::distance, 20, 1, 2),
                          constraint(8, Kind::horizontal, 0, -1, -1, 4), constraint(9, Kind::fixed, 0, 1),
                          constraint(10, Kind::distance, 5, 1, 3),       constraint(11, Kind::distance, 5, 3, 1)};
         return s;
     }},
    {"failing constraints: invalid references and an unreachable circle",
     [] {
         Sketch s;
         s.points = {{1, 0, 0}, {2, 7, 1}, {3, 40, 0}, {4, 2, 2}};
         s.lines = {{5, 1, 2}, {6, 1, 42}};
         s.circles = {{8, 4, 1}};
         s.constraints = {constraint(10, Kind::distance, 5, 1, 99),
                          constraint(11, Kind::horizontal, 0, -1, -1, 5),
                          constraint(12, Kind::vertical, 0, -1, -1, 6),
                          constraint(13, Kind::parallel, 0, -1, -1, 5, 77),
                          constraint(14, Kind::fixed, 0, 1),
                          constraint(15, Kind::fixed, 0, 3),
                          constraint(16, Kind::fixed, 0, 4),
                          constraint(17, Kind::pointOnCircle, 0, 3, -1, 8),
                          constraint(18, Kind::diameter, 4, -1, -1, 8),
                          constraint(19, Kind::sharedMidpoint, 0, 1, 2, -1, -1, 3, 55)};
         return s;
     }},
    {"every kind together",
     [] {
         Sketch s;
         s.points = {{1, 0, 0},   {2, 11, 0.5}, {3, 10.5, 6}, {4, 0.3, 5}, {5, 5, -4},  {6, 5.5, 2.5}, {7, 20, 0},
                     {8, 24, 1},  {9, 1, 1},    {10, 3, 2},   {40, 30, 0}, {41, 34, 1}, {42, 30, 4.5}, {43, 50, 0},
                     {44, 56, 1}, {45, 48, 9},  {46, 60, 3},  {47, 61, 9}, {48, 65, 2}, {49, 66, 8}};
         s.lines = {{11, 1, 2}, {12, 2, 3}, {13, 3, 4}, {14, 4, 1}, {50, 43, 44}, {51, 43, 45}, {52, 46, 47}};
         s.circles = {{15, 5, 3}, {53, 48, 2}};
         s.ellipses = {{16, 7, 4, 2, 0.3}};
         s.arcs = {{17, 40, 41, 42}};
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
             constraint(34, Kind::ellipseMinorRadius, 1.5, -1, -1, 16),
             constraint(35, Kind::fixed, 0, 40),
             constraint(36, Kind::diameter, 9, -1, -1, 17),
             constraint(37, Kind::angle, 35, -1, -1, 50, 51),
             constraint(38, Kind::perpendicular, 0, -1, -1, 50, 52),
             constraint(39, Kind::parallel, 0, -1, -1, 11, 50),
             constraint(54, Kind::circleTangent, 0, -1, -1, 53, 15, 0),
             constraint(55, Kind::equalRadius, 0, -1, -1, 53, 15),
             constraint(56, Kind::pointOnCircle, 0, 49, -1, 53),
             constraint(57, Kind::splineTangent, 0, 47, -1, 50),
             constraint(58, Kind::pointOnLine, 0, 45, -1, 52),
             constraint(59, Kind::sharedMidpoint, 0, 46, 47, 43, 44),
             constraint(60, Kind::circleTangent, 0, -1, -1, 17, 53, 1),
             constraint(61, Kind::lineTangent, 0, -1, -1, 17, 52),
             constraint(62, static_cast<Kind>(99), 3, 1, 2),  // an unknown kind adds nothing
         };
         return s;
     }},
    {"separate pieces solve side by side",
     [] {
         Sketch s;
         addRectangle(s, 100, 0, 0, 10, 4, true);
         addRectangle(s, 200, 30, 0, 6, 6, false);
         addRectangle(s, 300, 60, 10, 3, 9, true, -0.3);
         s.points.push_back({400, 80, 80});
         s.circles = {{401, 400, 3}};
         s.constraints.push_back(constraint(402, Kind::diameter, 10, -1, -1, 401));
         s.dragged = 200;
         return s;
     }},
    {"a line that collapses drops its rows",
     [] {
         Sketch s;
         s.points = {{1, 0, 0}, {2, 0, 0}, {3, 5, 5}, {4, 9, 1}};
         s.lines = {{5, 1, 2}, {6, 3, 4}};
         s.constraints = {constraint(7, Kind::perpendicular, 0, -1, -1, 5, 6), constraint(8, Kind::fixed, 0, 1),
                          constraint(9, Kind::pointOnLine, 0, 3, -1, 5), constraint(10, Kind::distance, 6, 3, 4)};
         return s;
     }},
    {"repeated identifiers keep the later record",
     [] {
         Sketch s;
         s.points = {{1, 0, 0}, {2, 5, 1}, {2, 6, 2}, {3, 1, 7}};
         s.lines = {{4, 1, 2}, {4, 1, 3}};
         s.constraints = {constraint(5, Kind::horizontal, 0, -1, -1, 4), constraint(5, Kind::fixed, 0, 1),
                          constraint(6, Kind::distance, 4, 1, 2), constraint(6, Kind::fixed, 0, 1)};
         return s;
     }},
    {"chain of twelve rectangles", [] { return rectangleChain(12); }},
    {"chain of twelve rectangles dragged loose",
     [] {
         Sketch s = rectangleChain(12);
         s.constraints.erase(s.constraints.begin());  // the origin is free: the chain may slide
         s.points[20].u += 6;
         s.points[20].v -= 3;
         s.dragged = s.points[20].pointId;
         return s;
     }},
    {"chain of twelve rectangles with a width it cannot have",
     [] {
         Sketch s = rectangleChain(12);
         s.constraints.push_back(constraint(9000, Kind::distance, 100, 1, s.points.back().pointId));
         return s;
     }},
};

class SolveEquivalence : public ::testing::TestWithParam<Case> {};

TEST_P(SolveEquivalence, SparseSolveMatchesTheDenseReference) {
    const Sketch s = GetParam().build();
    const SolveResult dense =
        denseSolveReference(s.points, s.lines, s.arcs, s.circles, s.ellipses, s.constraints, s.dragged);
    const SolveResult sparse = solveSystem(s.points, s.lines, s.arcs, s.circles, s.ellipses, s.constraints, s.dragged);

    EXPECT_EQ(sparse.converged, dense.converged);
    EXPECT_EQ(sparse.failedConstraintIds, dense.failedConstraintIds);
    EXPECT_EQ(sparse.degreesOfFreedom, dense.degreesOfFreedom);
    ASSERT_EQ(sparse.points.size(), dense.points.size());
    for (std::size_t i = 0; i < dense.points.size(); ++i) {
        EXPECT_EQ(sparse.points[i].pointId, dense.points[i].pointId);
        EXPECT_NEAR(sparse.points[i].u, dense.points[i].u, 1e-9) << "point " << dense.points[i].pointId;
        EXPECT_NEAR(sparse.points[i].v, dense.points[i].v, 1e-9) << "point " << dense.points[i].pointId;
    }
    ASSERT_EQ(sparse.circles.size(), dense.circles.size());
    for (std::size_t i = 0; i < dense.circles.size(); ++i)
        EXPECT_NEAR(sparse.circles[i].radius, dense.circles[i].radius, 1e-9) << "circle " << dense.circles[i].circleId;
    ASSERT_EQ(sparse.ellipses.size(), dense.ellipses.size());
    for (std::size_t i = 0; i < dense.ellipses.size(); ++i) {
        EXPECT_NEAR(sparse.ellipses[i].majorRadius, dense.ellipses[i].majorRadius, 1e-9);
        EXPECT_NEAR(sparse.ellipses[i].minorRadius, dense.ellipses[i].minorRadius, 1e-9);
        EXPECT_EQ(sparse.ellipses[i].rotation, dense.ellipses[i].rotation);
    }
}

INSTANTIATE_TEST_SUITE_P(Sketches, SolveEquivalence, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace

// 400 rectangles, 4,401 constraints and 6,400 variables: whole matrices of
// this size took about a gigabyte; solved block-wise and sparse it is small.
TEST(SolveAtScale, LongRectangleChainSolvesAndLandsWhereItsDimensionsSay) {
    const Sketch s = rectangleChain(400);
    ASSERT_EQ(s.constraints.size(), 4401u);
    const SolveResult r = solveSystem(s.points, s.lines, s.arcs, s.circles, s.ellipses, s.constraints, 0);
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.degreesOfFreedom, 0);
    const MKSolvePoint& last = r.points[r.points.size() - 8 + 1];  // the last rectangle's lower right corner
    EXPECT_NEAR(last.u, 4000, 1e-6);
    EXPECT_NEAR(last.v, 0, 1e-6);
}
