#pragma once
// The document's printing state: the print check of the current shape, its
// thresholds, and the layer being scrubbed.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/observe/ObservedProperty.h"

namespace morvo {

// The print check of the current shape: its thresholds and findings.
struct PrintCheck {
    struct Finding {
        enum class Kind { overhang, thinWall };
        std::int64_t faceId = 0;
        Kind kind = Kind::overhang;
        double measure = 0;  // the face's angle in degrees, or the wall thickness
        bool operator==(const Finding&) const = default;
    };
    double overhang = 45;
    double minimumWall = 0.8;
    std::vector<Finding> findings;
    bool operator==(const PrintCheck&) const = default;
};

struct PrintingState {
    ObservedProperty<bool> showsPrintCheck{false};
    ObservedProperty<std::optional<double>> printScrubZ;
    ObservedProperty<std::optional<PrintCheck>> printCheck;
    ObservedProperty<double> printCheckOverhang{45.0};
    ObservedProperty<double> printCheckWall{0.8};
};

}  // namespace morvo
