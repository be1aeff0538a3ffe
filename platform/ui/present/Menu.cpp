#include "platform/ui/present/Menu.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>

#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/Shortcuts.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/MenuState.h"
#include "platform/ui/present/Overlay.h"

namespace morvo::ui {

View menuLayerView(Window& w);
bool menuKey(Window& w, const KeyEvent& e);

namespace {

constexpr const char* kLayerId = "menus";
constexpr double kHoverDelay = 0.2;     // before a hovered submenu opens
constexpr double kTypingPause = 1.0;    // typed letters start a new search after this
constexpr double kCheckColumn = 20;
constexpr double kSideInset = 10;
constexpr double kArrowColumn = 18;

std::function<std::vector<TopMenu>()>& menusProvider() {
    static std::function<std::vector<TopMenu>()> provider;
    return provider;
}

double textWidth(const std::string& text, double size, FontWeight weight = FontWeight::regular) {
    if (text.empty()) return 0;
    return gfx::TextLayout(text, gfx::TextStyle{.font = {"Inter", size, weight}}).size().width;
}

double rowHeight(const MenuItem& item) {
    switch (item.kind) {
    case MenuItem::Kind::separator: return kMenuSeparatorHeight;
    case MenuItem::Kind::header: return kMenuHeaderHeight;
    case MenuItem::Kind::text: return kMenuHeaderHeight;
    default: return item.subtitle.empty() ? kMenuRowHeight : kMenuSubtitleRowHeight;
    }
}

MenuState& stateOf(Window& w) { return w.overlays().menus(); }

// Measures a level's rows and panel size (before placement).
MenuLevel measure(Menu items) {
    MenuLevel level;
    double titleW = 0, shortW = 0;
    bool arrows = false;
    double y = kMenuPadding;
    for (const auto& item : items) {
        level.tops.push_back(y);
        level.heights.push_back(rowHeight(item));
        y += level.heights.back();
        if (item.kind == MenuItem::Kind::header) {
            titleW = std::max(titleW, textWidth(item.title, 11, FontWeight::bold));
        } else if (item.kind != MenuItem::Kind::separator) {
            titleW = std::max({titleW, textWidth(item.title, 13), textWidth(item.subtitle, 11)});
            shortW = std::max(shortW, textWidth(shortcutText(item), 13));
        }
        arrows = arrows || item.kind == MenuItem::Kind::submenu;
    }
    level.contentHeight = y + kMenuPadding;
    double width = kSideInset + kCheckColumn + std::ceil(titleW) + (shortW > 0 ? 24 + std::ceil(shortW) : 0) +
                   (arrows ? kArrowColumn : 0) + kSideInset;
    level.frame = Rect{0, 0, std::max(width, 120.0), level.contentHeight};
    level.items = std::move(items);
    return level;
}

// Puts the panel at `x`, `y`, or at the flipped places when it would leave
// the window; one taller than the window gets scroll arrows.
void placeLevel(MenuLevel& level, Size window, double x, double y, double flippedX, double flippedY) {
    double w = level.frame.width, h = level.contentHeight;
    double m = kWindowMargin;
    if (x + w > window.width - m) x = flippedX >= m ? flippedX : std::max(m, window.width - m - w);
    x = std::max(m, x);
    if (h > window.height - 2 * m) {
        h = std::max(0.0, window.height - 2 * m);
        y = m;
        level.scrolls = true;
    } else if (y + h > window.height - m) {
        y = flippedY >= m ? flippedY : std::max(m, window.height - m - h);
    }
    level.frame = Rect{x, std::max(m, y), w, h};
}

void sync(Window& w) {
    MenuState& s = stateOf(w);
    bool active = s.barShown || !s.levels.empty();
    OverlayHost& host = w.overlays();
    if (!active) {
        s.hoverTimer.cancel();
        host.remove(kLayerId);
    } else if (!host.contains(kLayerId)) {
        OverlayHost::Layer layer;
        layer.id = kLayerId;
        Window* win = &w;
        layer.build = [win] { return menuLayerView(*win); };
        layer.keyDown = [win](const KeyEvent& e) { return menuKey(*win, e); };
        layer.takesTyping = [win] { return isMenuOpen(*win); };
        host.push(std::move(layer));
    }
    w.setNeedsUpdate();
}

int nextSelectable(const MenuLevel& level, int from, int step) {
    int n = int(level.items.size());
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (level.items[size_t(i)].selectable()) return i;
    }
    return -1;
}

// Keeps the highlighted row inside a scrolling panel's visible part.
void reveal(MenuLevel& level) {
    if (!level.scrolls || level.highlighted < 0) return;
    double visible = level.frame.height - 2 * kMenuScrollArrowHeight;
    double top = level.tops[size_t(level.highlighted)], h = level.heights[size_t(level.highlighted)];
    if (top < level.scroll) level.scroll = top;
    if (top + h > level.scroll + visible) level.scroll = top + h - visible;
}

void scrollBy(MenuLevel& level, double dy) {
    double visible = level.frame.height - 2 * kMenuScrollArrowHeight;
    level.scroll = std::clamp(level.scroll + dy, 0.0, std::max(0.0, level.contentHeight - visible));
}

// The row's rectangle in window points, as drawn now.
Rect rowFrame(const MenuLevel& level, size_t i) {
    double y = level.frame.minY() + level.tops[i] + (level.scrolls ? kMenuScrollArrowHeight - level.scroll : 0);
    return Rect{level.frame.minX(), y, level.frame.width, level.heights[i]};
}

void openSubmenu(Window& w, size_t levelIndex, bool highlightFirst) {
    MenuState& s = stateOf(w);
    if (levelIndex >= s.levels.size()) return;
    s.levels.resize(levelIndex + 1);
    MenuLevel& parent = s.levels[levelIndex];
    if (parent.highlighted < 0) return;
    const MenuItem& item = parent.items[size_t(parent.highlighted)];
    if (item.kind != MenuItem::Kind::submenu || !item.enabled) return;
    Rect row = rowFrame(parent, size_t(parent.highlighted));
    MenuLevel child = measure(item.items);
    double w0 = child.frame.width;
    placeLevel(child, w.size(), parent.frame.maxX() - 2, row.minY() - kMenuPadding, parent.frame.minX() - w0 + 2,
               row.maxY() + kMenuPadding - child.contentHeight);
    if (highlightFirst) child.highlighted = nextSelectable(child, -1, 1);
    s.levels.push_back(std::move(child));
    sync(w);
}

void openLevel(Window& w, Menu items, double x, double y, double flippedX, double flippedY) {
    MenuState& s = stateOf(w);
    s.hoverTimer.cancel();
    s.levels.clear();
    s.typed.clear();
    MenuLevel level = measure(std::move(items));
    placeLevel(level, w.size(), x, y, flippedX, flippedY);
    s.levels.push_back(std::move(level));
    sync(w);
}

void openBarMenu(Window& w, int index, bool highlightFirst) {
    MenuState& s = stateOf(w);
    if (index < 0 || index >= int(s.barMenus.size())) return;
    s.barIndex = index;
    // Under its title: the bar's inset, then each title padded 10 on both sides.
    double x = 4;
    for (int i = 0; i < index; ++i)
        x += textWidth(s.barMenus[size_t(i)].title, 13, i == 0 ? FontWeight::semibold : FontWeight::regular) + 20;
    openLevel(w, s.barMenus[size_t(index)].items, x, kMenuBarHeight, -1, -1);
    s.fromBar = true;
    if (highlightFirst) s.levels.back().highlighted = nextSelectable(s.levels.back(), -1, 1);
}

void closeAll(Window& w, bool alsoBar) {
    MenuState& s = stateOf(w);
    s.levels.clear();
    s.fromBar = false;
    s.typed.clear();
    if (alsoBar) {
        s.barShown = false;
        s.barIndex = -1;
    }
    sync(w);
}

// A chosen row: a submenu opens; an action closes every menu, then runs.
void choose(Window& w, size_t levelIndex, size_t row) {
    MenuState& s = stateOf(w);
    if (levelIndex >= s.levels.size() || row >= s.levels[levelIndex].items.size()) return;
    s.levels[levelIndex].highlighted = int(row);
    MenuItem item = s.levels[levelIndex].items[row];
    if (!item.selectable()) return;
    if (item.kind == MenuItem::Kind::submenu) {
        openSubmenu(w, levelIndex, true);
        return;
    }
    closeAll(w, true);
    w.update();
    runMenuAction(item);
    w.setNeedsUpdate();
}

void hoverRow(Window& w, size_t levelIndex, size_t row) {
    MenuState& s = stateOf(w);
    if (levelIndex >= s.levels.size()) return;
    MenuLevel& level = s.levels[levelIndex];
    if (level.highlighted == int(row) && s.levels.size() > levelIndex + 1) return;
    bool selectable = level.items[row].selectable();
    if (level.highlighted != (selectable ? int(row) : -1)) w.setNeedsUpdate();
    level.highlighted = selectable ? int(row) : -1;
    s.hoverTimer.cancel();
    if (!selectable || level.items[row].kind != MenuItem::Kind::submenu) {
        if (s.levels.size() > levelIndex + 1) {
            s.levels.resize(levelIndex + 1);
            w.setNeedsUpdate();
        }
        return;
    }
    std::weak_ptr<Window*> handle = w.handle();
    s.hoverTimer = mainQueue().postAfter(std::chrono::milliseconds(int(kHoverDelay * 1000)), [handle, levelIndex,
                                                                                                 row] {
        auto alive = handle.lock();
        if (!alive) return;
        Window& win = **alive;
        MenuState& st = stateOf(win);
        if (levelIndex < st.levels.size() && st.levels[levelIndex].highlighted == int(row))
            openSubmenu(win, levelIndex, false);
    });
}

// Typed letters pick the next row whose title starts with them.
bool typeSelect(Window& w, const std::string& letters) {
    MenuState& s = stateOf(w);
    MenuLevel& level = s.levels.back();
    double now = w.now();
    if (now - s.typedAt > kTypingPause) s.typed.clear();
    s.typedAt = now;
    s.typed += letters;
    auto lower = [](std::string t) {
        for (auto& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::string want = lower(s.typed);
    for (size_t i = 0; i < level.items.size(); ++i) {
        const MenuItem& item = level.items[i];
        if (item.selectable() && lower(item.title).rfind(want, 0) == 0) {
            level.highlighted = int(i);
            reveal(level);
            w.setNeedsUpdate();
            return true;
        }
    }
    beep();
    return true;
}

Color ink(const Environment& env, bool highlighted, const MenuItem& item) {
    const SystemInks& inks = systemInks(env.get(colorSchemeKey));
    if (highlighted) return {255, 255, 255, 1};
    if (!item.enabled) return inks.tertiary;
    if (item.role == MenuItem::Role::destructive) return inks.red;
    if (item.kind == MenuItem::Kind::text) return inks.secondary;
    return inks.primary;
}

View rowView(Window& w, const Environment& env, size_t levelIndex, size_t i) {
    const MenuLevel& level = stateOf(w).levels[levelIndex];
    const MenuItem& item = level.items[i];
    double width = level.frame.width, height = level.heights[i];
    const SystemInks& inks = systemInks(env.get(colorSchemeKey));
    if (item.kind == MenuItem::Kind::separator)
        return ColorFill(inks.quaternary)
            .frame(width - 2 * kSideInset, 1)
            .frame(width, height)
            .accessibilityLabel("—")
            .testId("divider");
    bool lit = level.highlighted == int(i);
    Color color = ink(env, lit, item);
    std::vector<View> columns;
    columns.push_back((item.checked ? Text("✓", {.color = color}) : EmptyView()).frame(kCheckColumn, std::nullopt));
    std::vector<View> lines;
    if (item.kind == MenuItem::Kind::header) {
        lines.push_back(Text(item.title, {.color = inks.secondary}).font(11, FontWeight::bold));
    } else {
        if (!item.icon.empty()) columns.push_back(Symbol(item.icon, color));
        lines.push_back(Text(item.title, {.color = color}));
        if (!item.subtitle.empty())
            lines.push_back(Text(item.subtitle, {.color = lit ? color : inks.secondary}).font(11));
    }
    columns.push_back(VStack(lines, 1, HAlign::leading));
    columns.push_back(Spacer(8));
    std::string keys = shortcutText(item);
    if (!keys.empty()) columns.push_back(Text(keys, {.color = lit ? color : inks.secondary}).testId("shortcut"));
    if (item.kind == MenuItem::Kind::submenu) columns.push_back(Text("▸", {.color = color}).frame(kArrowColumn - 6, std::nullopt));
    View look = HStack(columns, 0).padding(Insets{0, kSideInset - 4, 0, kSideInset});
    if (lit) look = look.background(Fill(shapes::roundedRect(4), inks.accent).padding(Insets{0, 4, 0, 4}));
    std::string label = item.title;
    if (!keys.empty()) label += " " + keys;
    if (item.kind == MenuItem::Kind::submenu) label += " ▸";
    Window* win = &w;
    return ZStack({look.frame(width, height),
                   HitArea([win, levelIndex, i](const InputEvent& e, Node&) {
                       if (e.kind == InputEvent::Kind::enter || e.kind == InputEvent::Kind::move)
                           hoverRow(*win, levelIndex, i);
                       else if (e.kind == InputEvent::Kind::click)
                           choose(*win, levelIndex, i);
                       return true;
                   })})
        .frame(width, height)
        .help(item.help)
        .accessibilityLabel(label)
        .testId(item.title);
}

View panelView(Window& w, const Environment& env, size_t levelIndex) {
    const MenuLevel& level = stateOf(w).levels[levelIndex];
    const SystemInks& inks = systemInks(env.get(colorSchemeKey));
    bool dark = env.get(colorSchemeKey) == ColorScheme::dark;
    std::vector<View> rows;
    for (size_t i = 0; i < level.items.size(); ++i) rows.push_back(rowView(w, env, levelIndex, i));
    View content = VStack(rows, 0).padding(Insets{kMenuPadding, 0, kMenuPadding, 0});
    double width = level.frame.width;
    View body = content;
    if (level.scrolls) {
        Window* win = &w;
        auto arrow = [&](const char* glyph, const char* id, double dy) {
            return ZStack({Text(glyph, {.color = inks.secondary}),
                           HitArea([win, levelIndex, dy](const InputEvent& e, Node&) {
                               MenuState& s = stateOf(*win);
                               if (levelIndex < s.levels.size() &&
                                   (e.kind == InputEvent::Kind::click || e.kind == InputEvent::Kind::enter)) {
                                   scrollBy(s.levels[levelIndex], dy);
                                   win->setNeedsUpdate();
                               }
                               return true;
                           })})
                .frame(width, kMenuScrollArrowHeight)
                .testId(id);
        };
        double visible = level.frame.height - 2 * kMenuScrollArrowHeight;
        body = VStack({arrow("▴", "scroll up", -kMenuRowHeight),
                       content.offset(0, -level.scroll)
                           .frame(width, visible, Alignment::top())
                           .clipped(),
                       arrow("▾", "scroll down", kMenuRowHeight)},
                      0);
    }
    Color fill = dark ? Color{43, 43, 46, 0.98} : Color{250, 250, 250, 0.98};
    return body.frame(width, level.frame.height, Alignment::top())
        .background(ZStack({Fill(shapes::roundedRect(6), fill), StrokeBorder(shapes::roundedRect(6), inks.quaternary)}))
        .shadow({0, 0, 0, 0.12}, {0, 2})
        .testId(levelIndex == 0 ? "menu" : "submenu")
        .offset(level.frame.minX(), level.frame.minY());
}

View barView(Window& w, const Environment& env) {
    MenuState& s = stateOf(w);
    const SystemInks& inks = systemInks(env.get(colorSchemeKey));
    bool dark = env.get(colorSchemeKey) == ColorScheme::dark;
    std::vector<View> titles;
    Window* win = &w;
    for (size_t i = 0; i < s.barMenus.size(); ++i) {
        bool lit = s.barIndex == int(i);
        View label = Text(s.barMenus[i].title, {.color = lit ? Color{255, 255, 255, 1} : inks.primary})
                         .font(13, i == 0 ? FontWeight::semibold : FontWeight::regular)
                         .padding(Insets{0, 10, 0, 10})
                         .frame(std::nullopt, kMenuBarHeight);
        if (lit) label = label.background(Fill(shapes::roundedRect(4), inks.accent).padding(Insets{3, 0, 3, 0}));
        titles.push_back(label.overlay(HitArea([win, i](const InputEvent& e, Node&) {
                                     MenuState& st = stateOf(*win);
                                     if (e.kind == InputEvent::Kind::down) {
                                         if (st.fromBar && st.barIndex == int(i))
                                             closeAll(*win, false);
                                         else
                                             openBarMenu(*win, int(i), false);
                                     } else if (e.kind == InputEvent::Kind::enter && st.fromBar &&
                                                st.barIndex != int(i)) {
                                         openBarMenu(*win, int(i), false);
                                     }
                                     return true;
                                 }))
                             .accessibilityLabel(s.barMenus[i].title)
                             .testId("menu bar title"));
    }
    titles.push_back(Spacer(0));
    Color fill = dark ? Color{51, 51, 54, 0.97} : Color{242, 242, 242, 0.97};
    return ZStack({ColorFill(fill), HitArea([](const InputEvent&, Node&) { return true; }),
                   HStack(titles, 0).padding(Insets{0, 4, 0, 4})})
        .frame({.maxWidth = infinity, .minHeight = kMenuBarHeight, .maxHeight = kMenuBarHeight})
        .testId("menu bar");
}

}  // namespace

View menuLayerView(Window& w) {
    MenuState& s = stateOf(w);
    std::vector<View> layers;
    Window* win = &w;
    const Environment& env = w.environment();
    if (!s.levels.empty())
        // A press anywhere outside the menus closes them without acting.
        layers.push_back(HitArea([win](const InputEvent& e, Node&) {
            if (e.kind == InputEvent::Kind::down || e.kind == InputEvent::Kind::contextRequest) closeAll(*win, false);
            return true;
        }));
    if (s.barShown) layers.push_back(barView(w, env).frame({.maxWidth = infinity, .maxHeight = infinity,
                                                            .alignment = Alignment::top()}));
    for (size_t i = 0; i < s.levels.size(); ++i)
        layers.push_back(panelView(w, env, i).frame({.maxWidth = infinity, .maxHeight = infinity,
                                                     .alignment = {HAlign::leading, VAlign::top}}));
    return ZStack(layers, {HAlign::leading, VAlign::top});
}

bool menuKey(Window& w, const KeyEvent& e) {
    MenuState& s = stateOf(w);
    const Modifiers& m = e.modifiers;
    if (e.key == Key::f10) return false;  // the bar's own toggle
    if (s.levels.empty()) {
        // The bar alone: Left and Right move along it, Down, Return or Space open.
        if (!s.barShown || m.ctrl || m.alt || m.super) return false;
        int n = int(s.barMenus.size());
        if (n == 0) return false;
        switch (e.key) {
        case Key::left: s.barIndex = (std::max(0, s.barIndex) + n - 1) % n; break;
        case Key::right: s.barIndex = (s.barIndex + 1) % n; break;
        case Key::down:
        case Key::returnKey:
        case Key::keypadEnter: openBarMenu(w, std::max(0, s.barIndex), true); break;
        case Key::escape: closeAll(w, true); break;
        case Key::character:
            if (e.character == ' ') {
                openBarMenu(w, std::max(0, s.barIndex), true);
                break;
            }
            return false;
        default: return false;
        }
        w.setNeedsUpdate();
        return true;
    }
    if (m.ctrl || m.alt || m.super) return false;  // a shortcut goes on
    size_t top = s.levels.size() - 1;
    MenuLevel& level = s.levels.back();
    switch (e.key) {
    case Key::up:
    case Key::down: {
        int next = nextSelectable(level, level.highlighted, e.key == Key::down ? 1 : -1);
        if (next >= 0) level.highlighted = next;
        reveal(level);
        break;
    }
    case Key::right:
        if (level.highlighted >= 0 && level.items[size_t(level.highlighted)].kind == MenuItem::Kind::submenu)
            openSubmenu(w, top, true);
        else if (s.fromBar && !s.barMenus.empty())
            openBarMenu(w, (s.barIndex + 1) % int(s.barMenus.size()), true);
        break;
    case Key::left:
        if (top > 0)
            s.levels.pop_back();
        else if (s.fromBar && !s.barMenus.empty())
            openBarMenu(w, (s.barIndex + int(s.barMenus.size()) - 1) % int(s.barMenus.size()), true);
        break;
    case Key::returnKey:
    case Key::keypadEnter:
        if (level.highlighted >= 0) choose(w, top, size_t(level.highlighted));
        break;
    case Key::escape:
        s.levels.pop_back();
        if (s.levels.empty()) s.fromBar = false;
        sync(w);
        break;
    case Key::character:
        if (e.character == ' ') {
            if (level.highlighted >= 0) choose(w, top, size_t(level.highlighted));
        } else if (!e.characters.empty()) {
            typeSelect(w, e.characters);
        } else if (e.character > ' ' && e.character < 0x7F) {
            typeSelect(w, std::string(1, char(e.character)));
        }
        break;
    default: break;
    }
    w.setNeedsUpdate();
    return true;
}

MenuItem menuAction(std::string title, std::function<void()> action, std::string shortcut) {
    MenuItem item;
    item.title = std::move(title);
    item.shortcut = std::move(shortcut);
    item.action = [action = std::move(action)](const std::string&) {
        if (action) action();
    };
    return item;
}

MenuItem menuHeader(std::string title) {
    MenuItem item;
    item.kind = MenuItem::Kind::header;
    item.title = std::move(title);
    return item;
}

MenuItem menuText(std::string text) {
    MenuItem item;
    item.kind = MenuItem::Kind::text;
    item.title = std::move(text);
    return item;
}

MenuItem menuSeparator() {
    MenuItem item;
    item.kind = MenuItem::Kind::separator;
    return item;
}

MenuItem submenu(std::string title, Menu items) {
    MenuItem item;
    item.kind = MenuItem::Kind::submenu;
    item.title = std::move(title);
    item.items = std::move(items);
    return item;
}

std::vector<MenuItem> menuPicker(const std::vector<PickerChoice>& choices, const std::string& selected,
                                 std::function<void(const std::string& value)> pick) {
    std::vector<MenuItem> out;
    for (const auto& c : choices) {
        MenuItem item;
        item.title = c.title;
        item.payload = c.value;
        item.checked = c.value == selected;
        item.action = pick;
        out.push_back(std::move(item));
    }
    return out;
}

std::string shortcutText(const MenuItem& item) { return platformKeyText(item.shortcut); }

void popUpMenu(Window& window, Menu items, Rect anchor) {
    MenuState& s = stateOf(window);
    s.fromBar = false;
    MenuLevel probe = measure(items);
    openLevel(window, std::move(items), anchor.minX(), anchor.maxY(), anchor.maxX() - probe.frame.width,
              anchor.minY() - probe.contentHeight);
}

void showContextMenu(Window& window, Menu items, Point point) {
    MenuState& s = stateOf(window);
    s.fromBar = false;
    MenuLevel probe = measure(items);
    openLevel(window, std::move(items), point.x, point.y, point.x - probe.frame.width,
              point.y - probe.contentHeight);
}

namespace {
class ContextMenuNode final : public SingleChildNode {
public:
    ContextMenuNode(std::shared_ptr<Node> content, std::function<Menu()> items)
        : SingleChildNode(std::move(content)), items_(std::move(items)) {}
    const char* kind() const override { return "ContextMenu"; }
    bool handleEvent(const InputEvent& e) override {
        if (e.kind != InputEvent::Kind::contextRequest || !window || !items_) return false;
        Menu items = items_();
        if (items.empty()) return false;
        showContextMenu(*window, std::move(items), e.location);
        return true;
    }

private:
    std::function<Menu()> items_;
};
}  // namespace

View contextMenu(View content, std::function<Menu()> items) {
    return View(std::make_shared<ContextMenuNode>(content.shared(), std::move(items)));
}

bool isMenuOpen(Window& window) { return !stateOf(window).levels.empty(); }

void closeMenus(Window& window) { closeAll(window, false); }

void toggleMenuBar(Window& window) {
    MenuState& s = stateOf(window);
    if (s.barShown) {
        closeAll(window, true);
        return;
    }
    s.levels.clear();
    s.barMenus = applicationMenus();
    s.barShown = true;
    s.barIndex = s.barMenus.empty() ? -1 : 0;
    sync(window);
}

bool isMenuBarShown(Window& window) { return stateOf(window).barShown; }

namespace {
// The first item of the menus (submenus included) whose shortcut matches.
const MenuItem* itemFor(const Menu& items, const KeyEvent& e) {
    for (const auto& item : items) {
        if (item.kind == MenuItem::Kind::submenu) {
            if (const MenuItem* hit = itemFor(item.items, e)) return hit;
            continue;
        }
        if (item.shortcut.empty() || item.kind != MenuItem::Kind::action) continue;
        auto chord = parseKeyChord(item.shortcut);
        if (chord && matches(*chord, e)) return &item;
    }
    return nullptr;
}

bool applicationKey(Window& w, const KeyEvent& e) {
    if (e.key == Key::f10 && !e.modifiers.any()) {
        toggleMenuBar(w);
        return true;
    }
    if (e.key == Key::menu || (e.key == Key::f10 && e.modifiers.shift && !e.modifiers.ctrl && !e.modifiers.alt)) {
        Node* focused = w.focusedNode();
        if (!focused) return false;
        InputEvent request;
        request.kind = InputEvent::Kind::contextRequest;
        request.location = focused->frame.center();
        request.button = PointerButton::right;
        return w.deliver(focused, request);
    }
    for (const auto& top : applicationMenus()) {
        const MenuItem* item = itemFor(top.items, e);
        if (!item) continue;
        if (!item->enabled) {
            beep();
            return true;
        }
        MenuItem chosen = *item;
        runMenuAction(chosen);
        return true;
    }
    return false;
}
}  // namespace

void setApplicationMenus(std::function<std::vector<TopMenu>()> menus) {
    menusProvider() = std::move(menus);
    applicationKeyHandler() = menusProvider() ? ApplicationKeyHandler(applicationKey) : ApplicationKeyHandler();
}

std::vector<TopMenu> applicationMenus() { return menusProvider() ? menusProvider()() : std::vector<TopMenu>{}; }

View MenuButton(std::string title, std::function<Menu()> items, std::string icon) {
    std::vector<View> parts;
    if (!icon.empty()) parts.push_back(Symbol(icon));
    parts.push_back(Text(title));
    parts.push_back(Text("▾").font(9));
    View look = HStack(parts, 4).padding(Insets{3, 8, 3, 8});
    return look.overlay(HitArea([items](const InputEvent& e, Node& self) {
                       if (e.kind == InputEvent::Kind::down && self.window) {
                           if (isMenuOpen(*self.window)) {
                               closeMenus(*self.window);
                           } else {
                               popUpMenu(*self.window, items ? items() : Menu{}, self.frame);
                           }
                       }
                       return true;
                   }))
        .accessibilityLabel(title);
}

void runMenuAction(const MenuItem& item) {
    if (!item.action) return;
    try {
        item.action(item.payload);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The menu item \"%s\" failed: %s\n", item.title.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "The menu item \"%s\" failed.\n", item.title.c_str());
    }
}

namespace {
std::atomic<int> beeps{0};
}

void beep() { ++beeps; }
int beepCount() { return beeps; }

}  // namespace morvo::ui
