#pragma once
// The backdrop of the document browser's column: a floating card in light, a
// full-height column of the chrome's surface with a hairline on its trailing
// edge in dark.

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

inline constexpr double kBrowserCardWidth = 268;
inline constexpr double kBrowserColumnWidth = 220;

struct BrowserSurface {
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    MorvoTheme::Palette palette = MorvoTheme::Palette::light();
    ui::Color tint;  // lies right behind the column's content in dark

    ui::View operator()(ui::View content) const;
};

}  // namespace morvo
