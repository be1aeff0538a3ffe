#pragma once
// The title bar's texts, enablement and renaming as plain functions of the
// document and the bar's own view state, apart from any drawing.

#include <functional>
#include <optional>
#include <string>

#include "ui/look/MorvoTheme.h"
#include "ui/window/TitleBarDocument.h"

namespace morvo {

// "Not saved yet", "Saved just now", "Saved N min ago", "Saved N hr ago" or
// "Saved " + the abbreviated date ("Dec 16, 2026", local time).
std::string savedText(std::optional<double> lastSavedAt, double now);
// "Edited" while unsaved, else the saved text.
std::string readoutText(const TitleBarDocument& doc, double now);
std::string readoutTooltip(const TitleBarDocument& doc);
std::string chipTooltip(const TitleBarDocument& doc);

// Whether a file is of the older flat form (extension "morvo" in any letter case).
bool isOlderFlatFile(const std::string& path);

struct ChipName {
    enum class Kind { field, proposed, display } kind;
    std::string text;  // empty for the field
    bool olderFileBadge = false;
};
ChipName chipName(const TitleBarDocument& doc, bool naming);

inline constexpr const char* kProposedNameTooltip =
    "A proposed name — click to type your own; Save uses this one otherwise";
inline constexpr const char* kOlderFileBadge = "(0.7 file)";
inline constexpr const char* kOlderFileTooltip =
    "An older flat .morvo — Save writes a .morvodoc package beside it and leaves this file as it is";
inline constexpr const char* kBrandTooltip = "Back to the start screen";

std::string paletteKeyCap();   // "Ctrl+K"
std::string paletteTooltip();  // "Command palette (Ctrl+K)"
std::string historyTooltip(bool showsHistory);
std::string appearanceSwitchSymbol(MorvoTheme::Appearance appearance);
std::string appearanceSwitchTooltip(MorvoTheme::Appearance appearance);

struct TitleBarButtons {
    bool save, undo, redo;
};
TitleBarButtons buttonEnablement(const TitleBarDocument& doc);

// The renaming view state of the bar.
struct RenameState {
    bool naming = false;
    std::string typedName;
    bool nameFocused = false;
};
using RenameHandler = std::function<std::optional<std::string>(const std::string&)>;

void beginRenaming(const TitleBarDocument& doc, RenameState& state);
void commitRenaming(TitleBarDocument& doc, RenameState& state, const RenameHandler& onRename);
void cancelRenaming(RenameState& state);

}  // namespace morvo
