#pragma once
// Hidden-line views of a shape for drawing sheets: the typed projection (exact
// lines, circles and ellipses with their source edges), the plain polyline
// projection, and the circular edges that face the viewer.
//
// View coordinates: origin O of the view plane, x along its u axis made
// perpendicular to the normal N, y = N × x; depth is (P − O)·N.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

// One visible or hidden piece of a projected edge. Zero-filled before it is
// filled, so fields that do not apply to its kind stay 0.
struct MKProjectedEdge {
    enum Kind : std::int32_t { line = 0, circle = 1, ellipse = 2, polyline = 3 };
    enum Class : std::int32_t { sharp = 0, smooth = 1, outline = 2 };

    std::int32_t kind = line;
    std::int32_t edgeClass = sharp;
    std::int32_t hidden = 0;          // 1 for a hidden piece
    double x1 = 0, y1 = 0;            // start, view coordinates
    double x2 = 0, y2 = 0;            // end
    double cx = 0, cy = 0;            // centre of a circle or ellipse
    double r = 0;                     // radius, or major radius of an ellipse
    double majorX = 0, majorY = 0;    // unit major axis of an ellipse
    double minor = 0;                 // minor radius of an ellipse
    double a0 = 0, a1 = 0;            // counter-clockwise angles (ellipse parameters), a0 ≤ a1
    std::int32_t full = 0;            // 1 for a whole circle or ellipse (a0 0, a1 2π)
    std::int32_t sourceEdgeId = 0;    // 1-based edge id in the source shape; 0 for outlines
    std::int32_t polylineOffset = 0;  // first point in MKTypedProjection::points (polylines)
    std::int32_t polylineCount = 0;
    double depth = 0;   // depth of the piece's middle point
    double facing = 0;  // smallest |cos| between the view normal and the edge's face normals
};
static_assert(std::is_trivially_copyable_v<MKProjectedEdge>);

struct MKTypedProjection {
    MKBytes edges;                                  // packed MKProjectedEdge records in their final order
    MKBytes points;                                 // polyline points, two doubles (x, y) each
    std::map<std::int64_t, std::string> edgeNames;  // source edge id → persistent edge name
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;

    std::int64_t count() const { return static_cast<std::int64_t>(edges.size() / sizeof(MKProjectedEdge)); }
    // A copy of record `index`, or an all-zero record out of range.
    MKProjectedEdge edgeAt(std::int64_t index) const;
};
using MKTypedProjectionRef = std::shared_ptr<const MKTypedProjection>;

// A plain hidden-line view: polylines of (x, y) doubles in view coordinates.
struct MKProjection {
    std::vector<MKBytes> visible;
    std::vector<MKBytes> hidden;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
};
using MKProjectionRef = std::shared_ptr<const MKProjection>;

// One circle of a shape seen along its axis, its edges grouped together.
struct MKCircularEdge {
    double x = 0, y = 0;  // centre, view coordinates
    double radius = 0;
    int hole = -1;  // 1 bounds a hole, 0 a boss or rim, −1 no curved face decides
    int whole = 0;  // 1 when its edges sweep more than 3π/2 − 0.001
};

}  // namespace morvo
