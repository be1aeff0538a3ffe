#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sheets/projection/DimensionAnchors.h"
#include "sheets/projection/tests/ProjectionFixtures.h"

namespace morvo {
namespace {

using namespace DimensionGrammar;

SheetDimension dimension(std::int64_t id, std::optional<std::int64_t> view, DimensionKind kind, double offset) {
    SheetDimension d;
    d.id = id;
    d.viewId = view;
    d.kind = kind;
    d.offset = offset;
    return d;
}

TEST(DimensionLadder, EachSideStepsOutFromItsInnermostOffset) {
    EXPECT_EQ(ladder({27, 12, 13.5}, std::nullopt, 8), (std::vector<double>{28, 12, 20}));
    EXPECT_EQ(ladder({-5, -20, 7}, std::nullopt, 8), (std::vector<double>{-5, -13, 7}));
    EXPECT_EQ(ladder({3, 3, -1}, 10.0, 5), (std::vector<double>{10, 15, -10}));
    auto withNan = ladder({std::nan(""), 4}, std::nullopt, 8);
    EXPECT_TRUE(std::isnan(withNan[0]));
    EXPECT_EQ(withNan[1], 4);
}

TEST(DimensionLadder, OnlyParallelDimensionsOfOneViewAndKindStackTogether) {
    auto offsets =
        stackOffsets({dimension(1, 10, DimensionKind::horizontal, 10), dimension(2, 10, DimensionKind::horizontal, 12),
                      dimension(3, 10, DimensionKind::horizontal, 27), dimension(4, 10, DimensionKind::vertical, 30),
                      dimension(5, 11, DimensionKind::horizontal, 40), dimension(6, 10, DimensionKind::aligned, 12),
                      dimension(7, std::nullopt, DimensionKind::horizontal, 12)},
                     8);
    EXPECT_EQ(offsets, (std::map<std::int64_t, double>{{1, 10}, {2, 18}, {3, 26}, {4, 30}, {5, 40}, {7, 12}}));

    auto groups = stackGroups(
        {dimension(1, 10, DimensionKind::horizontal, 0), dimension(2, std::nullopt, DimensionKind::radius, 0)});
    EXPECT_EQ(groups.count("10:horizontal"), 1u);
    EXPECT_EQ(groups.count("-1:radius"), 1u);
}

TEST(DimensionAnchor, PointsAlongEachKindOfEdge) {
    ProjectedView view;
    const auto line = lineEdge(0, 0, 10, 20);
    EXPECT_EQ(pointOnEdge(line, view, 0.5), (Vec2{5, 10}));
    EXPECT_EQ(pointOnEdge(line, view, 1.5), (Vec2{10, 20}));
    EXPECT_EQ(pointOnEdge(line, view, -0.2), (Vec2{0, 0}));
    EXPECT_EQ(pointOnEdge(line, view, std::nan("")), (Vec2{10, 20}));

    MKProjectedEdge circle;
    circle.kind = MKProjectedEdge::circle;
    circle.cx = 1, circle.r = 2, circle.a0 = 0, circle.a1 = std::numbers::pi;
    auto top = pointOnEdge(circle, view, 0.5);
    EXPECT_NEAR(top.x, 1, 1e-12);
    EXPECT_NEAR(top.y, 2, 1e-12);

    MKProjectedEdge ellipse = circle;
    ellipse.kind = MKProjectedEdge::ellipse;
    ellipse.majorX = 0, ellipse.majorY = 1, ellipse.minor = 1;  // major along y
    auto side = pointOnEdge(ellipse, view, 0.5);
    EXPECT_NEAR(side.x, 0, 1e-12);  // minor direction is −x
    EXPECT_NEAR(side.y, 0, 1e-12);

    MKProjectedEdge poly;
    poly.kind = MKProjectedEdge::polyline;
    poly.x1 = 7, poly.y1 = 8;
    poly.polylineCount = 3;
    EXPECT_EQ(pointOnEdge(poly, view, 0.5), (Vec2{7, 8}));  // no points: its start
    view.projection = drawing({poly}, {0, 0, 10, 0, 10, 30});
    EXPECT_EQ(pointOnEdge(poly, view, 0.75), (Vec2{10, 15}));  // by point index, not length
    EXPECT_EQ(pointOnEdge(poly, view, 1), (Vec2{10, 30}));
}

TEST(DimensionAnchor, ANamedEdgeIsFoundAgainAndALostOneFallsBack) {
    ProjectedView view;
    view.projection = drawing({lineEdge(0, 0, 60, 0, 4), lineEdge(60, 0, 60, 30, 5)}, {}, {{4, "bottom"}});
    view.modelMin = {0, 0};
    view.modelMax = {60, 30};

    DimAnchor anchor;
    anchor.edgeKey = "bottom";
    anchor.fraction = 1;
    anchor.pointModel = {40, 0};
    anchor.bboxFraction = {1, 0};
    EXPECT_EQ(anchorPoint(anchor, view), (Vec2{60, 0}));  // the plate grew from 40 to 60

    anchor.edgeKey = "gone";
    anchor.pointModel = {60.5, 29.5};
    EXPECT_EQ(anchorPoint(anchor, view), (Vec2{60.5, 29.5}));  // still at a drawn vertex
    anchor.pointModel = {40, 10};
    anchor.bboxFraction = {0.5, 0.5};
    EXPECT_EQ(anchorPoint(anchor, view), (Vec2{30, 15}));  // its place in the new box

    view.modelMax = view.modelMin;
    EXPECT_EQ(anchorPoint(anchor, view), (Vec2{40, 10}));
    view.modelMax = {60, 30};
    view.projection = nullptr;
    EXPECT_EQ(anchorPoint(anchor, view), (Vec2{40, 10}));
}

}  // namespace
}  // namespace morvo
