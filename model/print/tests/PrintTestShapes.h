#pragma once
// Blocks standing on, or raised above, the bed for the printing tests.
#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo::test {

// A block over the rectangle from z = base to base + h.
inline MKShapeRef raisedBox(double x0, double y0, double x1, double y1, double base, double h, const char* tag) {
    MKPlane plane;
    plane.originZ = base;
    return MKKernel::extrudeLoops({rectLoop(x0, y0, x1, y1)}, plane, h, false, tag);
}

// A T standing on its stem: a 10 wide stem 10 tall under a 30 wide cap 5
// thick, both 10 deep, so the cap has two undersides.
inline MKShapeRef capOnStem() {
    return MKKernel::fuseAll({raisedBox(10, 0, 20, 10, 0, 10, "stem"), raisedBox(0, 0, 30, 10, 10, 5, "cap")}, "t");
}

// A 20 × 20 × 5 block with a fin 0.5 thick and 10 tall standing across its top.
inline MKShapeRef finOnBlock() {
    return MKKernel::fuseAll({raisedBox(0, 0, 20, 20, 0, 5, "base"), raisedBox(0, 10, 20, 10.5, 5, 10, "fin")}, "t");
}

}  // namespace morvo::test
