#include "model/assembly/AssemblyConstraint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"

using namespace morvo;

namespace {

using Kind = AssemblyConstraint::Kind;

const AssemblyPrimitive kPlane = AssemblyPrimitive::plane({0, 0, 0}, {0, 0, 1});
const AssemblyPrimitive kAxis = AssemblyPrimitive::axis({0, 0, 0}, {1, 0, 0});
const AssemblyPrimitive kCircle = AssemblyPrimitive::circle({0, 0, 0}, {0, 0, 1}, 2);

AssemblyConstraint make(Kind kind, double offset = 0, bool aligned = false) {
    AssemblyConstraint c;
    c.kind = kind;
    c.offset = offset;
    c.aligned = aligned;
    return c;
}

void expectRows(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "row " << i;
}

MKBytes rectangle(double x0, double y0, double x1, double y1) {
    return packRecords(std::vector<MKProfileSeg>{profileLine(x0, y0, x1, y0), profileLine(x1, y0, x1, y1),
                                                 profileLine(x1, y1, x0, y1), profileLine(x0, y1, x0, y0)});
}

// The first edge name holding both texts.
std::string edgeNamed(const MKShape& shape, const std::string& one, const std::string& other) {
    for (const auto& name : shape.edgeNamesById())
        if (name.find(one) != std::string::npos && name.find(other) != std::string::npos) return name;
    return "";
}

}  // namespace

TEST(AssemblyConstraint, KindsRefuseThePairsTheyCannotTake) {
    const AssemblyPrimitive* all[] = {&kPlane, &kAxis, &kCircle};
    const char* mate = "Mate takes two flat faces, two axes or two circular edges";
    const char* flush = "Flush takes two flat faces";
    const char* insert = "Insert takes two circular edges — a bolt's rim and a hole's";
    const char* angle = "Angle takes flat faces or axes";
    for (const auto* first : all) {
        for (const auto* second : all) {
            const bool same = first->kind == second->kind;
            const bool circle = first == &kCircle || second == &kCircle;
            using R = std::optional<std::string>;
            EXPECT_EQ(AssemblyConstraint::refusal(Kind::mate, *first, *second), same ? R() : R(mate));
            EXPECT_EQ(AssemblyConstraint::refusal(Kind::flush, *first, *second),
                      first == &kPlane && second == &kPlane ? R() : R(flush));
            EXPECT_EQ(AssemblyConstraint::refusal(Kind::insert, *first, *second),
                      first == &kCircle && second == &kCircle ? R() : R(insert));
            EXPECT_EQ(AssemblyConstraint::refusal(Kind::angle, *first, *second), circle ? R(angle) : R());
        }
    }
}

TEST(AssemblyConstraint, ResidualRows) {
    const double w = 7;
    const auto a = AssemblyPrimitive::plane({0, 0, 0}, {0, 0, 1});
    const auto b = AssemblyPrimitive::plane({5, 7, 3}, {0, 0, -1});
    expectRows(make(Kind::mate, 3).residuals(a, b, w), {0, 0, 0, 0});
    expectRows(make(Kind::flush, 3).residuals(a, b, w), {0, 0, 2 * w, 0});
    expectRows(make(Kind::mate, 1).residuals(a, b, w), {0, 0, 0, 2});

    // Axes: parallel either way and on one line; the offset is not read.
    const auto lineA = AssemblyPrimitive::axis({0, 0, 0}, {1, 0, 0});
    expectRows(make(Kind::mate, 9).residuals(lineA, AssemblyPrimitive::axis({4, 0, 0}, {-1, 0, 0}), w),
               {0, 0, 0, 0, 0, 0});
    expectRows(make(Kind::mate).residuals(lineA, AssemblyPrimitive::axis({4, 2, 3}, {0, 1, 0}), w),
               {0, 0, w, 0, 2, 3});

    // Circles on one axis: opposed normals unless aligned.
    const auto rim = AssemblyPrimitive::circle({1, 1, 1}, {0, 0, 1}, 2);
    const auto hole = AssemblyPrimitive::circle({1, 1, 1}, {0, 0, -1}, 2.2);
    expectRows(make(Kind::insert).residuals(rim, hole, w), {0, 0, 0, 0, 0, 0});
    expectRows(make(Kind::insert, 0, true).residuals(rim, hole, w), {0, 0, 2 * w, 0, 0, 0});
    expectRows(make(Kind::mate, 0, true).residuals(rim, hole, w), {0, 0, 2 * w, 0, 0, 0});
    expectRows(make(Kind::insert, 4).residuals(rim, hole, w), {0, 0, 0, 0, 0, -4});

    // Angles compare the senses too.
    expectRows(make(Kind::angle, 90).residuals(kPlane, kAxis, w), {0});
    expectRows(make(Kind::angle, 0).residuals(a, b, w), {-2 * w});
    EXPECT_EQ(make(Kind::angle, 0).residuals(kCircle, kPlane, w).size(), 1u);

    // A pair the kind refuses asks nothing.
    EXPECT_TRUE(make(Kind::insert).residuals(kCircle, kPlane, w).empty());
    EXPECT_TRUE(make(Kind::mate).residuals(kPlane, kAxis, w).empty());
    EXPECT_TRUE(make(Kind::flush).residuals(kAxis, kAxis, w).empty());
}

TEST(AssemblyConstraint, TransformedMovesPointsAndTurnsDirections) {
    const double h = std::sqrt(0.5);
    const Placement quarter({0, 0, h, h}, {10, 0, 0});
    const auto moved = AssemblyPrimitive::circle({1, 0, 0}, {1, 0, 0}, 3).transformed(quarter);
    EXPECT_EQ(moved.kind, AssemblyPrimitive::Case::circle);
    EXPECT_NEAR(moved.point.x, 10, 1e-12);
    EXPECT_NEAR(moved.point.y, 1, 1e-12);
    EXPECT_NEAR(moved.normal.x, 0, 1e-12);
    EXPECT_NEAR(moved.normal.y, 1, 1e-12);
    EXPECT_EQ(moved.radius, 3);
}

TEST(AssemblyConstraint, ReadsPrimitivesOffAComponentShape) {
    const MKShapeRef block = MKKernel::extrudeLoops({rectangle(0, 0, 20, 10)}, MKPlane{}, 5, false, "F1");
    const MKShapeRef pin = MKKernel::extrudeLoops(
        {packRecords(std::vector<MKProfileSeg>{profileArc(40, 5, 40, 5, 37, 5, true)})}, MKPlane{}, 8, false, "P1");
    ASSERT_TRUE(block);
    ASSERT_TRUE(pin);
    using Case = AssemblyPrimitive::Case;

    const auto top = AssemblyPrimitive::fromShape("F1|end", std::nullopt, *block);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->kind, Case::plane);
    EXPECT_NEAR(top->point.z, 5, 1e-9);
    EXPECT_NEAR(top->normal.z, 1, 1e-12);
    const auto bottom = AssemblyPrimitive::fromShape("F1|start", std::nullopt, *block);
    ASSERT_TRUE(bottom);
    EXPECT_NEAR(bottom->normal.z, -1, 1e-12) << "normals point out of the solid";

    // The round side of the pin is an axis through its centre.
    std::optional<AssemblyPrimitive> round;
    std::string roundName;
    for (const auto& name : pin->faceNamesById()) {
        auto primitive = AssemblyPrimitive::fromShape(name, std::nullopt, *pin);
        if (primitive && primitive->kind == Case::axis) round = primitive, roundName = name;
    }
    ASSERT_TRUE(round);
    EXPECT_NEAR(std::fabs(round->normal.z), 1, 1e-12);
    EXPECT_NEAR(round->point.x, 37, 1e-9);
    EXPECT_NEAR(round->point.y, 5, 1e-9);

    const auto rimName = edgeNamed(*pin, "P1|end", roundName);
    const auto rim = AssemblyPrimitive::fromShape(std::nullopt, rimName, *pin);
    ASSERT_TRUE(rim) << rimName;
    EXPECT_EQ(rim->kind, Case::circle);
    EXPECT_NEAR(rim->radius, 3, 1e-9);
    EXPECT_NEAR(rim->point.x, 37, 1e-9);
    EXPECT_NEAR(rim->point.z, 8, 1e-9);
    EXPECT_NEAR(std::fabs(rim->normal.z), 1, 1e-12);

    const auto straightName = edgeNamed(*block, "F1|end", "F1|");
    const auto straight = AssemblyPrimitive::fromShape(std::nullopt, straightName, *block);
    ASSERT_TRUE(straight) << straightName;
    EXPECT_EQ(straight->kind, Case::axis);
    EXPECT_NEAR(straight->point.z, 5, 1e-9);
    EXPECT_NEAR(std::fabs(straight->normal.x) + std::fabs(straight->normal.y), 1, 1e-12);

    // The face wins over the edge; an unknown face reads as nothing even
    // beside a sound edge; no name reads as nothing.
    EXPECT_EQ(AssemblyPrimitive::fromShape("P1|end", rimName, *pin)->kind, Case::plane);
    EXPECT_FALSE(AssemblyPrimitive::fromShape("F9|end", rimName, *pin));
    EXPECT_FALSE(AssemblyPrimitive::fromShape(std::nullopt, "F9|end^F9|start", *pin));
    EXPECT_FALSE(AssemblyPrimitive::fromShape(std::nullopt, std::nullopt, *pin));
}
