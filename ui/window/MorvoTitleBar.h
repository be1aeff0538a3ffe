#pragma once
// The 44-point strip across the top of a document window: room for the
// window's own buttons, the brand button, the icon buttons, the document
// chip in the middle, the command palette button and the appearance switch.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/geom/Path.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/TitleBarDocument.h"
#include "ui/window/TitleBarText.h"

namespace morvo {

// Hosts give the bar the window's width but never less than this.
inline constexpr double kTitleBarMinimumWidth = 240;
inline constexpr double kTitleBarHeight = 44;

struct MorvoTitleBar {
    std::shared_ptr<TitleBarDocument> document;
    MorvoTheme::Side side = MorvoTheme::Side::parts;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::function<void()> onGoHome, onOpenPalette, onToggleAppearance, onSave;
    RenameHandler onRename;
    double windowButtonsWidth = 78;  // the window's close, minimise and zoom buttons sit here

    ui::View view() const;
};

// The brand mark: a circle with a vertical line through it and a shorter
// horizontal one, on a 24-unit square; only ever stroked.
gfx::Path brandMarkPath(gfx::Rect rect);

// The save dot's scale after a change of the unsaved flag: 1 → 1.9 → 1.0
// through two spring keyframes.
const ui::KeyframeTrack& saveDotPop();

// The save dot's fixed colours.
gfx::Color saveDotColor(bool unsaved, MorvoTheme::Appearance appearance);

}  // namespace morvo
