#pragma once
// Renders a view into an image with no window, no SDL and no display.
// Still drawing: no caret, no focus ring, every change at its final state.

#include <functional>
#include <optional>

#include "platform/gfx/image/Image.h"
#include "platform/ui/core/Environment.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

struct OffscreenOptions {
    double width = 1440;                          // points
    std::optional<double> height = std::nullopt;  // none: the content's ideal height
    double scale = 2;
    std::function<void(Environment&)> environment = nullptr;  // writers at the root
};

// No image when a surface of that size cannot be made or drawn.
std::optional<gfx::Image> renderOffscreen(std::function<View()> root, const OffscreenOptions& options);

}  // namespace morvo::ui
