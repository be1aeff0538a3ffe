#pragma once
// The facing generator: parallel rows over a flat face's extent, level by
// level, removing a height of material above it.
#include "kernel/MKTypes.h"
#include "model/cam/Toolpath.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

struct FaceToolpathInput {
    MKPlane plane;  // the face's plane, normal out of the material
    int toolId = 0;
    int featureId = 0;
    Point2D min;  // the bounding rectangle of the face outline, plane coordinates
    Point2D max;
    double toolRadius = 0;
    double stepover = 0;  // raised to 0.01
    double height = 0;    // material to remove above the face
    double stepdown = 0;  // raised to 0.01
    double feed = 0;
    double plunge = 0;
    double safe = 0;  // rapid clearance above the material top
};

// Never fails; settings that ask for too many levels or rows give an empty
// toolpath marked tooManyPasses.
Toolpath faceToolpath(const FaceToolpathInput& input);

}  // namespace morvo
