#include <gtest/gtest.h>

#include <cmath>

#include "model/document/RegionGeometry.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using Dash = std::pair<float, float>;  // x of a dash's ends

std::vector<Dash> dashesAlongX(const OverlayLines& lines) {
    std::vector<Dash> dashes;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) dashes.emplace_back(lines[i][0], lines[i + 1][0]);
    return dashes;
}

TEST(DashedSegments, CutsEachPairFromItsStartAndEndsAtItsEnd) {
    struct Case {
        std::vector<MKVec3> points;
        std::vector<Dash> dashes;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, {{0, 3}, {5, 8}}},
        {{{0, 0, 0}, {4, 0, 0}}, {{0, 3}}},
        {{{0, 0, 0}, {2, 0, 0}}, {{0, 2}}},
        {{{1, 0, 0}, {1, 0, 0}}, {}},
        {{{0, 0, 0}, {4, 0, 0}, {9, 0, 0}}, {{0, 3}}},
        {{{0, 0, 0}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(dashesAlongX(dashedSegments(c.points, 3, 2)), c.dashes);
}

TEST(ToolGlyph, StandsOnTheTipWithItsRadiusAndLength) {
    struct Case {
        double diameter;
        double radius, length;
    };
    for (const Case& c : {Case{6, 3, 18}, Case{0.2, 0.25, 12}}) {
        const OverlayLines lines = toolGlyph({0, 0, 0}, c.diameter, {0, 0, 2});
        ASSERT_EQ(lines.size(), 2u * (24 + 24 + 4 + 2));
        float top = 0;
        for (const auto& p : lines) {
            top = std::max(top, p[2]);
            const float radial = std::hypot(p[0], p[1]);
            EXPECT_NEAR(radial, c.radius, 1e-5) << c.diameter;
        }
        EXPECT_NEAR(top, c.length, 1e-5);
    }
}

TEST(FitCircle, FindsAnExactCircleAndNothingOnALine) {
    std::vector<Point2D> round;
    for (int i = 0; i < 7; ++i) round.push_back({3 + 5 * std::cos(0.4 * i), -2 + 5 * std::sin(0.4 * i)});
    const auto circle = fitCircle(round);
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->centre.x, 3, 1e-9);
    EXPECT_NEAR(circle->centre.y, -2, 1e-9);
    EXPECT_NEAR(circle->radius, 5, 1e-9);

    EXPECT_FALSE(fitCircle({{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_FALSE(fitCircle({{0, 0}, {1, 1}}));
    EXPECT_FALSE(fitCircle({{4, 4}, {4, 4}, {4, 4}}));
}

TEST(RegionInteriorPoint, FallsBackToTheGridWhenTheCentroidIsOutside) {
    const std::vector<Point2D> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(regionInteriorPoint(square, {}), (Point2D{5, 5}));

    // A thin L whose vertex centroid lies in the bend's empty corner.
    const std::vector<Point2D> ell{{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}};
    const auto inL = regionInteriorPoint(ell, {});
    ASSERT_TRUE(inL);
    EXPECT_TRUE(insidePolygon(*inL, ell));

    const std::vector<Point2D> hole{{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    const auto inRing = regionInteriorPoint(square, {hole});
    ASSERT_TRUE(inRing);
    EXPECT_TRUE(insidePolygon(*inRing, square));
    EXPECT_FALSE(insidePolygon(*inRing, hole));

    EXPECT_FALSE(regionInteriorPoint({{0, 0}, {1, 1}}, {}));
}

TEST(RootOfGroup, FindsTheRootAndShortensThePath) {
    std::map<std::int64_t, std::int64_t> parents{{1, 1}, {2, 1}, {3, 2}, {4, 3}, {7, 7}};
    EXPECT_EQ(rootOfGroup(4, parents), 1);
    EXPECT_EQ(parents[4], 1);
    EXPECT_EQ(parents[3], 1);
    EXPECT_EQ(rootOfGroup(7, parents), 7);
    EXPECT_EQ(rootOfGroup(9, parents), 9);  // no entry: its own root
    EXPECT_FALSE(parents.count(9));
}

TEST(RegionGrouping, GroupsFollowCurvesAndAConstraintAcrossRegionsIsRemoved) {
    Sketch sketch(1, SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch.addRectangle({0, 0}, {10, 10});
    const auto centre = sketch.addPoint(5, 5);
    sketch.addCircle(centre, 2);
    const auto groups = connectedPointGroups(sketch);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 4u);
    EXPECT_EQ(groups[1], std::vector<std::int64_t>{centre});

    const std::vector<Point2D> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Point2D> disc{{7, 5}, {5, 7}, {3, 5}, {5, 3}};
    // Corners lie on the outline's vertices; the centre inside the hole is
    // not in the square's region.
    EXPECT_TRUE(groupLiesInRegion(groups[0], sketch, square, {disc}));
    EXPECT_FALSE(groupLiesInRegion(groups[1], sketch, square, {disc}));
    EXPECT_TRUE(groupLiesInRegion(groups[1], sketch, disc, {}));
    EXPECT_TRUE(groupLiesInRegion({}, sketch, disc, {}));
    EXPECT_FALSE(groupLiesInRegion({999}, sketch, square, {}));

    std::vector<SketchConstraint> moved;
    int removed = 0;
    SketchConstraint across;
    across.pointA = groups[0][0];
    across.pointB = centre;
    SketchConstraint inside;
    inside.entityA = 40;
    inside.pointA = centre;
    SketchConstraint elsewhere;
    elsewhere.pointA = groups[0][1];
    const std::set<std::int64_t> ids{centre, 40};
    EXPECT_TRUE(sortConstraintForRegion(across, ids, moved, removed));
    EXPECT_TRUE(sortConstraintForRegion(inside, ids, moved, removed));
    EXPECT_FALSE(sortConstraintForRegion(elsewhere, ids, moved, removed));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(moved, std::vector<SketchConstraint>{inside});

    EXPECT_EQ(regionPointIds(1, {0, 1}, groups), std::set<std::int64_t>{centre});
    EXPECT_TRUE(regionPointIds(1, {0, std::nullopt}, groups).empty());
}

}  // namespace
}  // namespace morvo
