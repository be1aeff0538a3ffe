#pragma once
// Opens a window for the demo and runs it until closed.

#include <functional>
#include <string>

#include "platform/ui/core/View.h"

namespace morvo {

// 0 when the window ran and was closed; 1 with `error` set when none could be opened.
int runDemoWindow(const std::string& title, gfx::Size size, std::function<ui::View()> root, std::string* error);

}  // namespace morvo
