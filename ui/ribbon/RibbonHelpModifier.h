#pragma once
// Hangs the glossary help of a title on a ribbon control. In the light
// appearance, inside a window with a tooltip host, resting on the control
// shows the host's card for the title; in the dark appearance, and wherever
// no host is, the control carries the full help text as its help tag.

#include <string>

#include "platform/ui/core/Environment.h"
#include "platform/ui/core/View.h"

namespace morvo {

// Whether controls under `env` show the hover card instead of a help tag.
bool showsRibbonHoverCards(const ui::Environment& env);

// `control` wearing the help of `title`.
ui::View ribbonHelp(ui::View control, const std::string& title);

}  // namespace morvo
