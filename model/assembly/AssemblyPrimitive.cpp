#include "model/assembly/AssemblyPrimitive.h"

#include <cmath>

#include "kernel/MKShape.h"

namespace morvo {

namespace {

// The direction at unit length; nothing for one with no length, which would
// leave the constraint's equations without a number to work with.
std::optional<MKVec3> unit(const MKVec3& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(n > 0) || !std::isfinite(n)) return std::nullopt;
    return MKVec3{v.x / n, v.y / n, v.z / n};
}

std::optional<AssemblyPrimitive> faceOf(const std::string& name, const MKShape& shape) {
    if (shape.faceIdForName(name) < 1) return std::nullopt;
    if (auto face = shape.planeForFaceNamed(name)) {
        const MKPlane& p = face->plane();
        if (auto normal = unit({p.normalX, p.normalY, p.normalZ}))
            return AssemblyPrimitive::plane({p.originX, p.originY, p.originZ}, *normal);
        return std::nullopt;
    }
    double point[3], direction[3];
    if (shape.axisOfFaceNamed(name, point, direction)) {
        if (auto d = unit({direction[0], direction[1], direction[2]}))
            return AssemblyPrimitive::axis({point[0], point[1], point[2]}, *d);
    }
    return std::nullopt;
}

std::optional<AssemblyPrimitive> edgeOf(const std::string& name, const MKShape& shape) {
    const auto id = shape.edgeIdForName(name);
    if (id < 1) return std::nullopt;
    double centre[3], normal[3], radius = 0;
    if (shape.circleOfEdgeId(id, centre, normal, &radius)) {
        if (auto n = unit({normal[0], normal[1], normal[2]}))
            return AssemblyPrimitive::circle({centre[0], centre[1], centre[2]}, *n, radius);
        return std::nullopt;
    }
    MKVec3 direction, middle;
    if (shape.directionOfEdgeId(id, &direction.x, &direction.y, &direction.z) &&
        shape.centerOfEdgeId(id, &middle.x, &middle.y, &middle.z)) {
        if (auto d = unit(direction)) return AssemblyPrimitive::axis(middle, *d);
    }
    return std::nullopt;
}

}  // namespace

AssemblyPrimitive AssemblyPrimitive::plane(const MKVec3& point, const MKVec3& normal) {
    return {Case::plane, point, normal, 0};
}

AssemblyPrimitive AssemblyPrimitive::axis(const MKVec3& point, const MKVec3& direction) {
    return {Case::axis, point, direction, 0};
}

AssemblyPrimitive AssemblyPrimitive::circle(const MKVec3& centre, const MKVec3& normal, double radius) {
    return {Case::circle, centre, normal, radius};
}

std::optional<AssemblyPrimitive> AssemblyPrimitive::fromShape(const std::optional<std::string>& face,
                                                              const std::optional<std::string>& edge,
                                                              const MKShape& shape) {
    if (face) return faceOf(*face, shape);
    if (edge) return edgeOf(*edge, shape);
    return std::nullopt;
}

AssemblyPrimitive AssemblyPrimitive::transformed(const Placement& placement) const {
    return {kind, placement.transformPoint(point), placement.transformDirection(normal), radius};
}

}  // namespace morvo
