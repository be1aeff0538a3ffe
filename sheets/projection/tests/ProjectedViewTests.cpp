#include <gtest/gtest.h>

#include "sheets/projection/ProjectedView.h"
#include "sheets/projection/tests/ProjectionFixtures.h"

namespace morvo {
namespace {

ProjectedView brokenAlongX() {
    ProjectedView view;
    view.broken = BrokenGeometry{Axis::x, 100, 130};
    return view;
}

TEST(ProjectedView, ABreakDrawsItsGapEightWideAndOpensBackOutsideIt) {
    const auto view = brokenAlongX();
    EXPECT_DOUBLE_EQ(view.closeBreak({140, 7}).x, 118);
    EXPECT_DOUBLE_EQ(view.closeBreak({140, 7}).y, 7);
    EXPECT_DOUBLE_EQ(view.closeBreak({115, 0}).x, 104);
    EXPECT_DOUBLE_EQ(view.closeBreak({90, 0}).x, 90);
    EXPECT_DOUBLE_EQ(view.openBreak({118, 0}).x, 140);
    EXPECT_DOUBLE_EQ(view.openBreak({104, 0}).x, 104);

    ProjectedView alongY;
    alongY.broken = BrokenGeometry{Axis::y, 100, 130};
    EXPECT_EQ(alongY.closeBreak({140, 140}), (Vec2{140, 118}));
}

TEST(ProjectedView, PageAndModelPointsMapThroughCentreScaleAndBreak) {
    ModelView model;
    model.centre = {200, 100};
    auto view = ProjectedView::bare(model, 1);
    view.scale = 2;
    view.modelMin = {0, 0};
    view.modelMax = {40, 30};
    EXPECT_EQ(view.pagePoint({20, 15}), (Vec2{200, 100}));
    EXPECT_EQ(view.pagePoint({40, 30}), (Vec2{240, 130}));
    EXPECT_EQ(view.modelPoint({240, 130}), (Vec2{40, 30}));

    view.modelOrigin = Vec2{0, 0};
    EXPECT_EQ(view.pagePoint({10, 0}), (Vec2{220, 100}));

    view.scale = 0;
    EXPECT_EQ(view.modelPoint({999, -3}), (Vec2{20, 15}));

    auto broken = brokenAlongX();
    broken.view.centre = {0, 0};
    broken.modelOrigin = Vec2{0, 0};
    EXPECT_EQ(broken.pagePoint({140, 0}), (Vec2{118, 0}));
    EXPECT_EQ(broken.modelPoint({118, 0}), (Vec2{140, 0}));
}

TEST(ProjectedView, BoxFractionsAndClips) {
    ProjectedView view;
    EXPECT_EQ(view.boxFraction({12, -4}), (Vec2{0.5, 0.5}));
    view.modelMax = {40, 0};
    EXPECT_EQ(view.boxFraction({10, 9}), (Vec2{0.25, 0.5}));

    EXPECT_TRUE(view.clipContains({1e9, 1e9}));
    view.detailClip = DetailClip{DetailClip::Circle{{10, 10}, 5}};
    EXPECT_TRUE(view.clipContains({15, 10}));
    EXPECT_FALSE(view.clipContains({15.001, 10}));
    view.detailClip = DetailClip{DetailClip::Box{{0, 0}, {4, 2}}};
    EXPECT_TRUE(view.clipContains({4, 0}));
    EXPECT_TRUE(view.clipContains({0, 2}));
    EXPECT_FALSE(view.clipContains({4.01, 1}));
}

TEST(ProjectedView, EdgesAreFoundByTheirModelEdgeName) {
    ProjectedView view;
    EXPECT_TRUE(view.edges().empty());
    EXPECT_FALSE(view.edge("Edge1"));

    MKProjectedEdge poly;
    poly.kind = MKProjectedEdge::polyline;
    poly.sourceEdgeId = 7;
    poly.polylineOffset = 1;
    poly.polylineCount = 2;
    view.projection = drawing({lineEdge(0, 0, 10, 0, 3), poly}, {9, 9, 1, 2, 3, 4}, {{3, "a"}, {7, "b"}, {8, "c"}});
    ASSERT_EQ(view.edges().size(), 2u);
    ASSERT_TRUE(view.edge("a"));
    EXPECT_EQ(view.edge("a")->x2, 10);
    ASSERT_TRUE(view.edge("b"));
    EXPECT_EQ(view.edge("b")->kind, MKProjectedEdge::polyline);
    EXPECT_FALSE(view.edge("c"));  // named, but no projected edge came from it
    EXPECT_FALSE(view.edge("d"));

    EXPECT_EQ(view.polylinePoints(poly), (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(view.polylinePoints(lineEdge(0, 0, 1, 1)).empty());
    poly.polylineCount = 9;  // a slice past the end reads only what is there
    EXPECT_EQ(view.polylinePoints(poly).size(), 2u);
}

MKProjectedEdge hidden(MKProjectedEdge edge) {
    edge.hidden = 1;
    return edge;
}

MKProjectedEdge arcEdge(double cx, double cy, double r, double a0, double a1, int sourceEdgeId = 0) {
    MKProjectedEdge e;
    e.kind = MKProjectedEdge::circle;
    e.cx = cx, e.cy = cy, e.r = r, e.a0 = a0, e.a1 = a1;
    e.sourceEdgeId = sourceEdgeId;
    return e;
}

TEST(ProjectedView, AHiddenEdgeCountsUnlessVisibleLinesDrawOverAllOfIt) {
    ProjectedView none;
    EXPECT_TRUE(none.uncoveredHiddenEdgeNames().empty());

    const double pi = 3.141592653589793;
    ProjectedView view;
    view.projection = drawing(
        {
            lineEdge(0, 0, 10, 0),                     // visible, no name: still draws over
            arcEdge(20, 0, 5, 0, 2 * pi),              // visible circle
            hidden(lineEdge(0, 0.04, 10, 0.04, 1)),    // under the line everywhere
            hidden(lineEdge(0, 0, 12, 0, 2)),          // sticks out past its end
            hidden(arcEdge(20, 0, 5.03, 0, pi, 3)),    // on the circle
            hidden(arcEdge(20, 0, 4, 0, pi, 4)),       // inside it
            hidden(lineEdge(30, 30, 40, 30, 5)),       // nothing near
            hidden(lineEdge(30, 30, 40, 30, 0)),       // an outline: no name
            hidden(lineEdge(50, 50, 60, 50, 9)),       // no name in the table
            lineEdge(30, 30, 40, 30, 6),               // visible itself
        },
        {}, {{1, "under"}, {2, "longer"}, {3, "onCircle"}, {4, "inside"}, {5, "apart"}, {6, "shown"}});
    // The visible copy drawn over the apart edge covers it after all.
    EXPECT_EQ(view.uncoveredHiddenEdgeNames(), (std::set<std::string>{"longer", "inside"}));
}

}  // namespace
}  // namespace morvo
