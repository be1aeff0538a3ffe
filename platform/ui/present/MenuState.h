#pragma once
// The menus open in one window, as the overlay host keeps them (private to
// the present folder).

#include <string>
#include <vector>

#include "platform/dispatch/Dispatch.h"
#include "platform/ui/present/Menu.h"

namespace morvo::ui {

struct MenuLevel {
    Menu items;
    Rect frame;                // the panel, window points
    std::vector<double> tops;  // each row's top within the unscrolled content
    std::vector<double> heights;
    double contentHeight = 0;
    bool scrolls = false;  // taller than the window: arrows, and rows scroll
    double scroll = 0;
    int highlighted = -1;
};

struct MenuState {
    std::vector<MenuLevel> levels;  // outermost first
    bool barShown = false;
    int barIndex = -1;     // the bar's highlighted title
    bool fromBar = false;  // the open menu is one of the bar's
    std::vector<TopMenu> barMenus;
    std::string typed;
    double typedAt = -1e9;
    DelayedTask hoverTimer;
};

// A view that takes the room offered, is hit wherever it lies, takes no
// keyboard focus, and hands every event to `handler` with its own frame.
View HitArea(std::function<bool(const InputEvent&, Node& self)> handler);

}  // namespace morvo::ui
