#pragma once

// The 3-D viewport hosted in a window: a focusable view of the kind the
// window's focus helpers look for, which keeps one InteractiveViewport for as
// long as it is shown. Made the first time it is shown, it points the
// renderer's frame and redraw callbacks at the view (held weakly) and fills
// the document's call to give the keyboard back to the viewport; every
// update pass hands it the current document and shows a pointer it hid once
// the sketch is left; when it goes it shows the pointer, lets go of the
// renderer and the document, and empties that call again. It draws only the
// renderer's picture.

#include "model/document/Document.h"
#include "platform/ui/core/View.h"
#include "ui/viewport/InteractiveViewport.h"
#include "ui/viewport/ViewportRenderer.h"

#include <memory>

namespace morvo {

ui::View ViewportView(std::shared_ptr<ViewportRenderer> renderer, std::shared_ptr<Document> document);

// The interactive view behind a hosted viewport's node; null for any other node.
InteractiveViewport* interactiveViewportOf(ui::Node* node);

}  // namespace morvo
