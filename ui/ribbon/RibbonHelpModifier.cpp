#include "ui/ribbon/RibbonHelpModifier.h"

#include <mutex>

#include "platform/ui/core/State.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/RibbonHelp.h"

namespace morvo {

namespace {

std::mutex& cardMutex() {
    static std::mutex m;
    return m;
}
RibbonHoverCard& installedCard() {
    static RibbonHoverCard card;
    return card;
}

}  // namespace

void installRibbonHoverCard(RibbonHoverCard card) {
    std::lock_guard lock(cardMutex());
    installedCard() = std::move(card);
}

ui::View ribbonHelp(ui::View control, const std::string& title) {
    RibbonHoverCard card;
    {
        std::lock_guard lock(cardMutex());
        card = installedCard();
    }
    if (!card) return control.help(RibbonHelp::fullText(title));
    return ui::Component([control, title, card](ui::BuildContext& bc) {
        if (MorvoTheme::appearance(bc.env()) == MorvoTheme::Appearance::light) return card(control, title);
        return control.help(RibbonHelp::fullText(title));
    });
}

}  // namespace morvo
