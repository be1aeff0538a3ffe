#include "ui/commands/CommandHeader.h"

#include <mutex>

#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

using namespace ui;

namespace {

std::mutex& artMutex() {
    static std::mutex m;
    return m;
}
HeaderArt& installedArt() {
    static HeaderArt art;
    return art;
}

}  // namespace

void installHeaderArt(HeaderArt art) {
    std::lock_guard lock(artMutex());
    installedArt() = std::move(art);
}

std::optional<View> headerArt(const std::string& title) {
    HeaderArt art;
    {
        std::lock_guard lock(artMutex());
        art = installedArt();
    }
    return art ? art(title) : std::nullopt;
}

View CommandHeader::view() const {
    std::string title = this->title;
    return Component([title](BuildContext& bc) -> View {
        MorvoTheme::Appearance appearance = MorvoTheme::appearance(bc.env());
        if (appearance == MorvoTheme::Appearance::dark)
            return Text(title)
                .font(10, FontWeight::semibold, "JetBrains Mono")
                .testId("header title")
                .accessibilityLabel(title);

        const MorvoTheme::Palette& p = MorvoTheme::palette(appearance);
        std::vector<View> rows;
        rows.push_back(Text(title, {.tracking = 0.25, .color = p.fg1})
                           .font(12.5, FontWeight::semibold)
                           .testId("header title")
                           .accessibilityLabel(title));
        if (std::optional<View> art = headerArt(title))
            rows.push_back(art->frame({.maxWidth = infinity})
                               .frame(std::nullopt, kHeaderArtHeight)
                               .background(Fill(shapes::roundedRect(8), p.panelRaised))
                               .clipShape([](Rect r) { return gfx::Path::roundedRect(r, 8, true); })
                               .testId("header art"));
        rows.push_back(ColorFill(p.line)
                           .frame(std::nullopt, 1)
                           .testId("header rule")
                           .padding(Insets::horizontal(-kHeaderRuleOverhang)));
        return VStack(std::move(rows), 8, HAlign::leading).testId("header");
    });
}

}  // namespace morvo
