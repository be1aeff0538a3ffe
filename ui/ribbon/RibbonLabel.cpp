#include "ui/ribbon/RibbonLabel.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/gfx/geom/Path.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/ribbon/RibbonHelpModifier.h"

namespace morvo {

using ui::View;

namespace {

std::mutex& ringMutex() {
    static std::mutex m;
    return m;
}
GuideRing& installedRing() {
    static GuideRing ring;
    return ring;
}

gfx::Path hitShape(gfx::Rect r) { return gfx::Path::roundedRect(r, kRibbonHitRadius, true); }

}  // namespace

View withGuideRing(View content, bool on, MorvoTheme::Appearance appearance, const MorvoTheme::Accent& accent) {
    GuideRing ring;
    {
        std::lock_guard lock(ringMutex());
        ring = installedRing();
    }
    if (ring) return ring(std::move(content), on, appearance, accent);
    if (on) {
        static std::once_flag told;
        std::call_once(told, [] { std::fprintf(stderr, "%s\n", kGuideRingMissing); });
    }
    return content;
}

void installGuideRing(GuideRing ring) {
    std::lock_guard lock(ringMutex());
    installedRing() = std::move(ring);
}

View RibbonLabel::view() const {
    std::string title = this->title, symbol = this->symbol, help = this->help.value_or(this->title);
    return ui::Component([title, symbol, help](ui::BuildContext& bc) {
        const ui::Environment& env = bc.env();
        auto arrivals = bc.state<int>("arrivals", 0);
        RibbonLabelSizes sizes = ribbonLabelSizes(ribbonDensity(env));
        MorvoTheme::Appearance appearance = env.get(MorvoTheme::AppearanceKey);
        const MorvoTheme::Palette& palette = MorvoTheme::palette(appearance);
        // A disabled face keeps its shape; only its ink fades.
        MorvoTheme::Ink ink = env.get(ui::enabledKey) ? palette.fg1 : palette.fg4.withAlpha(palette.fg4.alpha * 0.55);

        std::vector<View> rows;
        rows.push_back(ui::Symbol(symbol, ink)
                           .testId(title + " symbol")
                           .font(sizes.symbolSize)
                           .symbolBounce(std::to_string(arrivals.get()), kRibbonBounceSpeed)
                           .frame(std::nullopt, sizes.symbolFrameHeight));
        if (sizes.showsTitle)
            rows.push_back(ui::Text(title, {.color = ink}).font(sizes.titleSize).fixedSize().frame(std::nullopt, 13));
        const std::optional<std::string>& guideTarget = env.get(GuideTargetKey);
        View face = ui::VStack(std::move(rows), sizes.gap)
                        .frame({.minWidth = sizes.minimumWidth})
                        .frame(std::nullopt, sizes.height)
                        .padding(gfx::Insets::horizontal(sizes.horizontalPadding))
                        .contentShape(hitShape)
                        .onHover([arrivals](bool inside) {
                            if (inside) arrivals.set(arrivals.get() + 1);
                        });
        View ringed =
            withGuideRing(face, guideTarget && *guideTarget == title, appearance, env.get(MorvoTheme::AccentKey));
        // Where the hover card shows, a help tag on the face would show over it.
        if (!showsRibbonHoverCards(env)) ringed = ringed.help(help);
        return ringed.accessibilityElement()
            .accessibilityLabel(title);
    });
}

bool ribbonAnchorIsParked(const ui::Rect& bounds) {
    return bounds.x + bounds.width < 0 || bounds.y + bounds.height < 0;
}

std::string_view unitMark(LengthUnit unit) {
    switch (LengthUnit::Case(unit)) {
    case LengthUnit::millimetres:
        return "mm";
    case LengthUnit::centimetres:
        return "cm";
    case LengthUnit::metres:
        return "m";
    case LengthUnit::inches:
        return "in";
    case LengthUnit::feetInches:
        return "ft in";
    }
    return "mm";
}

std::string_view unitFullName(LengthUnit unit) {
    switch (LengthUnit::Case(unit)) {
    case LengthUnit::millimetres:
        return "Millimetres";
    case LengthUnit::centimetres:
        return "Centimetres";
    case LengthUnit::metres:
        return "Metres";
    case LengthUnit::inches:
        return "Inches";
    case LengthUnit::feetInches:
        return "Feet & Inches";
    }
    return "Millimetres";
}

View UnitsRibbonLabel::view() const {
    LengthUnit unit = this->unit;
    return ui::Component([unit](ui::BuildContext& bc) {
        UnitsLabelSizes sizes = unitsLabelSizes(ribbonDensity(bc.env()));
        std::vector<View> rows;
        rows.push_back(ui::Text(std::string(unitMark(unit)), {.minimumScaleFactor = 0.7})
                           .testId("Units mark")
                           .font(sizes.markSize, gfx::FontWeight::semibold, "JetBrains Mono")
                           .frame(std::nullopt, sizes.markFrameHeight));
        if (sizes.showsCaption)
            rows.push_back(ui::Text("Units")
                               .font(9)
                               .frame({.maxWidth = sizes.captionMaximumWidth})
                               .frame(std::nullopt, 22, ui::Alignment::top()));
        return ui::VStack(std::move(rows), sizes.gap)
            .frame({.minWidth = sizes.minimumWidth})
            .padding(gfx::Insets::vertical(4))
            .padding(gfx::Insets::horizontal(sizes.horizontalPadding))
            .contentShape(hitShape)
            .accessibilityElement()
            .accessibilityLabel("Units")
            .accessibilityValue(std::string(unitFullName(unit)));
    });
}

}  // namespace morvo
