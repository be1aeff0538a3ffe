#include "model/mass/MassProperties.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "kernel/MKKernel.h"
#include "platform/text/NumberText.h"

namespace morvo {

const std::vector<PartMaterial>& PartMaterial::builtIn() {
    static const std::vector<PartMaterial> materials{
        {"al6061", "Aluminium 6061", 2.70, 270},
        {"al7075", "Aluminium 7075", 2.81, 460},
        {"steel", "Mild steel", 7.85, 250},
        {"ss304", "Stainless 304", 8.00, 215},
        {"brass", "Brass", 8.47, 200},
        {"copper", "Copper", 8.96, 70},
        {"ti64", "Titanium Grade 5", 4.43, 830},
        {"abs", "ABS", 1.04, 40},
        {"pla", "PLA", 1.24, 50},
        {"petg", "PETG", 1.27, 50},
        {"nylon", "Nylon 6", 1.14, 45},
        {"pom", "Delrin (POM)", 1.41, 65},
        {"pc", "Polycarbonate", 1.20, 60},
    };
    return materials;
}

std::optional<PartMaterial> PartMaterial::withId(const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    for (const auto& material : builtIn()) {
        if (material.id == *id) return material;
    }
    return std::nullopt;
}

std::optional<MassProperties> massPropertiesOf(const MKShapeRef& shape) {
    if (!shape) return std::nullopt;
    MassProperties properties;
    // The surface integral needs nothing from the volume one, and on a part
    // with many faces each takes long enough to be worth a second core.
    auto area = std::async(std::launch::async, [shape] { return MKKernel::surfaceAreaOf(shape); });
    // One integration gives the volume, the centre and the inertia; each
    // rebuild asks for all three.
    const MKKernel::VolumeMeasures measures = MKKernel::volumeMeasuresOf(shape);
    properties.surfaceArea = area.get();
    properties.volume = measures.volume;
    if (!(properties.volume > 0)) return std::nullopt;
    if (measures.hasCentre) properties.centreOfMass = {measures.centre[0], measures.centre[1], measures.centre[2]};
    if (measures.hasInertia) {
        const double* m = measures.moments;
        const double* a = measures.axes;
        properties.principalMoments = {m[0], m[1], m[2]};
        for (int i = 0; i < 3; ++i) properties.principalAxes.push_back({a[3 * i], a[3 * i + 1], a[3 * i + 2]});
    }
    return properties;
}

std::optional<std::array<double, 3>> massMoments(const MassProperties& properties,
                                                 const std::optional<PartMaterial>& material) {
    if (!material) return std::nullopt;
    // mm⁵ at g/cm³: the division by 1000 turns cm³ into mm³.
    const MKVec3& m = properties.principalMoments;
    double density = material->density;
    return std::array<double, 3>{m.x * density / 1000, m.y * density / 1000, m.z * density / 1000};
}

bool axesAreModelAxes(const MassProperties& properties) {
    if (properties.principalAxes.size() != 3) return false;
    return std::all_of(properties.principalAxes.begin(), properties.principalAxes.end(), [](const MKVec3& axis) {
        int large = 0;
        for (double c : {axis.x, axis.y, axis.z}) large += std::fabs(c) > 1e-4 ? 1 : 0;
        return large == 1;
    });
}

std::string formatVolume(double cubicMillimetres) {
    if (std::fabs(cubicMillimetres) < 1000) return cformat("%.1f mm³", cubicMillimetres);
    return cformat("%.2f cm³", cubicMillimetres / 1000);
}

std::string formatArea(double squareMillimetres) {
    if (std::fabs(squareMillimetres) < 10000) return cformat("%.1f mm²", squareMillimetres);
    return cformat("%.2f cm²", squareMillimetres / 100);
}

std::string formatMass(double grams) {
    double size = std::fabs(grams);
    if (size >= 1000) return cformat("%.3f kg", grams / 1000);
    if (size >= 1) return cformat("%.1f g", grams);
    return cformat("%.3f g", grams);
}

std::string formatAxis(const MKVec3& axis) {
    auto tidy = [](double c) { return std::fabs(c) < 5e-5 ? 0.0 : c; };
    return cformat("(%.4f, %.4f, %.4f)", tidy(axis.x), tidy(axis.y), tidy(axis.z));
}

std::string formatInertia(const std::array<double, 3>& moments) {
    double largest = std::max({std::fabs(moments[0]), std::fabs(moments[1]), std::fabs(moments[2])});
    if (largest >= 1000)
        return cformat("%.2f · %.2f · %.2f kg·mm²", moments[0] / 1000, moments[1] / 1000, moments[2] / 1000);
    return cformat("%.2f · %.2f · %.2f g·mm²", moments[0], moments[1], moments[2]);
}

}  // namespace morvo
