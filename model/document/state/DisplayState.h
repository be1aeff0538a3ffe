#pragma once
// How the document is shown: the viewport's camera, projection, size and the
// edges of the chrome around it, the section, the readouts drawn on the
// model, and which panels are open.
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/document/DocumentHolders.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

enum class SectionAxis { x, y, z };

struct ViewportSize {
    double width = 0, height = 0;
    bool operator==(const ViewportSize&) const = default;
};

struct PinnedMeasurement {
    int id = 0;
    std::string text;
    MKVec3 from, to;
    bool operator==(const PinnedMeasurement&) const = default;
};

struct CameraBeforeSketch {
    int sketchId = 0;
    OrbitView camera;
    bool operator==(const CameraBeforeSketch&) const = default;
};

inline std::array<float, 16> identityMatrix() {
    std::array<float, 16> m{};
    for (std::size_t i = 0; i < 4; ++i) m[i * 5] = 1;
    return m;
}

struct DisplayState {
    ObservedProperty<bool> viewportStyleChosen{false};
    ObservedProperty<bool> showingIssues{false};
    ObservedProperty<bool> showsFaceDimensions{false};
    ObservedProperty<std::optional<SectionAxis>> sectionAxis;
    ObservedProperty<double> sectionOffset{0};
    ObservedProperty<bool> sectionFlipped{false};
    ObservedProperty<std::array<float, 16>> viewProjection{identityMatrix()};
    ObservedProperty<ViewportSize> viewportPointSize;
    ObservedProperty<double> chromeTopEdge{0};
    ObservedProperty<double> chromeLeadingEdge{0};
    ObservedProperty<double> chromeBottomEdge{std::numeric_limits<double>::infinity()};
    ObservedProperty<double> viewportScale{2.0};
    ObservedProperty<std::vector<CameraBookmark>> cameraBookmarks;
    ObservedProperty<std::optional<CameraBeforeSketch>> cameraBeforeSketch;
    ObservedProperty<std::optional<double>> lastGridStep;
    ObservedProperty<std::optional<std::string>> gridStepReadout;
    ObservedProperty<std::vector<PinnedMeasurement>> pinnedMeasurements;
    ObservedProperty<int> nextMeasurementId{1};
    ObservedProperty<bool> showsHistory{false};
    ObservedProperty<bool> showingUpdates{false};
    ObservedProperty<bool> showingWhatsNew{false};
    ObservedProperty<bool> showingGuides{false};
    ObservedProperty<bool> showingFastenerSizes{false};
    ObservedProperty<std::shared_ptr<Guide>> guide;
};

}  // namespace morvo
