#pragma once
// The strip across a document window that names the document's side and
// switches between the workspaces of that side: the side button, one tab per
// workspace, and the browser toggle at the right end. Which tab is current,
// whether a tab may be chosen and what choosing it does belong to the host;
// the strip decides only how each tab looks and how the pointer moves over it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/ShellTab.h"

namespace morvo {

inline constexpr double kWorkspaceTabsHeight = 38;
// A tab that cannot be chosen is drawn this faint.
inline constexpr double kDisabledTabOpacity = 0.38;

struct WorkspaceTabs {
    MorvoTheme::Side side = MorvoTheme::Side::parts;
    ShellTab current;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    ui::Binding<bool> browserShown;
    std::function<void()> onGoHome;
    std::function<void(const ShellTab&)> onPick;
    // The control a running guide points at; absent when no guide runs.
    std::optional<std::string> guideTarget;
    std::function<bool(const ShellTab&)> isEnabled;

    ui::View view() const;
};

// "Parts", "Architecture", "Electrical", "Board"; the button shows it in capitals.
std::string_view sideTitle(MorvoTheme::Side side);
std::string inCapitals(std::string_view text);

// Tabs are told apart by name.
bool isSelectedTab(const ShellTab& tab, const ShellTab& current);
// A tab without a workspace is never enabled; otherwise the host decides.
bool isEnabledTab(const ShellTab& tab, const std::function<bool(const ShellTab&)>& isEnabled);
// The placeholder's note when it has one, else the name.
std::string tabTooltip(const ShellTab& tab);
bool carriesGuideRing(const ShellTab& tab, const std::optional<std::string>& guideTarget);

// The pointer leaving a tab clears the hover only while it still names that
// tab: the neighbour's entry may arrive before this tab's exit.
std::optional<std::string> hoverAfterExit(const std::optional<std::string>& hovered, const std::string& tab);

struct BrowserToggleLook {
    std::string symbol, tooltip, label;
};
BrowserToggleLook browserToggleLook(bool browserShown);

inline constexpr const char* kSideButtonTooltip = "Start something else — a part, a floor plan, a board";

}  // namespace morvo
