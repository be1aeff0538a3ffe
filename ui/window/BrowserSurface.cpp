#include "ui/window/BrowserSurface.h"

#include "platform/ui/draw/Draw.h"
#include "ui/commands/ChromeSurface.h"
#include "ui/window/GlassPanel.h"

namespace morvo {

using namespace ui;

View BrowserSurface::operator()(View content) const {
    const Alignment topLeading{HAlign::leading, VAlign::top};
    if (appearance == MorvoTheme::Appearance::light) {
        View card = GlassPanel(content.frame(kBrowserCardWidth, std::nullopt, topLeading), shapes::roundedRect(14), true);
        return card.padding(12).frame({.maxHeight = infinity, .alignment = Alignment::top()}).testId("browserSurface");
    }
    View column = content.frame(kBrowserColumnWidth, std::nullopt, topLeading)
                      .frame({.maxHeight = infinity, .alignment = Alignment::top()})
                      .background(ColorFill(tint));
    View hairline = ColorFill(palette.glassBorder).frame(1, std::nullopt).allowsHitTesting(false).testId("browserHairline");
    return chromeSurface(column, appearance)
        .overlay(hairline.frame({.maxHeight = infinity}), Alignment::trailing())
        .testId("browserSurface");
}

}  // namespace morvo
