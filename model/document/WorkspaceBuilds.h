#pragma once
// What the board and plan builders hand the document: the built board with
// its mesh and counts, the outcome of one board build, and where the floor
// plan's view stands on its sheet.
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/document/DocumentRenderer.h"

namespace morvo {

// A board built with its part bodies and copper.
struct BoardBuilt {
    MKShapeRef shape;
    MKTessellationRef mesh;
    std::vector<DocumentRenderer::FaceColour> tints;
    int bodies = 0;
    int copperItems = 0;
};

// One full board build: a failure with its sentence, or success with the
// board built or with nothing to build.
struct BoardBuildResult {
    std::optional<std::string> failure;
    std::optional<BoardBuilt> built;
};

// Where the floor plan's drawing stands on its drawing sheet.
enum class PlanSheetFit { fits, runsOff, tooBig };

}  // namespace morvo
