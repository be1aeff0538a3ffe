#pragma once
// Key chords and the tables that turn them into actions. A key the focused
// view and its ancestors ignore goes to the window's table, then to the
// application's; a key no table takes is passed on, never swallowed.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/core/Input.h"

namespace morvo::ui {

class Window;

struct KeyChord {
    Key key = Key::character;
    char32_t character = 0;  // lower case, for Key::character
    Modifiers modifiers = {};
};

// "⌘N", "⇧⌘S", "⌘,", "Ctrl+Shift+S", "F10", "Shift+F10"; none when the text
// names no key.
std::optional<KeyChord> parseKeyChord(std::string_view text);
// The same modifiers and the same key; letters match in either case.
bool matches(const KeyChord& chord, const KeyEvent& e);

class ShortcutTable {
public:
    // `action` answers whether it used the key. The answer removes the entry.
    int add(KeyChord chord, std::function<bool()> action);
    void remove(int entry);
    void clear() { entries_.clear(); }
    // The first entry (in the order added) whose chord matches and whose
    // action uses the key.
    bool handle(const KeyEvent& e) const;

private:
    int next_ = 0;
    std::map<int, std::pair<KeyChord, std::function<bool()>>> entries_;
};

// The application's keys, asked last for every window: its shortcut table
// and the menus' keys. One per process.
using ApplicationKeyHandler = std::function<bool(Window& window, const KeyEvent& e)>;
ApplicationKeyHandler& applicationKeyHandler();

}  // namespace morvo::ui
