#pragma once
// The picture of the sketch under edit that the viewport lays over the model:
// its curves, points, selection, hover, picked areas, blamed geometry, open
// ends, grips and distance dimensions, as world-space layers. Built afresh on
// every call from the controller and its sketch; nothing is kept.
#include "model/sketch/SketchEntities.h"
#include "platform/geometry/Vec2.h"
#include "ui/viewport/SketchOverlay.h"

#include <cstdint>
#include <set>
#include <vector>

namespace morvo {

class Sketch;
class SketchController;
struct SketchPlane;
struct SketchRegion;

SketchOverlay makeOverlay(const SketchController& controller);

// A plane point on the plane, rounded to single precision.
Float3 sketchWorldVertex(const SketchPlane& plane, Point2D point);
std::vector<Float3> sketchWorldPoints(const SketchPlane& plane, const std::vector<Point2D>& points);

// Line lists in plane coordinates. The arc runs counter-clockwise from start
// to end, 96 segments a full turn and never fewer than 6.
std::vector<Point2D> arcPolyline(Point2D centre, Point2D start, Point2D end);
std::vector<Point2D> circlePolyline(int segments, Point2D centre, double radius);
std::vector<Point2D> ellipsePolyline(const SketchEllipse& ellipse, int segments, Point2D centre);
// Three 45° chords across an inverted circle.
std::vector<Point2D> invertedHatch(Point2D centre, double radius);

// The points and curves that the constraints the last solve failed name.
std::set<std::int64_t> blamedIds(const Sketch& sketch);
bool regionHasSeed(const std::vector<Vec2>& seeds, const SketchRegion& region);
// The handles of the selected entities, in the selection's order.
std::vector<Float3> gripPoints(const SketchController& controller);

// The distance of p from the line through a and b, positive on its left.
double signedLineOffset(Point2D p, Point2D a, Point2D b);
// A linear dimension between a and b standing off along the left normal:
// the dimension line, two extension lines and the arrowheads, as a line list.
std::vector<Point2D> linearDimensionLines(Point2D a, Point2D b, double offset, double arrow);

}  // namespace morvo
