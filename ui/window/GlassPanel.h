#pragma once
// The look of the window's floating cards: in light a raised opaque card
// with a hairline and two shades; in dark the flat form of the glass (this
// platform draws no glass effect, so every run renders alike).

#include "platform/ui/core/View.h"
#include "platform/ui/draw/Draw.h"

namespace morvo {

// A default card takes the window's standard light card shape (a rounded
// rectangle of radius 10) whatever `shape` is given. The appearance comes
// from the environment.
ui::View GlassPanel(ui::View content, ui::ShapeFn shape, bool isDefaultCard);

}  // namespace morvo
