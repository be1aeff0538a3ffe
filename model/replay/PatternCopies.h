#pragma once
// Where the n-th copy of a pattern puts a point or a loop of its source's
// sketch. The pattern's numbers are world values; on a sketch plane whose
// axes are not the world's the point is lifted into space, moved there and
// brought back, unless the move would leave the plane.
#include <array>
#include <optional>

#include "kernel/MKTypes.h"
#include "model/part/Feature.h"
#include "model/sketch/SketchPlane.h"

namespace morvo {

using PatternPoint = std::array<double, 2>;

// The pattern's move applied to plane coordinates directly.
PatternPoint patternPlanePoint(const Feature& pattern, int instance, PatternPoint point);

// The point of instance n (from 1) in the plane's own coordinates.
PatternPoint patternPoint(const Feature& pattern, int instance, const std::optional<SketchPlane>& plane,
                          PatternPoint point);

// Every segment's defining points moved; mirror copies run their arcs the
// other way so the loops keep their sense of turning.
MKLoops patternLoops(const Feature& pattern, int instance, const std::optional<SketchPlane>& plane,
                     const MKLoops& loops);

}  // namespace morvo
