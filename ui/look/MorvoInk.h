#pragma once
// Semantic text inks and the application's own control looks. The custom
// looks are drawn in light appearance only; in dark the toolkit's standard
// looks take over.

#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/SystemLook.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

struct MorvoInk {
    enum class Role { secondary, tertiary, quaternary, warning, danger, success };
    Role role;

    // Light: fixed inks of the light palette and three signal colours; dark:
    // the toolkit's hierarchical inks and its orange, red and green.
    ui::Color resolve(MorvoTheme::Appearance appearance) const;
    ui::Color resolve(const ui::Environment& env) const { return resolve(MorvoTheme::appearance(env)); }
};

inline ui::ColorScheme colorScheme(MorvoTheme::Appearance a) {
    return a == MorvoTheme::Appearance::dark ? ui::ColorScheme::dark : ui::ColorScheme::light;
}

// The text-field look: in light the plain field padded 8 points across, at
// least 28 high, on the `panel` ink in a radius-6 box with a 1-point
// `lineStrong` border inside it; in dark the standard rounded-border field.
ui::View morvoField(ui::View field);

// Button looks, chosen by the appearance in the button's environment.
// Use as `.environment(ui::buttonStyleKey, morvoBordered(selected))`.
ui::ButtonStyle morvoBordered(bool selected);
ui::ButtonStyle morvoProminent();

// The light-appearance styles themselves (the workspace accent from the
// environment, the light palette for everything else).
ui::ButtonStyle MorvoBorderedButtonStyle(bool selected);
ui::ButtonStyle MorvoProminentButtonStyle();
// Has no dark counterpart: light palette in every appearance.
ui::ButtonStyle MorvoSecondaryButtonStyle();

}  // namespace morvo
