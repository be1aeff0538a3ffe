#include "ui/look/MorvoInk.h"

#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;

Color MorvoInk::resolve(Appearance a) const {
    if (a == Appearance::dark) {
        const SystemInks& k = systemInks(ColorScheme::dark);
        switch (role) {
        case Role::secondary:
            return k.secondary;
        case Role::tertiary:
            return k.tertiary;
        case Role::quaternary:
            return k.quaternary;
        case Role::warning:
            return k.orange;
        case Role::danger:
            return k.red;
        case Role::success:
            return k.green;
        }
    }
    static const Color warning = MorvoTheme::inkFromHex("#b54708");
    static const Color danger = MorvoTheme::inkFromHex("#b42318");
    static const Color success = MorvoTheme::inkFromHex("#1f7a45");
    const MorvoTheme::Palette& light = MorvoTheme::Palette::light();
    switch (role) {
    case Role::secondary:
        return light.fg2;
    case Role::tertiary:
        return light.fg3;
    case Role::quaternary:
        return light.hover;
    case Role::warning:
        return warning;
    case Role::danger:
        return danger;
    case Role::success:
        return success;
    }
    return light.fg2;
}

View morvoField(View field) {
    return Component([field](BuildContext& bc) -> View {
        if (MorvoTheme::appearance(bc.env()) == Appearance::dark) return RoundedBorderField(field, ColorScheme::dark);
        const MorvoTheme::Palette& p = MorvoTheme::Palette::light();
        return field.padding(Insets::horizontal(8))
            .frame({.minHeight = 28})
            .background(Fill(shapes::roundedRect(6), p.panel))
            .overlay(StrokeBorder(shapes::roundedRect(6), p.lineStrong, 1).allowsHitTesting(false));
    });
}

namespace {

struct Metrics {
    FontWeight weight;
    double padding, minHeight;
};

// Inside out: label font, label colour, padding, minimum height, fill in the
// rounded rectangle, border over it, then the press opacity.
View face(const ButtonConfiguration& c, Metrics m, Color label, Color fill, std::optional<Color> border,
          double opacity = 1) {
    View v = c.label.font(12, m.weight)
                 .foreground(label)
                 .padding(Insets::horizontal(m.padding))
                 .frame({.minHeight = m.minHeight})
                 .background(Fill(shapes::roundedRect(6), fill));
    if (border) v = v.overlay(StrokeBorder(shapes::roundedRect(6), *border, 1).allowsHitTesting(false));
    return opacity < 1 ? v.opacity(opacity) : v;
}

}  // namespace

ButtonStyle MorvoBorderedButtonStyle(bool selected) {
    return [selected](const ButtonConfiguration& c) {
        const MorvoTheme::Palette& p = MorvoTheme::Palette::light();
        MorvoTheme::Accent accent = MorvoTheme::accent(*c.env);
        Color label = !c.isEnabled ? p.fg4 : selected ? accent.base : p.fg1;
        Color fill = selected ? accent.soft : c.isPressed ? p.hover : p.panel;
        return face(c, {FontWeight::medium, 10, 26}, label, fill, selected ? accent.line : p.lineStrong);
    };
}

ButtonStyle MorvoProminentButtonStyle() {
    return [](const ButtonConfiguration& c) {
        const MorvoTheme::Palette& p = MorvoTheme::Palette::light();
        MorvoTheme::Accent accent = MorvoTheme::accent(*c.env);
        return face(c, {FontWeight::semibold, 16, 28}, c.isEnabled ? p.accentForeground : p.fg4,
                    c.isEnabled ? accent.base : p.hover, std::nullopt, c.isPressed ? 0.85 : 1);
    };
}

ButtonStyle MorvoSecondaryButtonStyle() {
    return [](const ButtonConfiguration& c) {
        const MorvoTheme::Palette& p = MorvoTheme::Palette::light();
        return face(c, {FontWeight::medium, 14, 28}, c.isEnabled ? p.fg1 : p.fg4, c.isPressed ? p.hover : p.panel,
                    p.lineStrong);
    };
}

ButtonStyle morvoBordered(bool selected) {
    ButtonStyle light = MorvoBorderedButtonStyle(selected);
    return [light, selected](const ButtonConfiguration& c) {
        if (MorvoTheme::appearance(*c.env) != Appearance::dark) return light(c);
        const SystemInks& k = systemInks(ColorScheme::dark);
        return systemBorderedStyle(ColorScheme::dark, selected ? k.accent : k.secondary)(c);
    };
}

ButtonStyle morvoProminent() {
    ButtonStyle light = MorvoProminentButtonStyle();
    return [light](const ButtonConfiguration& c) {
        if (MorvoTheme::appearance(*c.env) != Appearance::dark) return light(c);
        return systemProminentStyle(ColorScheme::dark)(c);
    };
}

}  // namespace morvo
