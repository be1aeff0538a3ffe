#pragma once
// Small profiles and steps the replay tests build from.
#include <cmath>
#include <string>

#include "kernel/MKKernel.h"
#include "model/replay/ReplayStep.h"

namespace morvo::test {

inline MKBytes rectangleLoop(double x0, double y0, double x1, double y1) {
    return packRecords(std::vector<MKProfileSeg>{profileLine(x0, y0, x1, y0), profileLine(x1, y0, x1, y1),
                                                 profileLine(x1, y1, x0, y1), profileLine(x0, y1, x0, y0)});
}

inline MKBytes circleLoop(double cx, double cy, double r) {
    return packRecords(std::vector<MKProfileSeg>{profileArc(cx + r, cy, cx + r, cy, cx, cy, true)});
}

inline ReplayStep extrudeStep(int id, MKLoops loops, double height, MKBooleanOp op = MKBooleanOp::join,
                              ReplayStep::PlaneSource plane = {}) {
    ReplayStep::Extrude e;
    e.sketchId = id;
    e.loops = std::move(loops);
    e.plane = std::move(plane);
    e.height = height;
    e.op = op;
    return ReplayStep{e, "F" + std::to_string(id), "Extrude " + std::to_string(id), "k" + std::to_string(id)};
}

inline double extentZ(const MKShapeRef& shape) {
    double min[3], max[3];
    if (!MKKernel::boundingBoxOf(shape, min, max)) return -1;
    return max[2] - min[2];
}

}  // namespace morvo::test
