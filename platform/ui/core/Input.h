#pragma once
// Input events in toolkit terms (semantic keys, points).

#include <string>

namespace morvo::ui {

enum class Key {
    character,
    returnKey,
    keypadEnter,
    escape,
    backspace,
    deleteForward,
    tab,
    left,
    right,
    home,
    end,
    up,
    down
};

struct Modifiers {
    bool ctrl = false, alt = false, shift = false;
};

struct KeyEvent {
    Key key = Key::character;
    Modifiers modifiers;
    char32_t character = 0;  // for Key::character
};

}  // namespace morvo::ui
