#pragma once
// Input events in toolkit terms (semantic keys, points).

#include <string>

#include "platform/gfx/geom/Geometry.h"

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
    down,
    pageUp,
    pageDown,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    menu  // the context-menu key
};

// The name a key is shown and written by: Backspace is "Delete" and Delete is
// "ForwardDelete", as the keys are labelled on the keyboards the text follows;
// empty for Key::character.
std::string keyName(Key key);

struct Modifiers {
    bool ctrl = false, alt = false, shift = false, super = false;
    bool any() const { return ctrl || alt || shift || super; }
};

struct KeyEvent {
    Key key = Key::character;
    Modifiers modifiers = {};
    char32_t character = 0;  // for Key::character
    bool repeat = false;     // sent again while the key is held
    std::string characters = {};  // what the key types with no modifier held (UTF-8)
};

enum class PointerButton { none, left, right, middle, other };

// One event as a view receives it, in window points.
struct InputEvent {
    enum class Kind {
        down,            // a button went down on this view
        drag,            // the pressed button moved 4 points or more from the press
        up,              // the pressed button came up
        click,           // a press and release within 4 points on the same view
        contextRequest,  // a right press: the view offers its context menu
        move,            // the pointer moved with no button down
        enter,           // the pointer came over this view
        exit,            // the pointer left it, or the window lost the focus
        scroll,
        magnify,
        keyDown,
        keyUp,
        text
    };
    Kind kind = Kind::move;
    gfx::Point location;
    PointerButton button = PointerButton::none;
    int buttonNumber = 0;  // SDL's numbering: 1 left, 2 middle, 3 right, 4 and up other
    int clicks = 0;        // 2 for the second press of a double click
    gfx::Point delta;      // scroll amounts; for a drag, the way from the press
    bool precise = false;  // fractional scroll amounts: a trackpad, not a wheel
    double magnification = 0;
    Modifiers modifiers = {};
    KeyEvent key;
    std::string text;
};

// One line naming everything the event carries, as a probe prints it.
std::string describe(const InputEvent& e);

// The pointer's shape over a view; `inherit` leaves it to the views below.
enum class PointerStyle { inherit, arrow, iBeam, crosshair, pointingHand, openHand };

}  // namespace morvo::ui
