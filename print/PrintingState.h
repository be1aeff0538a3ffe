#pragma once
// The document's printing state: the print check of the current shape, its
// thresholds, and the layer being scrubbed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/observe/ObservedProperty.h"

namespace morvo {

class MKShape;
struct MKTessellation;

// The print check of the current shape: its thresholds and findings, one
// finding at most a face, in the order of the mesh's faces. Computed by
// model/print.
struct PrintCheck {
    struct Finding {
        enum class Kind { overhang, thinWall };
        std::int64_t faceId = 0;
        Kind kind = Kind::overhang;
        double measure = 0;  // the face's angle in degrees, or the wall thickness
        bool operator==(const Finding&) const = default;
    };
    double overhang = 45;  // degrees from vertical: the steepest printed without support
    double minimumWall = 0.8;
    std::vector<Finding> findings;
    bool operator==(const PrintCheck&) const = default;

    // Faces looking down past the angle (never one lying on the bed), and
    // faces behind which the wall is thinner than the minimum, on the faces
    // of the displayed mesh of that shape.
    static PrintCheck compute(const std::shared_ptr<const MKShape>& shape, const MKTessellation& mesh,
                              double overhangAngle, double minimumWall);
    std::vector<Finding> overhangs() const;
    std::vector<Finding> thinWalls() const;
    // One line for the status strip.
    std::string summary() const;
};

struct PrintingState {
    ObservedProperty<bool> showsPrintCheck{false};
    ObservedProperty<std::optional<double>> printScrubZ;
    ObservedProperty<std::optional<PrintCheck>> printCheck;
    ObservedProperty<double> printCheckOverhang{45.0};
    ObservedProperty<double> printCheckWall{0.8};
};

}  // namespace morvo
