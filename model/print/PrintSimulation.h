#pragma once
// The part sliced layer by layer through the kernel, and what follows from
// the layers: print time, filament, weight and cost, the runs of wall too
// thin to print solid, and plain-language warnings.
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

struct PrinterProfile;

struct PrintSimulation {
    struct Settings {
        double layerHeight = 0.2;
        double extrusionWidth = 0.42;  // one bead
        int walls = 2;
        double infill = 0.15;  // 0…1
        double speed = 60;     // mm/s
        double firstLayerSpeed = 20;
        double filamentDiameter = 1.75;
        double overhead = 0.12;  // travel and the like, as a fraction of the time
        std::string materialId = "pla";
        double overhangAngle = 45;  // degrees from vertical
        double pricePerKg = 20;
        bool checksThinWalls = true;
        bool operator==(const Settings&) const = default;

        // The settings a printer gives: its layer, bead (1.05 nozzles),
        // speeds, filament, material, overhang and price.
        static Settings forPrinter(const PrinterProfile& printer);
    };

    // One layer as the kernel measured it, from the bottom up.
    struct Layer {
        double z = 0;  // the middle of the layer
        double area = 0;
        double perimeter = 0;
        double unsupported = 0;  // beyond the reach of the layer below, mm²
        double thin = 0;         // narrower than two beads, mm²
        double thinX = 0, thinY = 0;
        bool operator==(const Layer&) const = default;
    };

    // A run of consecutive thin layers.
    struct ThinWall {
        double from = 0, to = 0;  // bottom of its first layer, top of its last
        Layer worst;
        double volume = 0;  // mm³
        bool operator==(const ThinWall&) const = default;
    };

    struct Warning {
        std::string title;
        std::string detail;
        std::optional<double> z;  // where the section view should go
        bool operator==(const Warning&) const = default;
    };

    std::vector<Layer> layers;
    Settings settings;

    // One kernel call, and one more for the reference, whose overhangs
    // replace the part's layer by layer when the layer counts agree (a
    // failing or mismatched reference is ignored). None with the kernel's
    // refusal in `error`. Touches nothing but its arguments: safe on any thread.
    static std::optional<PrintSimulation> slice(const MKShapeRef& shape, const MKShapeRef& reference,
                                                const Settings& settings, KernelError* error = nullptr);

    double pathLength() const;  // mm of bead
    double grams() const;
    double filamentMetres() const;
    double cost() const;
    double minutes() const;
    std::optional<Layer> worstOverhangLayer() const;
    // Largest volume first; equal volumes keep their order from the bed up.
    std::vector<ThinWall> thinWalls() const;
    // In the order: supports, thin walls, bed, neck. Floors in mm².
    std::vector<Warning> warnings(double overhangFloor, double bedFloor) const;
    std::string summary() const;
};

// "59 min", "1 h 05 min"; "—" for an estimate that is not a number.
std::string printTimeText(double minutes);

}  // namespace morvo
