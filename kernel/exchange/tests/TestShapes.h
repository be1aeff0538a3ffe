#pragma once
// Small solids for the kernel's tests, made through the public operations.

#include <cmath>
#include <numbers>
#include <string>

#include "kernel/MKKernel.h"

namespace morvo::testshapes {

inline MKPlane xyPlane(double z = 0) {
    MKPlane plane;
    plane.originZ = z;
    return plane;
}

// A loop of straight segments through the given corners.
inline MKBytes polygon(std::initializer_list<MKPoint2> corners) {
    std::vector<MKProfileSeg> segments;
    const std::vector<MKPoint2> points(corners);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const MKPoint2& a = points[i];
        const MKPoint2& b = points[(i + 1) % points.size()];
        segments.push_back(profileLine(a.u, a.v, b.u, b.v));
    }
    return packRecords(segments);
}

// A circle as two half arcs.
inline MKBytes circle(double cx, double cy, double r) {
    return packRecords(std::vector<MKProfileSeg>{profileArc(cx + r, cy, cx - r, cy, cx, cy, true),
                                                 profileArc(cx - r, cy, cx + r, cy, cx, cy, true)});
}

// An axis-aligned box from (x0, y0, 0) to (x1, y1, height).
inline MKShapeRef box(double x0, double y0, double x1, double y1, double height, const std::string& tag = "t") {
    return MKKernel::extrudeLoops({polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})}, xyPlane(), height, false, tag);
}

// A cylinder standing on the XY plane.
inline MKShapeRef cylinder(double cx, double cy, double r, double height, const std::string& tag = "c") {
    return MKKernel::extrudeLoops({circle(cx, cy, r)}, xyPlane(), height, false, tag);
}

}  // namespace morvo::testshapes
