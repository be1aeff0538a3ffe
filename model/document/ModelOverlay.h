#pragma once
// The line layers the viewport draws over the model outside a sketch:
// thread marks of tapped holes, the printer's build volume, the CAM stock
// with its machine zero, and the toolpaths by the role of each move. Plain
// single-precision point pairs, rebuilt from the document on every call; the
// window's overlay takes them layer by layer.
#include <optional>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/cam/Toolpath.h"
#include "model/document/RegionGeometry.h"

namespace morvo {

class Document;
struct CAMStock;

struct ModelOverlay {
    OverlayLines guides, threads, toolCuts, toolRapids, toolLeads, toolPlunges, toolDim, toolMarker, hovered;
    bool operator==(const ModelOverlay&) const = default;
};

// The machine at one moment of the simulation's playback: the operation
// running, the tool, and the moves of that operation already cut.
struct SimulationFrame {
    int operationId = 0;
    MKVec3 tool;  // the tip
    double diameter = 0;
    MKVec3 axis{0, 0, 1};
    std::vector<Toolpath::Segment> done;
};

// The stock's twelve edges dashed 3 mm on 2 mm, then a cross through the
// machine zero along x, y and z, each arm 0.04 × the stock's diagonal.
OverlayLines stockGuideLines(const CAMStock& stock);

// The segments of one toolpath by role: cuts, leads, plunges and ramps, and
// rapids dashed 2 mm on 2 mm. Dimmed, every move but a rapid goes to
// toolDim and rapids are not drawn.
void addToolpathLines(ModelOverlay& overlay, const std::vector<Toolpath::Segment>& segments, bool dimmed);

// Rings along every free point of each tapped hole feature that is not
// suppressed, has a depth and a known size: one a pitch down the hole, at
// its diameter.
OverlayLines threadMarkLines(const Document& document);

// The layers over the model in the document's workspace: thread marks
// always; the build volume while printing; the stock, the machine zero and
// the toolpaths while manufacturing (the playback of the simulation when a
// frame is shown, else the selected, hovered and dimmed operations).
ModelOverlay modelOverlay(const Document& document);

}  // namespace morvo
