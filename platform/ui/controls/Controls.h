#pragma once
// Controls: the plain button and the plain one-line text field.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// No bezel; the whole rectangle of its label is the hit area. While disabled
// (`.disabled(true)` on it or an ancestor) it still takes the click, so
// nothing beneath gets it, but does nothing.
View Button(std::function<void()> action, View label);

// A selection in a field's text, as byte offsets at character boundaries;
// an insertion point when anchor and caret meet.
struct TextSelection {
    size_t anchor = 0, caret = 0;
    static TextSelection insertionPoint(size_t at) { return {at, at}; }
    bool isEmpty() const { return anchor == caret; }
    size_t start() const { return anchor < caret ? anchor : caret; }
    size_t end() const { return anchor < caret ? caret : anchor; }
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

struct TextFieldOptions {
    std::string placeholder = {};
    Binding<bool> focused = {};                // holds the keyboard focus while true
    std::function<void()> onSubmit = nullptr;  // Return or keypad Enter
    std::function<void()> onCancel = nullptr;  // Escape
    HAlign alignment = HAlign::leading;        // of the text in the field
    bool expands = false;                      // takes the whole width offered, like a box
    // The selection the field takes when it gains the focus (none: all of the
    // text is selected); the field writes its selection back as it changes.
    Binding<std::optional<TextSelection>> selection = {};
    // Asked first for every key; true when it handled the key.
    std::function<bool(const KeyEvent&)> onKey = nullptr;
};
// One line of editable text in the environment's font and foreground colour:
// typing replaces the selection; Backspace/Delete; Left, Right, Home, End,
// Up and Down move the caret (with Shift they extend the selection); Ctrl+A
// selects everything. Gaining the focus selects all of the text; a click
// puts the insertion point at its end.
View TextField(Binding<std::string> text, TextFieldOptions options = {});

// The text a TextField node holds, or none for any other node.
std::optional<std::string> fieldTextOf(const Node& node);

// The colour behind selected text.
inline const EnvironmentKey<Color> selectionColorKey{{179, 215, 255, 1}};

}  // namespace morvo::ui
