#include "ui/ribbon/RibbonHelpModifier.h"

#include <memory>

#include "platform/ui/core/State.h"
#include "platform/ui/layout/Geometry.h"
#include "ui/look/MorvoTheme.h"
#include "ui/look/TooltipHost.h"
#include "ui/ribbon/RibbonHelp.h"

namespace morvo {

using ui::View;

bool showsRibbonHoverCards(const ui::Environment& env) {
    return env.get(TooltipHostKey) && MorvoTheme::appearance(env) == MorvoTheme::Appearance::light;
}

ui::View ribbonHelp(ui::View control, const std::string& title) {
    return ui::Component([control, title](ui::BuildContext& bc) {
        if (!showsRibbonHoverCards(bc.env())) return control.help(RibbonHelp::fullText(title)).accessibilityHint("");
        std::weak_ptr<TooltipHost> host = bc.env().get(TooltipHostKey);
        // The last frame is only read when the pointer arrives, so keeping it
        // asks for no redraw.
        auto slot = bc.state("frame", std::make_shared<gfx::Rect>());
        std::shared_ptr<gfx::Rect> frame = slot.get();
        // The card stands in for the help tag; the hint keeps the one-line help for readers.
        View tipped = control.help("").accessibilityHint(RibbonHelp::tooltip(title));
        return ui::onFrameChange(tipped, "", [frame](gfx::Rect r) { *frame = r; })
            .onHover([host, frame, title](bool inside) {
                auto h = host.lock();
                if (!h) return;
                if (inside)
                    h->show(title, *frame);
                else
                    h->hide(title);
            });
    });
}

}  // namespace morvo
