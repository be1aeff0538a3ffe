#pragma once
// The one background of the window's bars (rail, strip, title bar, tabs,
// timeline), so every bar of a window looks alike in each appearance.

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

// Light: the palette's panel ink. Dark: the glass ink over the background
// ink, the flat form of the glass (this platform draws no glass effect, so
// every run, proof or not, renders the same).
ui::View chromeSurface(ui::View view, MorvoTheme::Appearance appearance);

}  // namespace morvo
