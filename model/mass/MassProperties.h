#pragma once
// The part's mass properties and materials: measuring a kernel shape, the
// built-in material table, and the texts every mass-related figure is shown in.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

// Volume (mm³), area (mm²), centre of mass and the principal moments and axes.
struct MassProperties {
    double volume = 0;
    double surfaceArea = 0;
    MKVec3 centreOfMass;
    MKVec3 principalMoments;
    std::vector<MKVec3> principalAxes;  // paired with the moments; empty when unknown
    bool operator==(const MassProperties&) const = default;
};

// A material a part can be made of. Densities in g/cm³, strengths in MPa.
struct PartMaterial {
    std::string id;
    std::string name;
    double density = 0;
    double yieldStrength = 0;
    bool operator==(const PartMaterial&) const = default;

    // The thirteen materials, in menu order; users cannot add any.
    static const std::vector<PartMaterial>& builtIn();
    // Exact, case-sensitive; nothing for a missing or unknown id, never a default.
    static std::optional<PartMaterial> withId(const std::optional<std::string>& id);
};

// Volume, area, centre of mass and principal moments and axes of a shape, or
// nothing when it has no positive volume. Kernel failures never raise: a
// failed centre is the origin, failed inertia zero moments and no axes.
std::optional<MassProperties> massPropertiesOf(const MKShapeRef& shape);

// The mass moments in g·mm², in the kernel's order; nothing without a material.
std::optional<std::array<double, 3>> massMoments(const MassProperties& properties,
                                                 const std::optional<PartMaterial>& material);
// Whether the principal axes are the model's own: exactly three, each with
// one component above 1e-4 in magnitude.
bool axesAreModelAxes(const MassProperties& properties);

// A volume in mm³: "%.1f mm³" below 1000 in magnitude, else "%.2f cm³".
std::string formatVolume(double cubicMillimetres);
// An area in mm²: "%.1f mm²" below 10000 in magnitude, else "%.2f cm²".
std::string formatArea(double squareMillimetres);
// A mass in grams: "%.3f kg" from 1000, "%.1f g" from 1, else "%.3f g".
std::string formatMass(double grams);
// "(%.4f, %.4f, %.4f)", never writing a minus zero.
std::string formatAxis(const MKVec3& axis);
// Three mass moments in g·mm², all in kg·mm² once the largest reaches 1000.
std::string formatInertia(const std::array<double, 3>& moments);

}  // namespace morvo
