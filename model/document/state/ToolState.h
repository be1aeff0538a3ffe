#pragma once
// The tools in hand, the features they edit, their ghosts on the model, and
// the values each tool remembers for next time.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/document/DocumentHolders.h"
#include "model/part/Feature.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct ArmedHole {
    std::string size;
    HoleStyle style = HoleStyle::clearance;
    bool operator==(const ArmedHole&) const = default;
};
struct ArmedText {
    std::string text;
    double height = 0;
    double depth = 0;
    bool emboss = false;
    std::optional<std::string> font;
    std::optional<std::string> inlayColour;
    std::optional<std::string> svg;
    std::optional<std::string> artworkName;
    bool operator==(const ArmedText&) const = default;
};
struct ArmedLattice {
    LatticeStyle style = LatticeStyle::dimples;
    std::optional<double> pitch;
    std::optional<double> diameter;
    double margin = 0;
    std::optional<double> depth;
    bool operator==(const ArmedLattice&) const = default;
};

// A distance drawn on the model while a tool is in hand.
struct GhostDimension {
    MKVec3 from, to;
    double distance = 0;
    MKVec3 along;
    bool operator==(const GhostDimension&) const = default;
};

struct HoleGhostTarget {
    std::string faceName;
    MKVec3 point;
    bool operator==(const HoleGhostTarget&) const = default;
};

struct ToolState {
    // ---- remembered tool values (millimetres; the draft angle in degrees)
    ObservedProperty<double> lastSketchFilletRadius{3.0};
    ObservedProperty<double> lastSketchOffset{5.0};
    ObservedProperty<double> lastFilletRadius{2.0};
    ObservedProperty<std::optional<double>> lastFilletRadiusEnd;
    ObservedProperty<double> lastChamferDistance{1.5};
    ObservedProperty<double> lastDomeHeight{4.0};
    ObservedProperty<double> lastDomeRadius{0};
    ObservedProperty<double> lastShellThickness{2.0};
    ObservedProperty<double> lastDraftAngle{3.0};
    ObservedProperty<double> lastExtrudeDepth{10.0};
    ObservedProperty<double> lastEndOffset{5.0};
    ObservedProperty<double> lastWeldReach{0};
    ObservedProperty<int> lastStretchedEnds{0};

    // ---- tools in hand and edit targets
    ObservedProperty<std::optional<ArmedHole>> armedHole;
    ObservedProperty<std::optional<ArmedText>> armedText;
    ObservedProperty<std::optional<ArmedLattice>> armedLattice;
    ObservedProperty<std::optional<ArmedBodyMove>> armedBodyMove;
    ObservedProperty<std::optional<BodyDrag>> bodyDrag;
    ObservedProperty<std::optional<int>> moveBodyToEdit;
    ObservedProperty<std::optional<int>> patternToEdit;
    ObservedProperty<std::optional<int>> latticeToEdit;
    ObservedProperty<std::optional<int>> mirrorBodyToEdit;
    ObservedProperty<std::optional<int>> splitBodyToEdit;
    ObservedProperty<std::optional<int>> gearToEdit;
    ObservedProperty<std::vector<std::array<float, 3>>> holeGhost;
    ObservedProperty<std::optional<HoleGhostTarget>> holeGhostTarget;
    ObservedProperty<std::vector<GhostDimension>> holeGhostDimensions;
    ObservedProperty<std::optional<double>> holeGhostAngle;
    ObservedProperty<std::vector<GhostDimension>> cursorClearances;
    ObservedProperty<std::optional<double>> cursorClearanceAngle;
    ObservedProperty<bool> skadisUsedFallbackUp{false};
};

}  // namespace morvo
