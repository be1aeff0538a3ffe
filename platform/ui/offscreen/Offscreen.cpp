#include "platform/ui/offscreen/Offscreen.h"

#include <cmath>

#include "platform/ui/core/Window.h"

namespace morvo::ui {

std::optional<gfx::Image> renderOffscreen(std::function<View()> root, const OffscreenOptions& o) {
    if (!(o.width > 0) || !(o.scale > 0) || (o.height && !(*o.height > 0))) return std::nullopt;
    Window window(std::move(root));
    window.environment().set(showsCaretKey, false);
    if (o.environment) o.environment(window.environment());
    double height = o.height.value_or(1);
    window.setSize({o.width, height});
    window.update();
    if (!o.height) {
        // Natural height: as tall as the content wants at this width.
        height = std::ceil(window.root()->sizeThatFits({o.width, std::nullopt}).height);
        if (!(height > 0)) return std::nullopt;
        window.setSize({o.width, height});
    }
    auto image = gfx::Image::make(int(std::lround(o.width * o.scale)), int(std::lround(height * o.scale)), o.scale);
    if (!image) return std::nullopt;
    image->clear();
    if (!window.render(*image)) return std::nullopt;
    return image;
}

}  // namespace morvo::ui
