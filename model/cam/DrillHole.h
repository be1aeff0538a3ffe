#pragma once
// One hole centre to machine, read from the part's Hole features and turned
// into drill cycles or helical bores by the toolpath generators.
// Lengths in mm, vectors in part coordinates.
#include <string>

#include "kernel/MKTypes.h"

namespace morvo {

struct DrillHole {
    MKVec3 centre;              // on the sketch plane
    MKVec3 down{0, 0, -1};      // unit drilling direction, into the material
    double diameter = 0;
    double depth = 0;           // through holes: down to the deepest stock corner
    double cboreDiameter = 0;   // 0 without a counterbore
    double cboreDepth = 0;
    double retract = 0;         // clearance plus stockAbove, above the sketch plane
    double stockAbove = 0;
    std::string size;           // the fastener size name, e.g. "M6"
    double pitch = 0;           // 0 when not threaded
    bool tapped = false;
    bool operator==(const DrillHole&) const = default;
};

}  // namespace morvo
