#pragma once
// Where a straight segment meets another segment or a circle. A parameter t
// along a segment from A to B names the point A + t·(B − A).
#include "model/sketch/SketchEntities.h"

#include <optional>
#include <vector>

namespace morvo {

// The parameter along the first segment where the two cross: strictly inside
// the first, the second may be touched at its ends.
std::optional<double> segmentCrossingParameter(Point2D a1, Point2D a2, Point2D b1, Point2D b2);

// Parameters of the segment's points on the circle, strictly inside the
// segment; a tangent line gives none.
std::vector<double> lineCircleParameters(Point2D from, Point2D to, Point2D centre, double radius);

}  // namespace morvo
