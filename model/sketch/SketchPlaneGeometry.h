#pragma once
// Plane geometry in sketch coordinates (mm) that snapping, picking and the
// tools share. Each tolerance is part of the routine's contract: the tools
// rely on the same borderline cases coming out the same way.
#include "model/sketch/SketchEntities.h"

#include <optional>
#include <vector>

namespace morvo {

// Whether the direction `angle` (radians) from the centre lies on the arc
// that runs counter-clockwise from start to end. Coinciding ends make the
// whole circle.
bool arcContainsAngle(Point2D start, Point2D end, Point2D centre, double angle);

// Where the lines from an outside point touch the circle: the touch at the
// larger angle first; none from on or inside the circle.
std::vector<Point2D> tangentPoints(Point2D from, Point2D centre, double radius);

// The foot of the perpendicular from p, when it falls on the segment (ends
// included).
std::optional<Point2D> segmentFoot(Point2D p, Point2D a, Point2D b);

}  // namespace morvo
