#include "platform/ui/controls/SystemLook.h"

#include "platform/ui/controls/FormControls.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::ui {

const SystemInks& systemInks(ColorScheme scheme) {
    static const SystemInks light{{0, 0, 0, 0.85},           {0, 0, 0, 0.5},
                                  {0, 0, 0, 0.26},           {0, 0, 0, 0.1},
                                  Color::fromHex("#007aff"), Color::fromHex("#ff9500"),
                                  Color::fromHex("#ff3b30"), Color::fromHex("#28cd41"),
                                  {0, 0, 0, 0.05},           {0, 0, 0, 0.15},
                                  {0, 0, 0, 0.12},           {255, 255, 255, 1},
                                  Color::fromHex("#007aff")};
    static const SystemInks dark{{255, 255, 255, 0.85},     {255, 255, 255, 0.55},     {255, 255, 255, 0.25},
                                 {255, 255, 255, 0.1},      Color::fromHex("#0a84ff"), Color::fromHex("#ff9f0a"),
                                 Color::fromHex("#ff453a"), Color::fromHex("#32d74b"), {255, 255, 255, 0.1},
                                 {255, 255, 255, 0.15},     {255, 255, 255, 0.2},      {255, 255, 255, 0.05},
                                 Color::fromHex("#0a84ff")};
    return scheme == ColorScheme::dark ? dark : light;
}

View RoundedBorderField(View field, ColorScheme scheme) {
    const SystemInks& k = systemInks(scheme);
    return field.padding(Insets{3, 5, 3, 5})
        .frame({.minHeight = 22})
        .background(Fill(shapes::roundedRect(5), k.fieldFill))
        .overlay(StrokeBorder(shapes::roundedRect(5), k.controlBorder, 1).allowsHitTesting(false));
}

ButtonStyle systemBorderedStyle(ColorScheme scheme, std::optional<Color> tint) {
    return [scheme, tint](const ButtonConfiguration& c) {
        const SystemInks& k = systemInks(scheme);
        Color fill = tint ? tint->withAlpha(0.25) : k.controlFill;
        if (c.isPressed) fill = tint ? tint->withAlpha(0.4) : k.controlPressed;
        ControlSize size = c.env ? c.env->get(controlSizeKey) : ControlSize::regular;
        return c.label.font(controlFontSize(size))
            .foreground(c.isEnabled ? k.primary : k.tertiary)
            .padding(Insets{3, 8, 3, 8})
            .frame({.minHeight = controlHeight(size)})
            .background(Fill(shapes::roundedRect(5), fill));
    };
}

ButtonStyle systemProminentStyle(ColorScheme scheme) {
    return [scheme](const ButtonConfiguration& c) {
        const SystemInks& k = systemInks(scheme);
        return c.label.font(13, FontWeight::medium)
            .foreground(c.isEnabled ? Color{255, 255, 255, 1} : k.tertiary)
            .padding(Insets{3, 8, 3, 8})
            .frame({.minHeight = 22})
            .background(Fill(shapes::roundedRect(5), c.isEnabled ? k.accent : k.controlFill))
            .opacity(c.isPressed ? 0.85 : 1);
    };
}

}  // namespace morvo::ui
