#pragma once
// Small profile builders shared by the kernel tests.

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/MKKernel.h"
#include "kernel/MKTypes.h"

namespace morvo::test {

// Axis-aligned rectangle, counter-clockwise unless `clockwise`.
inline MKBytes rectLoop(double u0, double v0, double u1, double v1, bool clockwise = false) {
    std::vector<MKProfileSeg> segs = {profileLine(u0, v0, u1, v0), profileLine(u1, v0, u1, v1),
                                      profileLine(u1, v1, u0, v1), profileLine(u0, v1, u0, v0)};
    if (clockwise) {
        segs = {profileLine(u0, v0, u0, v1), profileLine(u0, v1, u1, v1), profileLine(u1, v1, u1, v0),
                profileLine(u1, v0, u0, v0)};
    }
    return packRecords(segs);
}

// Full circle as one counter-clockwise arc starting at angle 0.
inline MKBytes circleLoop(double cu, double cv, double r) {
    return packRecords(std::vector<MKProfileSeg>{profileArc(cu + r, cv, cu + r, cv, cu, cv, true)});
}

inline MKPlane xyPlane() { return MKPlane{}; }

inline MKShapeRef extrudeBox(double size, const char* tag = "b") {
    return MKKernel::extrudeLoops({rectLoop(0, 0, size, size)}, xyPlane(), size, false, tag);
}

// A block over the rectangle from z 0 to h.
inline MKShapeRef box(double u0, double v0, double u1, double v1, double h, const char* tag) {
    return MKKernel::extrudeLoops({rectLoop(u0, v0, u1, v1)}, xyPlane(), h, false, tag);
}

// The shape's face names in byte order.
inline std::vector<std::string> sortedNames(const MKShapeRef& shape) {
    std::vector<std::string> names = shape->faceNamesById();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace morvo::test
