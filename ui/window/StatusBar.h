#pragma once
// The 28-point strip along the bottom of a document window: the kernel's
// version, the document's status line, a spinner while rebuilding, the
// selection's reading, the sketch cursor and snapping, the navigation scheme,
// the grid step, the command palette hint, and the warnings and notes the
// document raises, some of them clickable. Every item is a function of the
// document at the moment of drawing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/look/MorvoTheme.h"
#include "ui/viewport/NavigationPreset.h"
#include "ui/window/StatusBarDocument.h"

namespace morvo {

class UserDefaults;

inline constexpr double kStatusBarHeight = 28;

struct StatusBar {
    std::shared_ptr<StatusBarDocument> document;
    std::function<void(const std::string&)> showToast;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    // The settings that hold the navigation scheme under "morvoNavigation";
    // the process's own when none is given. The bar reads the scheme the way
    // the viewport does, so it never states the opposite of what two fingers do.
    std::shared_ptr<UserDefaults> settings;

    ui::View view() const;
};

// The items of the bar, in the order they stand.
enum class StatusItem {
    kernel,
    divider,
    status,
    spinner,
    outOfSquare,
    space,
    selection,
    sketchCursor,
    snapSummary,
    sketchHint,
    navigation,
    gridStep,
    paletteHint,
    expressionWarning,
    error,
    issues,
    note,
    why,
};
// Which items the document's state shows now.
std::vector<StatusItem> statusItems(StatusBarDocument& document);

// "OCCT " and the linked kernel's version.
std::string kernelReadout();
// "3 walls out of square (max 12 mm)"; empty without a plan or without such walls.
std::string outOfSquareText(bool hasPlan, const std::vector<WallOffset>& walls);
inline constexpr double kOutOfSquareToleranceDegrees = 4;
// The measurement when there is one; else "N faces" for two or more faces,
// "N edge(s)" for any edges; else none.
std::optional<std::string> selectionText(const std::optional<std::string>& measurement, std::size_t faces,
                                         std::size_t edges);
// "X 12.5  Y -3" in the unit's own writing.
std::string sketchCursorText(double x, double y, const std::string& lengthUnit);
// The editor's own line when it has one, else the tool's prompt.
std::string sketchHintText(const SketchStatus& sketch);

// "2 fingers orbit · Shift pan" and its tooltip, with this platform's key names.
std::string navigationLabel(NavigationPreset preset);
std::string navigationTooltip(NavigationPreset preset);
std::string navigationMenuTooltip();
// One item per scheme, the current one ticked; choosing one calls `choose`.
ui::Menu navigationMenu(NavigationPreset current, std::function<void(NavigationPreset)> choose);

std::string paletteHintText();
// "3 warnings", "1 warning".
std::string featureWarningsLabel(std::size_t count);
std::string featureWarningsTooltip(const std::vector<std::pair<int, std::string>>& issues);
// Selects the first issue's feature and shows its text.
void showFirstIssue(StatusBarDocument& document, const std::function<void(const std::string&)>& showToast);
// Selects the refused fillet's edges and shows the explanation, saying so
// when none of those edges is left to show.
void explainRejectedFillet(StatusBarDocument& document, const std::function<void(const std::string&)>& showToast);

inline constexpr const char* kMissingFilletEdgesNote = " (those edges no longer exist to show)";

}  // namespace morvo
