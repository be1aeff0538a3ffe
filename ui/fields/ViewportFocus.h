#pragma once
// Giving the keyboard focus back to the 3-D viewport after an entry, so keys
// act on the model again. The viewport's view is a focusable view of the
// kind below; giving the focus back does nothing in a window without one.

#include "platform/ui/core/Window.h"

namespace morvo {

inline constexpr const char* kViewportViewKind = "InteractiveViewport";

// The first view of the viewport's kind below the window's root, depth
// first (each view before its own children), or none.
ui::Node* findViewportView(ui::Window& window);
// On a later turn of the main queue: focuses the viewport view unless it
// already has the focus; when the window refuses, ends all editing and asks
// once more. Nothing happens without a window or a viewport view.
void focusViewport(std::weak_ptr<ui::Window*> window);

}  // namespace morvo
