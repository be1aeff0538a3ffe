#pragma once
// Menus: a plain tree of items, shown as a pop-up under a control, as a
// context menu at a point, or from the in-window menu bar (F10). A menu
// stays inside its window; the chosen action runs after the menu closed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::ui {

class Window;

struct MenuItem {
    enum class Kind { action, header, text, separator, submenu };
    enum class Role { normal, destructive };  // destructive draws in the danger ink

    Kind kind = Kind::action;
    std::string title;
    std::string subtitle;  // an optional second line
    bool enabled = true;
    std::string help;      // stored for the help tag
    std::string shortcut;  // key glyph text ("⇧⌘S"), shown through platformKeyText
    bool checked = false;
    Role role = Role::normal;
    std::string icon;  // a symbol name, or empty
    std::function<void(const std::string& payload)> action = nullptr;
    std::string payload;
    std::vector<MenuItem> items;  // a submenu's

    // Whether Up and Down stop here.
    bool selectable() const { return enabled && (kind == Kind::action || kind == Kind::submenu); }
};
using Menu = std::vector<MenuItem>;

MenuItem menuAction(std::string title, std::function<void()> action, std::string shortcut = {});
MenuItem menuHeader(std::string title);
MenuItem menuText(std::string text);
MenuItem menuSeparator();
MenuItem submenu(std::string title, Menu items);
// A section of checkable items, one checked (none when `selected` is no
// choice's value); choosing one calls `pick` with its value.
struct PickerChoice {
    std::string title, value;
};
std::vector<MenuItem> menuPicker(const std::vector<PickerChoice>& choices, const std::string& selected,
                                 std::function<void(const std::string& value)> pick);

// The text a row shows for its shortcut ("Ctrl+Shift+S").
std::string shortcutText(const MenuItem& item);

// A menu bar's menu.
struct TopMenu {
    std::string title;
    Menu items;
};

// Opens `items` under `anchor` (window points), closing any open menu first.
void popUpMenu(Window& window, Menu items, Rect anchor);
// Opens `items` at `point`, as a right click does.
void showContextMenu(Window& window, Menu items, Point point);
// The content with a context menu: a right press on it (or on a control
// inside it that offers none of its own) opens `items()` there.
View contextMenu(View content, std::function<Menu()> items);
bool isMenuOpen(Window& window);
// Closes every open menu without acting.
void closeMenus(Window& window);

// The in-window menu bar: a strip across the top, drawn over the content
// without taking layout space, holding the application's menus.
void toggleMenuBar(Window& window);
bool isMenuBarShown(Window& window);

// The application's menus, asked afresh each time they are shown or a key is
// matched (so check marks follow the stored values). Installing them makes
// F10 toggle the bar in every window, runs the items' shortcuts when no view
// takes the key, and makes the Menu key and Shift+F10 ask the focused view
// for its context menu.
void setApplicationMenus(std::function<std::vector<TopMenu>()> menus);
std::vector<TopMenu> applicationMenus();

// The menu button's looks: a title (and, in "button menu style", an icon)
// that opens `items` under itself.
View MenuButton(std::string title, std::function<Menu()> items, std::string icon = {});

// Runs a chosen action: an action that throws is caught here and logged once,
// and the application goes on.
void runMenuAction(const MenuItem& item);

// The alert sound; headless it plays nothing and counts.
void beep();
int beepCount();

// Row metrics, shared by the panel and its placement.
inline constexpr double kMenuRowHeight = 22;
inline constexpr double kMenuSubtitleRowHeight = 36;
inline constexpr double kMenuSeparatorHeight = 9;
inline constexpr double kMenuHeaderHeight = 20;
inline constexpr double kMenuPadding = 5;
inline constexpr double kMenuScrollArrowHeight = 16;
inline constexpr double kMenuBarHeight = 24;
inline constexpr double kWindowMargin = 4;

}  // namespace morvo::ui
