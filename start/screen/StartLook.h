#pragma once
// What the start screen's views share: the dark look they are drawn in and
// their few common constants.

#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

inline constexpr const char* kMonoFace = "JetBrains Mono";
inline constexpr double kStartColumnWidth = 1180;
inline constexpr double kResumeLabelWidth = 240;

// The page is dark whatever the window's appearance says.
inline gfx::Color startInk(MorvoInk::Role role) { return MorvoInk{role}.resolve(MorvoTheme::Appearance::dark); }

inline ui::View withStartLook(ui::View view) {
    return view.foreground(MorvoTheme::Palette::dark().fg1)
        .environment(MorvoTheme::AppearanceKey, MorvoTheme::Appearance::dark)
        .environment(ui::colorSchemeKey, ui::ColorScheme::dark);
}

}  // namespace morvo
