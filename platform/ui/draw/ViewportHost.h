#pragma once
// A viewport host: a view that reserves a rectangle of the window for a 3-D
// picture drawn by the graphics device. A window that composes on the device
// draws the content in that rectangle under the UI layer, where the host
// leaves a transparent hole; views above the host still draw over it. Where
// there is no device pass (offscreen renders, the CPU window path) the host
// draws the content's last picture itself, filling its frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/image/Image.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// Where a viewport is drawn this frame, in device pixels of the window with
// the origin at the top left.
struct ViewportArea {
    int x = 0, y = 0, width = 0, height = 0;
    // The window's drawable height, for passes that count rows from the bottom.
    int drawableHeight = 0;
    double scale = 1;
};

class ViewportContent {
public:
    virtual ~ViewportContent() = default;
    // Draws into the device's current framebuffer, whose viewport and scissor
    // are already set to `area`; false (with a sentence) when it cannot.
    virtual bool drawOnDevice(const ViewportArea& area, std::string* error) = 0;
    // The last picture drawn, for places without a device pass; null when
    // there is none yet.
    virtual std::shared_ptr<const gfx::Image> lastPicture() const = 0;

    // Asks the windows that show this content to draw it again, without
    // repainting their UI layer.
    void setNeedsRedraw();
    int redrawGeneration() const { return generation_; }
    // Set by the window that last showed the content.
    std::function<void()> onNeedsRedraw;

private:
    int generation_ = 0;
};

// A host placed by the last render of a window.
struct ViewportPlacement {
    std::shared_ptr<ViewportContent> content;
    gfx::Rect pixels;  // device pixels, top-left origin, within the window
};

View ViewportHost(std::shared_ptr<ViewportContent> content);

// The host's content and where it was placed, filled by hosts while a window
// renders. A window that composes on the device sets `punchHoles`.
struct ViewportCollector {
    bool punchHoles = false;
    std::vector<ViewportPlacement> placements;
};
inline const EnvironmentKey<std::shared_ptr<ViewportCollector>> viewportCollectorKey{nullptr};

}  // namespace morvo::ui
