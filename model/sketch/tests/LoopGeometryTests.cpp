#include "model/sketch/CurveCrossings.h"
#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;

namespace {

std::vector<MKProfileSeg> square(double x0, double y0, double size, bool counterClockwise = true) {
    std::vector<Point2D> corners{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (!counterClockwise) std::reverse(corners.begin(), corners.end());
    std::vector<MKProfileSeg> loop;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point2D a = corners[i], b = corners[(i + 1) % 4];
        loop.push_back(profileLine(a.x, a.y, b.x, b.y));
    }
    return loop;
}

double area(const std::vector<MKProfileSeg>& loop) { return polygonSignedArea(loopPolygon(loop)); }

}  // namespace

TEST(LoopGeometry, PolygonsOfArcsAndCubics) {
    const std::vector<MKProfileSeg> circle{profileArc(5, 2, 1, 2, 3, 2, true), profileArc(1, 2, 5, 2, 3, 2, true)};
    const Polygon polygon = loopPolygon(circle);
    ASSERT_EQ(polygon.size(), 24u);
    EXPECT_EQ(polygon[0], (Point2D{5, 2}));
    EXPECT_NEAR(polygonSignedArea(polygon), 4 * M_PI, 0.15);  // 24-gon inside the circle

    const Polygon full = loopPolygon({profileArc(5, 2, 5, 2, 3, 2, true)});  // end on start: a full turn
    ASSERT_EQ(full.size(), 12u);
    EXPECT_NEAR(full[6].x, 1, 1e-12);

    const Polygon triangle =
        loopPolygon({profileBezier(0, 0, 1, -1, 2, -1, 3, 0), profileBezier(3, 0, 3, 1, 2, 2, 1, 3),
                     profileBezier(1, 3, 0, 2, 0, 1, 0, 0)});
    EXPECT_EQ(triangle, (Polygon{{0, 0}, {3, 0}, {1, 3}}));

    const auto path = pathPolyline({profileLine(0, 0, 1, 0), profileArc(1, 0, 3, 0, 2, 0, false)});
    ASSERT_EQ(path.size(), 14u);
    EXPECT_NEAR(path[7].y, 1, 1e-12);  // clockwise from (1,0) over the top
    EXPECT_NEAR(path.back().x, 3, 1e-12);
}

TEST(LoopGeometry, AreaContainmentAndProbe) {
    EXPECT_DOUBLE_EQ(area(square(0, 0, 1)), 1);
    EXPECT_DOUBLE_EQ(area(square(0, 0, 1, false)), -1);
    const Polygon box = loopPolygon(square(0, 0, 10));
    EXPECT_TRUE(polygonContains(box, {5, 5}));
    EXPECT_FALSE(polygonContains(box, {11, 5}));
    const Point2D probe = interiorProbe(box);
    EXPECT_NEAR(probe.x, 5, 1e-12);
    EXPECT_NEAR(probe.y, 0.01, 1e-12);
    const Point2D clockwiseProbe = interiorProbe(loopPolygon(square(0, 0, 10, false)));
    EXPECT_TRUE(polygonContains(box, clockwiseProbe));
    EXPECT_NEAR(std::min({clockwiseProbe.x, clockwiseProbe.y, 10 - clockwiseProbe.x, 10 - clockwiseProbe.y}), 0.01,
                1e-12);

    const std::vector<Polygon> nested{loopPolygon(square(0, 0, 10)), loopPolygon(square(2, 2, 6)),
                                      loopPolygon(square(3, 3, 2))};
    EXPECT_EQ(loopDepth(2, nested, {0, 1, 2}), 2);
    EXPECT_EQ(loopDepth(0, nested, {0, 1, 2}), 0);
}

TEST(LoopGeometry, CrossingNeedsTheEarlierEdgeCutInside) {
    // A triangle with one corner on the middle of the square's top edge.
    const std::vector<MKProfileSeg> triangle{profileLine(5, 10, 8, 14), profileLine(8, 14, 2, 14),
                                             profileLine(2, 14, 5, 10)};
    EXPECT_TRUE(loopsCross({square(0, 0, 10), triangle}));
    EXPECT_FALSE(loopsCross({triangle, square(0, 0, 10)}));
    EXPECT_FALSE(loopsCross({square(0, 0, 10), square(10, 0, 10)}));  // sharing an edge
    EXPECT_TRUE(loopsCross({square(0, 0, 10), square(5, 5, 10)}));
    EXPECT_FALSE(loopsCross({square(0, 0, 10)}));
}

TEST(LoopGeometry, InsetLoop) {
    auto inset = insetLoop(square(0, 0, 10), 1);
    ASSERT_TRUE(inset);
    ASSERT_EQ(inset->size(), 4u);
    EXPECT_NEAR(area(*inset), 64, 1e-9);
    EXPECT_NEAR((*inset)[0].x1, 1, 1e-9);
    EXPECT_NEAR((*inset)[0].y1, 1, 1e-9);
    inset = insetLoop(square(0, 0, 10, false), 4.9);
    ASSERT_TRUE(inset);
    EXPECT_NEAR(area(*inset), -0.04, 1e-9);  // same orientation, 0.2 × 0.2 in the middle
    EXPECT_FALSE(insetLoop(square(0, 0, 10), 6));
    EXPECT_FALSE(insetLoop(square(0, 0, 10), 0.05));
}

TEST(LoopGeometry, SplinePreview) {
    const auto pieces = splinePreviewSegments({{0, 0}, {12, 0}}, 12);
    ASSERT_EQ(pieces.size(), 24u);
    EXPECT_EQ(pieces.front(), (Point2F{0, 0}));
    EXPECT_EQ(pieces.back(), (Point2F{12, 0}));
    for (const auto& p : pieces) EXPECT_EQ(p.y, 0);
    EXPECT_TRUE(splinePreviewSegments({{1, 1}}, 12).empty());
}

TEST(CurveCrossings, SegmentsAndCircles) {
    struct Case {
        Point2D a1, a2, b1, b2;
        std::optional<double> t;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 0.5},
        {{0, 0}, {10, 0}, {0, 0}, {0, 5}, std::nullopt},    // meets the first only at its start
        {{0, 0}, {10, 0}, {10, 0}, {10, 5}, std::nullopt},  // at its end
        {{0, 0}, {10, 0}, {4, 5}, {4, 0}, 0.4},             // the second ends on the first
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, std::nullopt},   // parallel
        {{0, 0}, {10, 0}, {2, 0}, {12, 0}, std::nullopt},   // collinear
    };
    for (const auto& c : cases) {
        const auto t = segmentCrossingParameter(c.a1, c.a2, c.b1, c.b2);
        ASSERT_EQ(t.has_value(), c.t.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.t, 1e-12);
        }
    }

    auto ts = lineCircleParameters({-10, 0}, {10, 0}, {0, 0}, 5);
    ASSERT_EQ(ts.size(), 2u);
    EXPECT_NEAR(ts[0], 0.25, 1e-12);
    EXPECT_NEAR(ts[1], 0.75, 1e-12);
    EXPECT_TRUE(lineCircleParameters({-10, 5}, {10, 5}, {0, 0}, 5).empty());  // tangent
    ts = lineCircleParameters({-5, 0}, {10, 0}, {0, 0}, 5);                   // starts on the circle
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_NEAR(ts[0], 2.0 / 3, 1e-12);
}

TEST(CurveCrossings, ArcsCutOnlyOnTheirOwnSpan) {
    Sketch sketch(1, SketchPlane{});
    const auto c = sketch.addPoint(0, 0), s = sketch.addPoint(5, 0), e = sketch.addPoint(-5, 0);
    sketch.addArc(c, s, e);  // the upper half, counter-clockwise
    auto ts = sketch.arcCrossingParameters({0, -10}, {0, 10});
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_NEAR(ts[0], 0.75, 1e-12);
    // A construction circle does not cut.
    const auto guide = sketch.addCircle(sketch.addPoint(20, 0), 3);
    sketch.toggleConstruction({SketchSelection::circle(guide)});
    EXPECT_TRUE(sketch.arcCrossingParameters({10, 0}, {30, 0}).empty());
}
