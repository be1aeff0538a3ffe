#pragma once
// Two small services of the overlays drawn over the viewport: where a model
// point lies in the viewport, and a short orange label on a dark pill.

#include <optional>
#include <string>

#include "kernel/MKTypes.h"
#include "platform/gfx/geom/Geometry.h"

namespace morvo::ui {
class CanvasContext;
}

namespace morvo {

class Document;

// A model point in viewport points (origin top left, y down), by the
// view-projection the viewport keeps in the document; none before the
// viewport is laid out (1 point or less either way) or for a point on or
// behind the eye plane.
std::optional<gfx::Point> projectToView(const Document& document, const MKVec3& point);

// The pill behind a label whose text measures `text` (at most 400 × 40
// points): 8 points wider and 4 taller, centred on `centre`.
gfx::Rect viewportLabelPill(gfx::Size text, gfx::Point centre);
// The text in 10-point medium monospace, orange, on a black pill at 0.55.
void drawViewportLabel(const std::string& text, ui::CanvasContext& canvas, gfx::Point centre);

}  // namespace morvo
