#pragma once
// The records a sketch hands to the native 2D constraint solver. They cross
// as packed byte buffers (packRecords) whose layout is exactly these structs,
// so the sketch side and the solver share this one declaration.
#include "kernel/MKTypes.h"

#include <cstdint>
#include <type_traits>

namespace morvo {

struct MKSolvePoint {
    std::int32_t pointId = 0;
    double u = 0;
    double v = 0;
};

struct MKSolveLine {
    std::int32_t lineId = 0;
    std::int32_t startPointId = 0;
    std::int32_t endPointId = 0;
};

struct MKSolveArc {
    std::int32_t arcId = 0;
    std::int32_t centerPointId = 0;
    std::int32_t startPointId = 0;
    std::int32_t endPointId = 0;
};

struct MKSolveCircle {
    std::int32_t circleId = 0;
    std::int32_t centerPointId = 0;
    double radius = 0;
};

struct MKSolveEllipse {
    std::int32_t ellipseId = 0;
    std::int32_t centerPointId = 0;
    double majorRadius = 0;
    double minorRadius = 0;
    double rotation = 0;  // radians, the major axis from +u
};

// The constraint kinds a sketch stores; the numbers are part of saved files.
enum class MKConstraintKind : std::int32_t {
    coincident = 0,
    horizontal = 1,
    vertical = 2,
    distance = 3,
    diameter = 4,
    equalLength = 5,
    perpendicular = 6,
    parallel = 7,
    pointOnLine = 8,
    fixed = 9,
    lineTangent = 10,
    circleTangent = 11,
    symmetric = 12,
    midpoint = 13,
    equalRadius = 14,
    angle = 15,
    pointOnCircle = 16,
    pointOnEllipse = 17,
    ellipseMajorRadius = 18,
    ellipseMinorRadius = 19,
    splineTangent = 20,
    sharedMidpoint = 21,
};

struct MKSolveConstraint {
    std::int32_t constraintId = 0;
    std::int32_t kind = 0;  // an MKConstraintKind value; unknown values add nothing
    double value = 0;
    std::int32_t pointA = 0;
    std::int32_t pointB = 0;
    std::int32_t entityA = 0;
    std::int32_t entityB = 0;
    std::int32_t other = 0;
    std::int32_t other2 = 0;
};

static_assert(std::is_trivially_copyable_v<MKSolvePoint> && std::is_trivially_copyable_v<MKSolveConstraint>);

}  // namespace morvo
