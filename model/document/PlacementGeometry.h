#pragma once
// Small geometry shared by the placement tools and the live dimensions:
// vector arithmetic on kernel points, the frame of a flat face as a sketch
// plane, the angle drawn between two ghost dimensions and the automatic
// depth of a honeycomb.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/document/state/ToolState.h"
#include "model/sketch/SketchPlane.h"

namespace morvo::placement {

inline MKVec3 operator+(MKVec3 a, MKVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline MKVec3 operator-(MKVec3 a, MKVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline MKVec3 operator*(MKVec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double length(MKVec3 a) { return std::sqrt(dot(a, a)); }
inline MKVec3 cross(MKVec3 a, MKVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector stays as it is.
inline MKVec3 unitVector(MKVec3 a) {
    const double l = length(a);
    return l > 0 ? a * (1 / l) : a;
}

// The flat face's frame with unit normal and u axis; none for a face that is
// curved or gone, or without a shape.
std::optional<SketchPlane> faceSketchPlane(const MKShapeRef& shape, const std::string& faceName);

// The angle (degrees) between exactly two dimensions when it is off a right
// angle by more than half a degree; otherwise none.
std::optional<double> ghostAngle(const std::vector<GhostDimension>& dimensions);

// A honeycomb's automatic depth behind a wall: two thirds of it to the
// nearest half millimetre, leaving 0.6 mm, at most 6 and at least 0.2; 2 for
// a wall that could not be measured.
double honeycombDepth(std::optional<double> thickness);

}  // namespace morvo::placement
