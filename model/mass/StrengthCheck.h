#pragma once
// The part read as a beam along one model axis: held at one end of its
// extent and loaded at the other. The kernel measures the cross-sections;
// this turns them into stresses, the worst of them against the material's
// yield strength, and the caveats that go with the figure.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/mass/MassProperties.h"

namespace morvo {

struct StrengthCheck {
    // One cross-section, lengths in mm. A station where the plane misses the
    // solid carries its `at` and zeros.
    struct Station {
        double at = 0;
        double area = 0;     // mm²
        double momentU = 0;  // mm⁴, about the U axis through the centroid
        double momentV = 0;  // mm⁴
        double fibreV = 0;   // largest distance along V from the centroid
        double fibreU = 0;
        double perimeter = 0;
        bool operator==(const Station&) const = default;
    };

    // acrossU bends about V, acrossV about U; along pulls or pushes.
    enum class Pull { acrossU, acrossV, along };
    static std::string_view rawValue(Pull pull);
    // Nothing for a string that names no direction.
    static std::optional<Pull> pullFromRaw(std::string_view raw);

    struct Load {
        int axis = 0;  // 0 X, 1 Y, 2 Z
        double newtons = 0;
        Pull pull = Pull::acrossV;
        bool heldAtLowEnd = true;
        std::string materialId = "pla";
        double skin = 0;  // mm; 0 or less reads the part as solid
        double infill = 1;
        bool operator==(const Load&) const = default;
    };

    std::vector<Station> stations;  // by increasing `at`
    Load load;
    std::pair<double, double> span{0, 0};  // the extent along the load's axis

    // The station carrying the largest stress and that stress in MPa; the
    // first of equal stresses wins. Nothing when no station carries the load.
    std::optional<std::pair<Station, double>> worst() const;
    // The load's material, PLA for an unknown id.
    PartMaterial material() const;
    // The span over the largest thickness; 0 without a thickness.
    double slenderness() const;
    std::vector<std::string> notes() const;
    std::string summary() const;

    // Materials that print in layers, in the order the notes know them.
    static const std::vector<std::string>& printedMaterialIds();
};

}  // namespace morvo
