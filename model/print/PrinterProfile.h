#pragma once
// The one 3D printer the user prints on: its build volume, nozzle, layer,
// overhang limit, fit clearance, filament, price and speeds. It belongs to
// the user, not the document, and lives in the user defaults.
#include <array>
#include <string>
#include <variant>
#include <vector>

namespace morvo {

class UserDefaults;

struct PrinterProfile {
    std::string id;
    std::string name;
    std::array<double, 3> bed{};  // X, Y, Z in mm
    double nozzle = 0.4;
    double layerHeight = 0.2;
    double overhangAngle = 45;  // degrees from vertical
    double fitClearance = 0.3;  // mm per side
    double filamentDiameter = 1.75;
    double pricePerKg = 20;
    double speed = 60;            // mm/s
    double firstLayerSpeed = 20;  // mm/s
    std::string materialId = "pla";

    bool operator==(const PrinterProfile&) const = default;

    // The verdict of the bed check.
    struct BedFit {
        enum class Case { tooBig, fits, fitsTurned };
        Case verdict = Case::fits;
        std::string reasons;  // tooBig only: by how much, X, Y, height order
        bool operator==(const BedFit&) const = default;
    };

    static constexpr const char* kDefaultsKey = "printerProfile";

    // The seven built-in printers, in menu order; the first is a fresh
    // installation's.
    static const std::vector<PrinterProfile>& presets();

    // The stored profile, or the first preset when nothing usable is stored;
    // never changes what is stored.
    static PrinterProfile load(const UserDefaults& defaults);
    // The process's own settings.
    static PrinterProfile load();
    // Replaces the stored profile; a store that cannot be written keeps what
    // it had and nothing is reported.
    void save(UserDefaults& defaults) const;

    // Whether a part of this size (mm) fits the bed, straight or turned a
    // quarter about Z. Exact comparisons: a size equal to the bed fits.
    BedFit bedFit(const std::array<double, 3>& size) const;
};

}  // namespace morvo
