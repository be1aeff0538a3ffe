#pragma once
// Hangs the glossary help of a title on a ribbon control. The light
// appearance's hover card installs itself here; until it does, and always in
// the dark appearance, the control carries the full help text as its help tag.

#include <functional>
#include <string>

#include "platform/ui/core/View.h"

namespace morvo {

// Wraps a control so that resting on it shows the card for `title`.
using RibbonHoverCard = std::function<ui::View(ui::View control, const std::string& title)>;
void installRibbonHoverCard(RibbonHoverCard card);

// `control` wearing the help of `title`.
ui::View ribbonHelp(ui::View control, const std::string& title);

}  // namespace morvo
