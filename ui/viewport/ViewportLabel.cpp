#include "ui/viewport/ViewportLabel.h"

#include <algorithm>

#include "model/document/Document.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/draw/CanvasView.h"
#include "ui/look/MorvoTheme.h"
#include "ui/viewport/GripDrag.h"

namespace morvo {

std::optional<gfx::Point> projectToView(const Document& document, const MKVec3& point) {
    // The grip layer's rule: one projection for every overlay.
    auto at = GripDimensionLayer::screenPoint(point, document.view.viewportPointSize.get(),
                                              document.view.viewProjection.get());
    if (!at) return std::nullopt;
    return gfx::Point{at->x, at->y};
}

gfx::Rect viewportLabelPill(gfx::Size text, gfx::Point centre) {
    const double width = std::min(text.width, 400.0), height = std::min(text.height, 40.0);
    return {centre.x - width / 2 - 4, centre.y - height / 2 - 2, width + 8, height + 4};
}

void drawViewportLabel(const std::string& text, ui::CanvasContext& canvas, gfx::Point centre) {
    gfx::TextStyle style;
    style.font = MorvoTheme::font(10, gfx::FontWeight::medium, MorvoTheme::Design::monospaced);
    const gfx::TextLayout layout(text, style, 400.0);
    canvas.fill(gfx::Path::roundedRect(viewportLabelPill(layout.size(), centre), 3, true), gfx::Color{0, 0, 0, 0.55});
    canvas.drawText(layout, centre, ui::UnitPoint::center(), ui::systemInks(ui::ColorScheme::dark).orange);
}

}  // namespace morvo
