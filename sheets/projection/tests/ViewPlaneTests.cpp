#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "sheets/projection/ProjectionCache.h"
#include "sheets/projection/ViewPlanes.h"

namespace morvo {
namespace {

void expectPlane(const MKPlane& p, MKVec3 normal, MKVec3 u) {
    EXPECT_NEAR(p.normalX, normal.x, 1e-12);
    EXPECT_NEAR(p.normalY, normal.y, 1e-12);
    EXPECT_NEAR(p.normalZ, normal.z, 1e-12);
    EXPECT_NEAR(p.uX, u.x, 1e-12);
    EXPECT_NEAR(p.uY, u.y, 1e-12);
    EXPECT_NEAR(p.uZ, u.z, 1e-12);
    EXPECT_EQ(p.originX, 0);
}

ModelView viewOf(std::int64_t id, ViewKind kind) {
    ModelView view;
    view.id = id;
    view.kind = std::move(kind);
    return view;
}

TEST(ViewPlane, NamedDirectionsFaceTheViewer) {
    auto front = ViewDirection(ViewDirection::Case::front).vectors();
    expectPlane(viewPlane(front.normal, front.up), {0, -1, 0}, {1, 0, 0});
    auto top = ViewDirection(ViewDirection::Case::top).vectors();
    expectPlane(viewPlane(top.normal, top.up), {0, 0, 1}, {1, 0, 0});
    // Up along the direction: z is swapped for y.
    expectPlane(viewPlane({0, 0, -1}, {0, 0, 1}), {0, 0, 1}, {1, 0, 0});
    // Unnormalised custom vectors.
    expectPlane(viewPlane({0, 5, 0}, {0, 0, 3}), {0, -1, 0}, {1, 0, 0});

    ASSERT_TRUE(namedViewPlane("front"));
    expectPlane(*namedViewPlane("front"), {0, -1, 0}, {1, 0, 0});
    expectPlane(*namedViewPlane("bottom"), {0, 0, -1}, {-1, 0, 0});
    ASSERT_TRUE(namedViewPlane("isometric"));
    EXPECT_NEAR(namedViewPlane("isometric")->normalZ, 0.5773502691896258, 1e-12);
    EXPECT_FALSE(namedViewPlane("Top"));
    EXPECT_FALSE(namedViewPlane("custom"));
}

TEST(ViewPlane, ViewsResolveThroughTheirParents) {
    Sheet sheet;
    sheet.views = {viewOf(1, ViewKind{ViewKind::Base{ViewDirection::Case::top}}),
                   viewOf(2, ViewKind{ViewKind::Section{1, {{0, 0}, {1, 0}}, SectionKind::full}}),
                   viewOf(3, ViewKind{ViewKind::Detail{2, {}, 2}}),
                   viewOf(4, ViewKind{ViewKind::Projected{1, ViewDirection::Case::front}}),
                   viewOf(5, ViewKind{ViewKind::Broken{9, Axis::x, 0, 1}}),
                   viewOf(6, ViewKind{ViewKind::Elevation{PlanElevation::Facing::east}}),
                   viewOf(7, ViewKind{ViewKind::Plan{1}}),
                   viewOf(8, ViewKind{ViewKind::Auxiliary{8, "Face1"}}),
                   viewOf(10, ViewKind{ViewKind::Detail{11, {}, 2}}),
                   viewOf(11, ViewKind{ViewKind::Broken{10, Axis::x, 0, 1}})};
    auto planeOf = [&](size_t index) { return resolvedDirection(sheet.views[index], sheet); };
    ASSERT_TRUE(planeOf(2));
    expectPlane(*planeOf(2), {0, 0, 1}, {1, 0, 0});
    expectPlane(*planeOf(3), {0, -1, 0}, {1, 0, 0});  // its own direction, not the parent's
    EXPECT_FALSE(planeOf(4));                         // parent 9 is on no sheet
    expectPlane(*planeOf(5), {1, 0, 0}, {0, 1, 0});   // east looks along −x
    EXPECT_FALSE(planeOf(6));
    EXPECT_FALSE(planeOf(7));  // its own parent
    EXPECT_FALSE(planeOf(8));  // a chain that loops back
}

TEST(SectionOutline, ArcsFlattenAtOnePointPerSixteenthOfAHalfTurn) {
    auto arc = [](double sweep, int ccw) {
        MKProfileSeg s;
        s.kind = MKProfileSeg::arc;
        s.x1 = 1;
        s.x2 = std::cos(sweep), s.y2 = std::sin(sweep);
        s.counterClockwise = ccw;
        return s;
    };
    EXPECT_EQ(DerivedViews::flattenLoop({arc(std::numbers::pi, 1)}, {}).size(), 16u);
    EXPECT_EQ(DerivedViews::flattenLoop({arc(std::numbers::pi / 2, 1)}, {}).size(), 8u);
    EXPECT_EQ(DerivedViews::flattenLoop({arc(0.5, 1)}, {}).size(), 4u);
    // Clockwise from angle 0 to π/2 runs the long way round: 3π/2.
    EXPECT_EQ(DerivedViews::flattenLoop({arc(std::numbers::pi / 2, 0)}, {}).size(), 24u);

    auto points = DerivedViews::flattenLoop({profileLine(0, 0, 4, 0), arc(std::numbers::pi, 1)}, {10, 20});
    ASSERT_EQ(points.size(), 17u);
    EXPECT_EQ(points[0], (Vec2{10, 20}));
    EXPECT_NEAR(points[1].x, 11, 1e-12);  // the arc starts at (1, 0), shifted
    EXPECT_NEAR(points[1].y, 20, 1e-12);
}

TEST(SectionOutline, TheDerivedShapeKeyIsLocaleFreeText) {
    MKPlane plane{0, 0, 0, 0, -1, 0, 1, 0, 0};
    EXPECT_EQ(DerivedViews::derivedShapeKey("abc", {{20, -30}, {20.5, 30}}, SectionKind::half, plane),
              "abc|sec:20.0000,-30.0000;20.5000,30.0000:half:0.000000,-1.000000,0.000000,1.000000,0.000000,0.000000");
}

struct SectionFixture : ::testing::Test {
    MKShapeRef solid = MKKernel::boxFromX(0, 0, 0, 40, 30, 10);
    ProjectionCache cache;
    ProjectedView front;
    SectionFixture() { front.plane = viewPlane({0, 1, 0}, {0, 0, 1}); }
};

TEST_F(SectionFixture, AStraightCutLooksAcrossItsLineAndOutlinesTheCutFace) {
    auto cut = DerivedViews::sectionView(solid, "k", cache, front, {{0, 5}, {10, 5}}, SectionKind::full);
    ASSERT_TRUE(cut);
    expectPlane(cut->plane, {0, 0, -1}, {1, 0, 0});
    EXPECT_NEAR(cut->geometry.lookInParent.x, 0, 1e-12);
    EXPECT_NEAR(cut->geometry.lookInParent.y, 1, 1e-12);
    EXPECT_EQ(cut->geometry.letter, "");
    // The part above z = 5 stays.
    auto projection = MKKernel::typedProjectionOf(cut->shape, front.plane.value(), 0.05);
    ASSERT_TRUE(projection);
    EXPECT_NEAR(projection->minY, 5, 1e-6);
    EXPECT_NEAR(projection->maxY, 10, 1e-6);
    // The cut face, 40 × 30, in the section plane (v is −y).
    ASSERT_EQ(cut->geometry.loops.size(), 1u);
    ASSERT_EQ(cut->geometry.loops[0].size(), 4u);
    for (const auto& p : cut->geometry.loops[0]) {
        EXPECT_TRUE(std::abs(p.x) < 1e-6 || std::abs(p.x - 40) < 1e-6) << p.x;
        EXPECT_TRUE(std::abs(p.y) < 1e-6 || std::abs(p.y + 30) < 1e-6) << p.y;
    }

    // Drawn the other way round, the other half stays.
    auto other = DerivedViews::sectionView(solid, "k", cache, front, {{10, 5}, {0, 5}}, SectionKind::full);
    ASSERT_TRUE(other);
    auto below = MKKernel::typedProjectionOf(other->shape, front.plane.value(), 0.05);
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->maxY, 5, 1e-6);
}

TEST_F(SectionFixture, CutsAreKeptPerLineKindAndParentPlane) {
    const std::vector<Vec2> line{{20, -30}, {20, 30}};
    auto a = DerivedViews::sectionView(solid, "k", cache, front, line, SectionKind::full);
    auto b = DerivedViews::sectionView(solid, "k", cache, front, line, SectionKind::full);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->shape, b->shape);
    EXPECT_EQ(cache.derivedShapes.size(), 1u);
    auto half = DerivedViews::sectionView(solid, "k", cache, front, line, SectionKind::half);
    ASSERT_TRUE(half);
    EXPECT_EQ(cache.derivedShapes.size(), 2u);
    EXPECT_EQ(half->plane, a->plane);
}

TEST_F(SectionFixture, LinesAndParentsThatCannotCutGiveNothing) {
    EXPECT_FALSE(DerivedViews::sectionView(solid, "k", cache, front, {{1, 1}}, SectionKind::full));
    EXPECT_FALSE(DerivedViews::sectionView(solid, "k", cache, front, {{1, 1}, {1 + 1e-10, 1}}, SectionKind::full));
    EXPECT_FALSE(DerivedViews::sectionView(nullptr, "k", cache, front, {{0, 0}, {1, 0}}, SectionKind::full));
    ProjectedView planeless;
    EXPECT_FALSE(DerivedViews::sectionView(solid, "k", cache, planeless, {{0, 0}, {1, 0}}, SectionKind::full));
    EXPECT_TRUE(cache.derivedShapes.empty());
}

TEST_F(SectionFixture, AStepWithARepeatedPointStillCutsStepped) {
    auto cut = DerivedViews::sectionView(solid, "k", cache, front, {{10, -5}, {10, 5}, {10, 5}, {30, 5}, {30, 20}},
                                         SectionKind::offset);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cache.derivedShapes.size(), 1u);
    for (const auto& loop : cut->geometry.loops) EXPECT_GE(loop.size(), 3u);
}

TEST_F(SectionFixture, AnAuxiliaryViewLooksStraightAtItsFace) {
    EXPECT_FALSE(DerivedViews::auxiliaryPlane(nullptr, "stock|?1", front));
    EXPECT_FALSE(DerivedViews::auxiliaryPlane(solid, "no such face", front));
    int found = 0;
    for (const auto& name : solid->faceNamesById()) {
        auto face = solid->planeForFaceNamed(name);
        ASSERT_TRUE(face) << name;
        if (std::abs(face->plane().normalZ - 1) > 1e-9) continue;
        ++found;
        // Up (0, 0, 1) of a parent without a plane lies along the face normal, so y is up.
        auto plane = DerivedViews::auxiliaryPlane(solid, name, ProjectedView{});
        ASSERT_TRUE(plane);
        expectPlane(*plane, {0, 0, 1}, {1, 0, 0});
        // Below a front parent, the parent's up (z) is swapped the same way.
        ASSERT_TRUE(DerivedViews::auxiliaryPlane(solid, name, front));
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace morvo
