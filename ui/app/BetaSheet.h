#pragma once
// The pre-release notice as the user sees it: the sheet a starting window
// shows while the notice is due, and the small "BETA" badge the chrome
// carries. The sheet keeps no state; its presenter stores the acknowledgement
// in `onDismiss` and closes it.

#include <functional>
#include <string>

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

inline constexpr const char* kBetaSheetTitle = "Morvo is pre-release";
inline constexpr const char* kBetaSheetSymbol = "exclamationmark.triangle.fill";
inline constexpr const char* kBetaSheetBullets[] = {
    "The file format is still changing. A document saved today may not open in a later version.",
    "Geometry and dimensions can be wrong. Check anything you intend to machine, build or issue.",
    "Features can move or disappear between versions.",
};
inline constexpr const char* kBetaSheetClosing = "Keep your own copies of anything you would be sorry to lose.";
inline constexpr const char* kBetaSheetButton = "I understand";
inline constexpr const char* kBetaBadgeText = "BETA";
inline constexpr const char* kBetaBadgeHelp =
    "Morvo is pre-release. Keep your own backups, and expect files and features to change.";
inline constexpr double kBetaSheetWidth = 420;
inline constexpr double kBetaSheetArtHeight = 170;

// "#ff9500" in light, "#ff9f0a" in dark.
MorvoTheme::Ink betaNoticeOrange(MorvoTheme::Appearance appearance);

struct BetaSheet {
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::function<void()> onDismiss;

    ui::View view() const;
};

struct BetaBadge {
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;

    ui::View view() const;
};

}  // namespace morvo
