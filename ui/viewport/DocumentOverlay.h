#pragma once

// The document's line overlay on its viewport: the hole tool's ghost over the
// model, the model's own layers (thread marks, build volume, stock and
// toolpaths), or the sketch under edit with its curve colour and grid plane.
// Every call rebuilds every layer and replaces the renderer's overlay.

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "ui/viewport/ViewportRenderer.h"

namespace morvo {

// The sketch curves' colour: red when the sketch did not solve, blue while it
// has freedom left or holds only construction geometry, else near-white.
Float4 sketchCurveColour(const Sketch& sketch);

// The overlay of the document as it is now, on that renderer; the grid plane
// is set while sketching and cleared (with one redraw) when left.
void updateViewportOverlay(Document& document, ViewportRenderer& renderer);

// Fills the document's overlay hook, when nothing else has, so that it
// reaches the viewport renderer behind the document's renderer adapter.
void installViewportOverlay(DocumentServices& services);

}  // namespace morvo
