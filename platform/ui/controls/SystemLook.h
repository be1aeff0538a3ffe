#pragma once
// The toolkit's own neutral look, for the places that ask for "the
// platform's standard style": the hierarchical text inks, the system
// accent and signal colours, the rounded-border text field and the bordered
// and bordered-prominent buttons, in light and dark. Linux has no such
// system look to borrow, so these are defined once here.

#include <optional>

#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

enum class ColorScheme { light, dark };
inline const EnvironmentKey<ColorScheme> colorSchemeKey{ColorScheme::light};

struct SystemInks {
    // Text levels: the label colour at falling opacities.
    Color primary, secondary, tertiary, quaternary;
    Color accent, orange, red, green;
    Color controlFill, controlBorder, controlPressed;  // bezels of buttons, fields, steppers
    Color fieldFill;
    Color blue;  // the standard blue beside red and green (the same ink as the accent)
};
// Dark: white text at 0.85 / 0.55 / 0.25 / 0.1, accent #0a84ff, orange
// #ff9f0a, red #ff453a, green #32d74b, blue #0a84ff. Light: black text at
// 0.85 / 0.5 / 0.26 / 0.1, accent #007aff, orange #ff9500, red #ff3b30,
// green #28cd41, blue #007aff.
const SystemInks& systemInks(ColorScheme scheme);

// The rounded-border text field: the field padded 5 × 3 points in a box of
// radius 5 with a 1-point inner border, at least 22 points high.
View RoundedBorderField(View field, ColorScheme scheme);

// The bordered button: label at 13 points, padding 8 × 3, radius 5, at
// least 22 high, filled with `tint` at 0.25 opacity when given (else the
// control fill), darker while pressed; disabled labels at the tertiary ink.
ButtonStyle systemBorderedStyle(ColorScheme scheme, std::optional<Color> tint = std::nullopt);
// The bordered-prominent button: the accent fill with a white label,
// 0.85 opacity while pressed; disabled: control fill, tertiary label.
ButtonStyle systemProminentStyle(ColorScheme scheme);

}  // namespace morvo::ui
