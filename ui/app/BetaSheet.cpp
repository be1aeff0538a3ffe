#include "ui/app/BetaSheet.h"

#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "platform/ui/present/Sheet.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;

namespace {

constexpr double kPadding = 24;
constexpr double kBulletSpacing = 9;

View bulletRow(const std::string& sentence, const MorvoTheme::Palette& p) {
    // The bullet is set in the default text font; the sentence wraps in what is left.
    const gfx::FontSpec bulletFont = fontFor(TextStyleName::body);
    const double bulletWidth = gfx::TextLayout("•", gfx::TextStyle{bulletFont}).size().width;
    const double textWidth = kBetaSheetWidth - 2 * kPadding - bulletWidth - kBulletSpacing;
    return BaselineHStack({Text("•").font(bulletFont.size, bulletFont.weight, bulletFont.family).foreground(p.fg4),
                           WrappedText(sentence, {.font = {"Inter", 13}, .width = textWidth, .color = p.fg2})},
                          kBulletSpacing);
}

}  // namespace

MorvoTheme::Ink betaNoticeOrange(Appearance appearance) {
    const std::string_view hex = appearance == Appearance::light ? "#ff9500" : "#ff9f0a";
    return {MorvoTheme::hexComponent(1, hex), MorvoTheme::hexComponent(3, hex), MorvoTheme::hexComponent(5, hex), 1};
}

View BetaSheet::view() const {
    const MorvoTheme::Palette& p = MorvoTheme::palette(appearance);
    const Color orange = betaNoticeOrange(appearance);
    std::vector<View> rows;
    if (appearance == Appearance::light) {
        // The assembly illustration is drawn here once the illustrations
        // exist; until then its panel stands empty and the layout is the same.
        rows.push_back(Fill(shapes::roundedRect(10, true), p.panelRaised)
                           .frame(std::nullopt, kBetaSheetArtHeight)
                           .clipShape([](Rect r) { return gfx::Path::roundedRect(r, 10, true); })
                           .testId("illustration")
                           .padding(Insets{0, 0, 18, 0}));
    }
    rows.push_back(HStack({Symbol(kBetaSheetSymbol, orange).font(18), Text(kBetaSheetTitle)
                                                                          .font(17, FontWeight::semibold)
                                                                          .foreground(p.fg1)},
                          10, VAlign::center)
                       .testId("heading")
                       .padding(Insets{0, 0, 14, 0}));
    for (const char* bullet : kBetaSheetBullets)
        rows.push_back(bulletRow(bullet, p).testId("bullet").padding(Insets{0, 0, 7, 0}));
    rows.push_back(WrappedText(kBetaSheetClosing, {.font = {"Inter", 13, FontWeight::medium},
                                                   .width = kBetaSheetWidth - 2 * kPadding,
                                                   .color = p.fg1})
                       .testId("closing")
                       .padding(Insets{6, 0, 0, 0}));
    const ColorScheme scheme = appearance == Appearance::dark ? ColorScheme::dark : ColorScheme::light;
    View understand = Button(onDismiss, Text(kBetaSheetButton))
                          .environment(buttonStyleKey, systemProminentStyle(scheme))
                          .accessibilityLabel(kBetaSheetButton);
    rows.push_back(HStack({Spacer(0), buttonRole(understand, ButtonRole::defaultAction)}, 0)
                       .padding(Insets{18, 0, 0, 0}));
    return VStack(std::move(rows), 0, HAlign::leading)
        .padding(kPadding)
        .frame(kBetaSheetWidth, std::nullopt, Alignment{HAlign::leading, VAlign::top})
        .background(ColorFill(p.panel))
        .testId("betaSheet");
}

View BetaBadge::view() const {
    const Color orange = betaNoticeOrange(appearance);
    auto faded = [orange](double opacity) { return Color{orange.red, orange.green, orange.blue, opacity}; };
    return Text(kBetaBadgeText, {.tracking = 0.8})
        .font(9, FontWeight::bold, "JetBrains Mono")
        .foreground(orange)
        .padding(Insets{2, 5, 2, 5})
        .background(ZStack({Fill(shapes::roundedRect(4, true), faded(0.16)),
                            StrokeBorder(shapes::roundedRect(4, true), faded(0.35), 1)}))
        .help(kBetaBadgeHelp)
        .testId("betaBadge");
}

}  // namespace morvo
