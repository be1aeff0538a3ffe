#pragma once
// The rail down the leading edge of every window: Home at the top, the
// caption of the document's side and its workspace tabs, and at the bottom
// the toggles of the document tree, the history and the rail's own width.
// Expanded it shows titles beside the icons; collapsed it is a column of
// icons that opens to full width when the pointer rests on it. The rail
// stores nothing: all state that outlives it belongs to the caller.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/Dispatch.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/ShellTab.h"

namespace morvo {

inline constexpr double kRailExpandedWidth = 172;
inline constexpr double kRailCollapsedWidth = 52;
// The band at the top (the Home row's) where resting never opens the rail.
inline constexpr double kRailHoverBand = 70;
inline constexpr double kRailHoverDelay = 0.45;
inline constexpr double kRailDisabledOpacity = 0.38;

// The width the panel is drawn at, and the width the rail takes in the
// window's layout: a panel opened by hover spreads over its neighbours.
double railPanelWidth(bool expanded, bool hovering);
double railFootprintWidth(bool expanded);

// "PARTS", "ARCHITECTURE", "ELECTRICAL", "BOARD".
std::string railCaption(MorvoTheme::Side side);

struct RailRow {
    enum class Kind { home, tab, tree, history, collapse };
    Kind kind = Kind::home;
    std::string symbol;
    std::optional<MorvoTheme::Hue> hue;
    std::string title, help;
    bool selected = false;
    bool enabled = true;
    std::optional<ShellTab> tab;  // a tab row's tab
    bool guideRing = false;       // the running guide points at this row
};

struct CommandRail {
    MorvoTheme::Side side = MorvoTheme::Side::parts;
    ShellTab current;  // rows are selected by its name
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    ui::Binding<bool> expanded;
    ui::Binding<bool> browserShown;
    std::optional<ui::Binding<bool>> historyShown;  // the History row exists only with it
    std::optional<ui::Binding<bool>> hoverOpen;     // told every change of the hover opening
    std::function<void()> onGoHome;
    std::function<void(const ShellTab&)> onPick;
    std::optional<std::string> guideTarget;
    std::function<bool(const ShellTab&)> isEnabled;
    bool atHome = false;

    ui::View view() const;
};

// The rows of a rail, top to bottom: Home, then (away from home) the tab
// rows of the side, then the bottom rows: Tree and History (away from home,
// History only when its binding is given) and Collapse. The caption stands
// between Home and the tabs away from home.
struct RailRows {
    RailRow home;
    std::vector<RailRow> tabs;
    std::vector<RailRow> bottom;
};
RailRows railRows(const CommandRail& rail);

// The collapsed rail's opening by hover: the pointer resting below the top
// band opens it after a delay, leaving or entering the band closes it, and
// at most one open waits at a time. Delays run on the main queue.
class RailHover {
public:
    using Scheduler = std::function<DelayedTask(double seconds, std::function<void()> work)>;
    explicit RailHover(Scheduler schedule = nullptr);
    RailHover(const RailHover&) = delete;
    RailHover& operator=(const RailHover&) = delete;

    bool hovering() const { return hovering_; }
    bool isPending() const { return pending_.has_value(); }
    // Told every change of hovering.
    std::function<void(bool hovering)> onChange;

    // The pointer `y` points below the rail's top, or none once it has left.
    // Nothing changes while the rail is expanded.
    void pointer(std::optional<double> y, bool expanded);
    // Closes and forgets any open waiting (the Collapse row).
    void close();

private:
    void set(bool hovering);
    void cancelPending();
    Scheduler schedule_;
    bool hovering_ = false;
    std::optional<DelayedTask> pending_;
    std::shared_ptr<RailHover*> self_ = std::make_shared<RailHover*>(this);
};

}  // namespace morvo
