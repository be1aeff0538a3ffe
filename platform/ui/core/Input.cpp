#include "platform/ui/core/Input.h"
#include "platform/ui/core/HeldModifiers.h"

#include <cmath>

#include "platform/text/NumberText.h"

namespace morvo::ui {

std::string keyName(Key key) {
    switch (key) {
    case Key::character: return {};
    case Key::returnKey: return "Return";
    case Key::keypadEnter: return "Enter";
    case Key::escape: return "Escape";
    case Key::backspace: return "Delete";
    case Key::deleteForward: return "ForwardDelete";
    case Key::tab: return "Tab";
    case Key::left: return "Left";
    case Key::right: return "Right";
    case Key::home: return "Home";
    case Key::end: return "End";
    case Key::up: return "Up";
    case Key::down: return "Down";
    case Key::pageUp: return "PageUp";
    case Key::pageDown: return "PageDown";
    case Key::menu: return "Menu";
    default: break;
    }
    return "F" + std::to_string(int(key) - int(Key::f1) + 1);
}

namespace {
const char* kindName(InputEvent::Kind kind) {
    using K = InputEvent::Kind;
    switch (kind) {
    case K::down: return "down";
    case K::drag: return "drag";
    case K::up: return "up";
    case K::click: return "click";
    case K::contextRequest: return "context";
    case K::move: return "move";
    case K::enter: return "enter";
    case K::exit: return "exit";
    case K::scroll: return "scroll";
    case K::magnify: return "magnify";
    case K::keyDown: return "key";
    case K::keyUp: return "keyup";
    case K::text: return "text";
    }
    return "?";
}

std::string buttonName(const InputEvent& e) {
    switch (e.button) {
    case PointerButton::left: return "left";
    case PointerButton::right: return "right";
    case PointerButton::middle: return "middle";
    case PointerButton::other: return "button" + std::to_string(e.buttonNumber);
    case PointerButton::none: break;
    }
    return {};
}

// Whole numbers without a decimal point: "(103, 100)".
std::string number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return shortestText(v);
}

std::string point(gfx::Point p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }
}  // namespace

std::string describe(const InputEvent& e) {
    using K = InputEvent::Kind;
    std::string line = kindName(e.kind);
    switch (e.kind) {
    case K::scroll:
        line += " dx=" + number(e.delta.x) + " dy=" + number(e.delta.y) +
                (e.precise ? " precise" : " wheel") + " at " + point(e.location);
        break;
    case K::magnify: line += " by=" + number(e.magnification) + " at " + point(e.location); break;
    case K::keyDown:
    case K::keyUp: {
        std::string name = keyName(e.key.key);
        line += " " + (name.empty() ? e.key.characters : name);
        if (!name.empty() && !e.key.characters.empty()) line += " chars=" + e.key.characters;
        if (e.key.repeat) line += " repeat";
        break;
    }
    case K::text: line += " " + e.text; break;
    default:
        line += " " + point(e.location);
        if (e.button != PointerButton::none) line += " " + buttonName(e);
        if (e.clicks > 0) line += " clicks=" + std::to_string(e.clicks);
        if (e.kind == K::drag) line += " by " + point(e.delta);
        break;
    }
    const Modifiers& m = e.kind == K::keyDown || e.kind == K::keyUp ? e.key.modifiers : e.modifiers;
    if (m.shift) line += " +Shift";
    if (m.ctrl) line += " +Ctrl";
    if (m.alt) line += " +Alt";
    if (m.super) line += " +Super";
    return line;
}

std::function<Modifiers()>& heldModifiersSource() {
    static std::function<Modifiers()> source;
    return source;
}

Modifiers heldModifiers() {
    const auto& source = heldModifiersSource();
    return source ? source() : Modifiers{};
}

}  // namespace morvo::ui
