#pragma once
// The pictures of tools, keyed by the tool's title in upper case ("EXTRUDE",
// "SNAP-FIT HOOK"). The guides install the drawings; until they do, no title
// has one and a tooltip card is drawn without its picture band.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/View.h"

namespace morvo {

using ToolIllustrations = std::function<std::optional<ui::View>(const std::string& upperTitle)>;
void installToolIllustrations(ToolIllustrations illustrations);

// The illustration of `upperTitle`, drawn with the light palette, or none.
std::optional<ui::View> toolIllustration(const std::string& upperTitle);

}  // namespace morvo
