#pragma once
// Small geometric helpers over profile loops, paths and polygons in
// sketch-plane millimetres. All are pure functions; none touches a sketch.
#include "kernel/MKTypes.h"
#include "model/sketch/SketchEntities.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace morvo {

// A closed polygon: the edge from the last point back to the first is implied.
using Polygon = std::vector<Point2D>;

struct Point2F {
    float x = 0;
    float y = 0;
    bool operator==(const Point2F&) const = default;
};

// A counter-clockwise sweep brought into (0, 2π].
double positiveSweep(double sweep);

// The cubic Bézier from p0 through controls p1, p2 to p3 at t.
Point2D bezierPoint(Point2D p0, Point2D p1, Point2D p2, Point2D p3, double t);

// The point at `fraction` of an arc segment's sweep (an arc whose end equals
// its start sweeps a full turn).
Point2D arcSegmentPoint(const MKProfileSeg& arc, double fraction);

// Arcs as 12 points (start included, end left out); lines and cubics by
// their start point, so a cubic stands for its chord.
Polygon loopPolygon(const std::vector<MKProfileSeg>& loop);
// The first start point, then each segment's end; arcs as 12 points.
std::vector<Point2D> pathPolyline(const std::vector<MKProfileSeg>& path);
// Positive for counter-clockwise polygons; 0 below three points.
double polygonSignedArea(const Polygon& polygon);
// Even-odd rule; points exactly on an edge fall either way.
bool polygonContains(const Polygon& polygon, Point2D point);
// A point just inside the polygon, on the inner side of its longest edge.
Point2D interiorProbe(const Polygon& polygon);
// How many of the candidate loops (the loop itself skipped) hold the loop's probe.
int loopDepth(std::size_t index, const std::vector<Polygon>& polygons, const std::vector<std::size_t>& candidates);
// True when an edge of an earlier loop is crossed strictly inside by one of a later loop.
bool loopsCross(const std::vector<std::vector<MKProfileSeg>>& loops);
// The loop moved inward by `distance` as straight segments; absent when it
// would collapse, turn over or come too close to the old outline.
std::optional<std::vector<MKProfileSeg>> insetLoop(const std::vector<MKProfileSeg>& loop, double distance);
// The polyline moved sideways (+1 left, -1 right) with mitred corners.
// Repeated points are dropped first: a piece of no length has no direction.
std::vector<Point2D> offsetPolyline(const std::vector<Point2D>& points, int side, double distance);

// The n − 1 points that cut A→B into n equal parts; the ends are left out.
std::vector<Point2D> evenDivisionPoints(int count, Point2D from, Point2D to);
// Points every `spacing` from A towards B, stopping short of B.
std::vector<Point2D> spacedDivisionPoints(Point2D from, Point2D to, double spacing);

// The spline tool's preview: line pieces, two points each.
std::vector<Point2F> splinePreviewSegments(const std::vector<Point2D>& points, int samplesPerSpan);

}  // namespace morvo
