#pragma once
// Small readings the feature-chain proofs share: a world point in a sketch
// plane's own coordinates, the rims that bores leave on a face, the upright
// corner edge of a 20 mm plate at a corner, and the dress-up order of a
// history as one letter per feature.
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

class PartModel;
struct SketchPlane;

// The point's offset from the plane's origin along the plane's u and v axes.
Point2D worldToPlane(const SketchPlane& plane, const MKVec3& point);

// The (x, y) centres of the closed circular edges of that diameter whose
// centre lies at that height (each within 1e-6), a centre within 1e-6 (straight
// line) of one already taken counted once, sorted by x then y. Empty without edges.
std::vector<Point2D> boreRimCentres(const MKShapeRef& shape, double diameter, double height);

// The name of the first 20 mm edge centred on (x, y, 10) within 1e-6; none
// when there is no such edge or it has no name.
std::optional<std::string> edgeNameAt(const MKShapeRef& shape, double x, double y);

// "C" for a chamfer, "F" for a fillet, "." for any other feature, in history
// order.
std::string filletChamferSignature(const PartModel& part);

}  // namespace morvo
