#pragma once
// What a constraint's face or edge stands for geometrically: a plane, an
// axis or a circle, read off a component's shape in the component's own
// coordinates and carried into assembly space by a placement.
#include <optional>
#include <string>

#include "kernel/MKTypes.h"
#include "model/assembly/Placement.h"

namespace morvo {

struct AssemblyPrimitive {
    enum class Case { plane, axis, circle };

    Case kind = Case::plane;
    // A point of the plane or of the line, or the circle's centre.
    MKVec3 point;
    // The plane's outward normal, the line's direction or the circle's axis;
    // unit length when read off a shape.
    MKVec3 normal;
    // Circles only.
    double radius = 0;

    bool operator==(const AssemblyPrimitive&) const = default;

    static AssemblyPrimitive plane(const MKVec3& point, const MKVec3& normal);
    static AssemblyPrimitive axis(const MKVec3& point, const MKVec3& direction);
    static AssemblyPrimitive circle(const MKVec3& centre, const MKVec3& normal, double radius);

    // A named flat face is a plane and a cylindrical one an axis; a named
    // circular edge is a circle and a straight one an axis through its
    // middle. The face is read when both names are given. Nothing for a name
    // the shape lacks, other kinds of face or edge, or no name at all.
    static std::optional<AssemblyPrimitive> fromShape(const std::optional<std::string>& face,
                                                      const std::optional<std::string>& edge, const MKShape& shape);

    // Points turned and shifted, directions only turned (not renormalised).
    AssemblyPrimitive transformed(const Placement& placement) const;
};

}  // namespace morvo
