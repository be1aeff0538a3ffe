#pragma once

// The line overlay of sketches and CAM that the viewport draws over the model:
// 22 layers of model-space points. Line layers are line lists (each pair of
// points is a segment); `points`, `selectedPoints` and `grips` are point lists.

#include "ui/viewport/ViewMath.h"

#include <array>
#include <string_view>
#include <vector>

namespace morvo {

struct SketchOverlay {
    using Layer = std::vector<Float3>;

    Layer grid;
    Layer curves;
    Layer construction;
    Layer guides;
    Layer holeGhost;
    Layer threads;
    Layer toolCuts;
    Layer toolRapids;
    Layer toolLeads;
    Layer toolPlunges;
    Layer toolDim;
    Layer toolMarker;
    Layer hovered;
    Layer selectedCurves;
    Layer preview;
    Layer points;
    Layer selectedPoints;
    Layer snapMarker;
    Layer pickedRegions;
    Layer blamed;
    Layer doomed;
    Layer grips;

    struct LayerField {
        std::string_view name;
        Layer SketchOverlay::*field;
    };

    // Every layer with its field name, in field order.
    static constexpr std::array<LayerField, 22> kLayers{{
        {"grid", &SketchOverlay::grid},
        {"curves", &SketchOverlay::curves},
        {"construction", &SketchOverlay::construction},
        {"guides", &SketchOverlay::guides},
        {"holeGhost", &SketchOverlay::holeGhost},
        {"threads", &SketchOverlay::threads},
        {"toolCuts", &SketchOverlay::toolCuts},
        {"toolRapids", &SketchOverlay::toolRapids},
        {"toolLeads", &SketchOverlay::toolLeads},
        {"toolPlunges", &SketchOverlay::toolPlunges},
        {"toolDim", &SketchOverlay::toolDim},
        {"toolMarker", &SketchOverlay::toolMarker},
        {"hovered", &SketchOverlay::hovered},
        {"selectedCurves", &SketchOverlay::selectedCurves},
        {"preview", &SketchOverlay::preview},
        {"points", &SketchOverlay::points},
        {"selectedPoints", &SketchOverlay::selectedPoints},
        {"snapMarker", &SketchOverlay::snapMarker},
        {"pickedRegions", &SketchOverlay::pickedRegions},
        {"blamed", &SketchOverlay::blamed},
        {"doomed", &SketchOverlay::doomed},
        {"grips", &SketchOverlay::grips},
    }};

    bool isEmpty() const {
        for (const LayerField& layer : kLayers)
            if (!(this->*layer.field).empty()) return false;
        return true;
    }
};

}  // namespace morvo
