#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;
using test::drawRectangle;
using ProfileError = Sketch::ProfileError;

namespace {

std::vector<std::vector<MKProfileSeg>> loopsOf(const Sketch& sketch) {
    const auto profile = sketch.profileLoops();
    if (const auto* error = std::get_if<ProfileError>(&profile))
        ADD_FAILURE() << "profile failed: " << sketch.profileErrorMessage(*error);
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    return loops ? *loops : std::vector<std::vector<MKProfileSeg>>{};
}

std::optional<ProfileError> errorOf(const Sketch& sketch) {
    const auto profile = sketch.profileLoops();
    if (const auto* error = std::get_if<ProfileError>(&profile)) return *error;
    return std::nullopt;
}

double areaOf(const std::vector<MKProfileSeg>& loop) { return polygonSignedArea(loopPolygon(loop)); }

bool sameSegments(const std::vector<std::vector<MKProfileSeg>>& a, const std::vector<std::vector<MKProfileSeg>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (std::memcmp(&a[i][j], &b[i][j], sizeof(MKProfileSeg)) != 0) return false;
    }
    return true;
}

}  // namespace

TEST(SketchProfile, RectangleWithCircleInside) {
    Sketch sketch(1, SketchPlane{});
    const auto lines = drawRectangle(sketch, 0, 0, 40, 20);
    const auto circleId = sketch.addCircle(sketch.addPoint(20, 10), 5);
    const auto loops = loopsOf(sketch);
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(loops[0].size(), 2u);
    for (const auto& half : loops[0]) {
        EXPECT_EQ(half.kind, MKProfileSeg::arc);
        EXPECT_EQ(half.counterClockwise, 1);
    }
    EXPECT_EQ(loops[0][0].x1, 25);
    EXPECT_EQ(loops[0][0].y1, 10);
    EXPECT_EQ(loops[0][0].x2, 15);
    ASSERT_EQ(loops[1].size(), 4u);
    EXPECT_EQ(loops[1][0].x1, 0);
    EXPECT_EQ(loops[1][0].y1, 0);
    EXPECT_EQ(loops[1][1].x1, 40);
    EXPECT_EQ(loops[1][3].x2, 0);
    EXPECT_EQ(loops[1][3].y2, 0);
    EXPECT_EQ(sketch.profileLoopEntityIds(), (std::vector<std::vector<std::int64_t>>{{circleId, circleId}, lines}));
    EXPECT_TRUE(sameSegments(loopsOf(sketch), loops));  // the same loops, call after call
}

TEST(SketchProfile, NothingToExtrude) {
    Sketch sketch(1, SketchPlane{});
    EXPECT_EQ(errorOf(sketch), ProfileError::noClosedProfile);
    EXPECT_EQ(sketch.profileErrorMessage(ProfileError::noClosedProfile),
              "Draw a closed shape to extrude — construction lines are guides, not an outline");
    const auto lines = drawRectangle(sketch, 0, 0, 1, 1);
    std::unordered_set<SketchSelection> all;
    for (auto id : lines) all.insert(SketchSelection::line(id));
    sketch.toggleConstruction(all);
    EXPECT_EQ(errorOf(sketch), ProfileError::noClosedProfile);

    // Circles too small, inverted or construction make no loop.
    const auto c = sketch.addPoint(5, 5);
    sketch.addCircle(c, 1e-10);
    EXPECT_EQ(errorOf(sketch), ProfileError::noClosedProfile);
    EXPECT_EQ(sketch.profileErrorMessage(ProfileError::noClosedProfile), "Draw a closed profile to extrude");
    EXPECT_TRUE(sketch.profileLoopEntityIds().empty());
}

TEST(SketchProfile, OpenChainClosesAlongConstruction) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(40, 0), c = sketch.addPoint(40, 20),
               d = sketch.addPoint(0, 20);
    sketch.addLine(a, b);
    sketch.addLine(b, c);
    sketch.addLine(c, d);
    EXPECT_EQ(errorOf(sketch), ProfileError::openChain);
    EXPECT_EQ(sketch.looseEnds(), (std::vector<std::int64_t>{a, d}));
    EXPECT_EQ(sketch.profileErrorMessage(ProfileError::openChain),
              "The shape isn't closed — 2 loose ends, marked in red. Join them, draw the missing side, or end them "
              "on a construction line and it closes along it");

    const auto axis = sketch.addLine(d, a);
    sketch.toggleConstruction({SketchSelection::line(axis)});
    const auto loops = loopsOf(sketch);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 4u);
    EXPECT_EQ(sketch.profileLoopEntityIds()[0].back(), axis);
    EXPECT_EQ(loops[0][3].x1, 0);
    EXPECT_EQ(loops[0][3].y1, 20);
    EXPECT_EQ(loops[0][3].y2, 0);
}

TEST(SketchProfile, OverlapsBecomeTheAreasOfTheArrangement) {
    Sketch sketch(1, SketchPlane{});
    drawRectangle(sketch, 0, 0, 20, 10);
    drawRectangle(sketch, 10, 5, 30, 15);
    const auto loops = loopsOf(sketch);
    ASSERT_EQ(loops.size(), 3u);
    double total = 0;
    for (const auto& loop : loops) total += areaOf(loop);
    EXPECT_NEAR(total, 200 + 200 - 50, 1e-9);
    EXPECT_TRUE(sketch.looseEnds().empty());
    EXPECT_TRUE(sameSegments(loopsOf(sketch), loops));

    Sketch crossed(2, SketchPlane{});
    drawRectangle(crossed, 0, 0, 20, 10);
    const auto circleId = crossed.addCircle(crossed.addPoint(21.3, 5), 4.3);
    const auto graph = crossed.arrangementGraph();
    EXPECT_EQ(graph.consumedCircles, (std::set<std::int64_t>{circleId}));
    const auto circleLoops = loopsOf(crossed);
    ASSERT_EQ(circleLoops.size(), 3u);  // the circle's own loop is dropped
    total = 0;
    for (const auto& loop : circleLoops) total += areaOf(loop);
    const double r = 4.3, d = 1.3;  // the circle's cap left of x = 20 lies inside the rectangle
    const double cap = r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d);
    EXPECT_NEAR(total, 200 + M_PI * r * r - cap, 1.5);  // arcs are flattened to chords
}

TEST(SketchProfile, BranchesBridgesAndChords) {
    Sketch diagonal(1, SketchPlane{});
    drawRectangle(diagonal, 0, 0, 10, 10);
    diagonal.addLine(1, 3);
    EXPECT_EQ(std::get<ProfileError>(diagonal.walkOutline()), ProfileError::branchingVertex);
    const auto triangles = loopsOf(diagonal);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_NEAR(areaOf(triangles[0]) + areaOf(triangles[1]), 100, 1e-9);

    Sketch chord(2, SketchPlane{});
    drawRectangle(chord, 0, 0, 10, 10);
    chord.addLine(chord.addPoint(5, -3), chord.addPoint(5, 13));
    // The chord's ends stick out past the rectangle: loose ends.
    EXPECT_EQ(errorOf(chord), ProfileError::openChain);
    EXPECT_EQ(chord.looseEnds().size(), 2u);

    Sketch bridged(3, SketchPlane{});
    drawRectangle(bridged, 0, 0, 10, 10);
    drawRectangle(bridged, 3, 3, 7, 7);
    bridged.addLine(1, 9);  // corner to corner
    EXPECT_EQ(errorOf(bridged), ProfileError::bridge);
    EXPECT_EQ(bridged.profileErrorMessage(ProfileError::bridge),
              "A line joins two shapes without enclosing anything — delete it, or close it into a shape");
    EXPECT_EQ(bridged.profileErrorMessage(ProfileError::branchingVertex),
              "A point joins more than two lines — the outline has to be one loop, so trim the extra away");
}

TEST(SketchProfile, InvertedSeedsRemoveTheInnermostLoopAround) {
    Sketch sketch(1, SketchPlane{});
    const auto outer = drawRectangle(sketch, 0, 0, 10, 10);
    const auto inner = drawRectangle(sketch, 3, 3, 7, 7);
    sketch.invertedSeeds.set({{1, 1}});
    EXPECT_EQ(sketch.profileLoopEntityIds(), (std::vector<std::vector<std::int64_t>>{inner}));
    sketch.invertedSeeds.set({{5, 5}});
    EXPECT_EQ(sketch.profileLoopEntityIds(), (std::vector<std::vector<std::int64_t>>{outer}));
}

TEST(SketchProfile, LoopThatEnclosesNothingIsLeftOut) {
    Sketch sketch(1, SketchPlane{});
    const auto lines = drawRectangle(sketch, 0, 0, 10, 10);
    const auto p = sketch.addPoint(20, 20);
    sketch.addLine(p, p);
    EXPECT_EQ(sketch.profileLoopEntityIds(), (std::vector<std::vector<std::int64_t>>{lines}));
}

TEST(SketchSplines, PiecesNumbersAndLoops) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 0), c = sketch.addPoint(20, 0);
    EXPECT_FALSE(sketch.addSpline({a}, false));
    EXPECT_FALSE(sketch.addSpline({a, 404}, false));
    EXPECT_EQ(sketch.nextId.get(), 4);  // refusals take no identifier
    const auto open = sketch.addSpline({a, b, c}, false);
    ASSERT_EQ(open, 4);
    const auto pieces = sketch.splineBeziers(*open);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0][1].x, 10.0 / 6, 1e-12);
    EXPECT_NEAR(pieces[0][2].x, 20.0 / 3, 1e-12);
    EXPECT_NEAR(pieces[1][1].x, 40.0 / 3, 1e-12);
    EXPECT_NEAR(pieces[1][2].x, 110.0 / 6, 1e-12);
    const auto polyline = sketch.splinePolyline(*open, 16);
    ASSERT_EQ(polyline.size(), 33u);
    EXPECT_EQ(polyline.back(), (Point2D{20, 0}));

    const auto d = sketch.addPoint(0, 10), e = sketch.addPoint(10, 10), f = sketch.addPoint(20, 10),
               g = sketch.addPoint(30, 10);
    const auto hidden = sketch.addSpline({a, d}, false);
    sketch.splines.edit([&](auto& all) { all.back().isConstruction = true; });
    const auto second = sketch.addSpline({d, e, f, g}, false);
    const auto segments = sketch.splineWalkSegments();
    ASSERT_EQ(segments.size(), 5u);
    for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i].id, -static_cast<std::int64_t>(i) - 1);
    EXPECT_EQ(segments[2].owner, *second);
    EXPECT_NE(segments[2].owner, *hidden);

    // A closed spline through three points is one loop of three cubics.
    Sketch closed(2, SketchPlane{});
    const auto p = closed.addPoint(0, 0), q = closed.addPoint(10, 0), r = closed.addPoint(5, 8);
    const auto loopSpline = closed.addSpline({p, q, r}, true);
    const auto walk = closed.splineWalkSegments();
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(walk[2].end, p);
    const auto loops = loopsOf(closed);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 3u);
    for (const auto& seg : loops[0]) EXPECT_EQ(seg.kind, MKProfileSeg::bezier);
    EXPECT_EQ(closed.profileLoopEntityIds()[0], (std::vector<std::int64_t>{-1, -2, -3}));
    EXPECT_EQ(closed.arrangementGraph().pieces[0].entityId, *loopSpline);
}

TEST(SketchConstructionPath, ShortestWayOverConstruction) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(2, 0), b = sketch.addPoint(6, 0);
    EXPECT_FALSE(sketch.constructionPath(a, b));  // no construction geometry
    const auto axis = sketch.addLine(sketch.addPoint(0, 0), sketch.addPoint(10, 0));
    sketch.toggleConstruction({SketchSelection::line(axis)});
    auto path = sketch.constructionPath(a, b);
    ASSERT_TRUE(path);
    ASSERT_EQ(path->size(), 1u);  // the middle piece only
    EXPECT_EQ((*path)[0].entityId, axis);
    EXPECT_EQ((*path)[0].seg.x1, 2);
    EXPECT_EQ((*path)[0].seg.x2, 6);
    EXPECT_FALSE(sketch.constructionPath(a, a));

    Sketch round(2, SketchPlane{});
    const auto centre = round.addPoint(0, 0);
    const auto circleId = round.addCircle(centre, 5);
    round.toggleConstruction({SketchSelection::circle(circleId)});
    const auto east = round.addPoint(5, 0), north = round.addPoint(0, 5);
    path = round.constructionPath(east, north);
    ASSERT_TRUE(path && path->size() == 1);
    EXPECT_EQ((*path)[0].seg.kind, MKProfileSeg::arc);
    EXPECT_EQ((*path)[0].seg.counterClockwise, 1);
    path = round.constructionPath(north, east);
    ASSERT_TRUE(path && path->size() == 1);
    EXPECT_EQ((*path)[0].seg.counterClockwise, 0);  // the same quarter, walked back
    EXPECT_NEAR((*path)[0].seg.x1, 0, 1e-12);
    EXPECT_NEAR((*path)[0].seg.y1, 5, 1e-12);

    const auto close = round.addPoint(5.0004, 0);
    path = round.constructionPath(east, close);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->empty());
}
