#pragma once
// Small helpers shared by the guarded-builder tests.

#include "kernel/MKKernel.h"
#include "kernel/MKTypes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace morvo::guardedtest {

inline MKPlane planeAtZ(double z) {
    MKPlane plane;
    plane.originZ = z;
    return plane;
}

// Axis-aligned rectangle, counter-clockwise unless `clockwise`.
inline std::vector<MKProfileSeg> rectangle(double u0, double v0, double u1, double v1, bool clockwise = false) {
    std::vector<MKProfileSeg> loop{profileLine(u0, v0, u1, v0), profileLine(u1, v0, u1, v1),
                                   profileLine(u1, v1, u0, v1), profileLine(u0, v1, u0, v0)};
    if (!clockwise) return loop;
    return {profileLine(u0, v0, u0, v1), profileLine(u0, v1, u1, v1), profileLine(u1, v1, u1, v0),
            profileLine(u1, v0, u0, v0)};
}

// A full circle as four counter-clockwise quarter arcs.
inline std::vector<MKProfileSeg> quarterCircle(double cx, double cy, double r) {
    return {profileArc(cx + r, cy, cx, cy + r, cx, cy, true), profileArc(cx, cy + r, cx - r, cy, cx, cy, true),
            profileArc(cx - r, cy, cx, cy - r, cx, cy, true), profileArc(cx, cy - r, cx + r, cy, cx, cy, true)};
}

// Twice the signed area, from the record ends only (exact for polygons).
inline double shoelace(const std::vector<MKProfileSeg>& loop) {
    double sum = 0;
    for (const auto& s : loop) sum += s.x1 * s.y2 - s.x2 * s.y1;
    return sum;
}

inline bool hasName(const MKShapeRef& shape, const std::string& name) {
    const auto names = shape->faceNamesById();
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Box {
    double min[3]{}, max[3]{};
    double size(int i) const { return max[i] - min[i]; }
};

inline Box boxOf(const MKShapeRef& shape) {
    Box box;
    MKKernel::tightBoundingBoxOf(shape, box.min, box.max);
    return box;
}

}  // namespace morvo::guardedtest
