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

// How a field looks: the bare text, the rounded-border box, or that box
// with a magnifier before the text and a clear button after it.
enum class FieldLook { plain, roundedBorder, search };
// When the bound text hears of an edit.
enum class FieldUpdate { everyKeystroke, onCommit };
// What losing the focus does to an edit: keep the text, or put back the
// text the field had when editing began.
enum class FocusLoss { keepText, changeNothing };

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
    FieldLook look = FieldLook::plain;
    // On commit: the text reaches the binding on Return and when the field
    // lets go of the focus (unless `onFocusLoss` says change nothing).
    FieldUpdate updates = FieldUpdate::everyKeystroke;
    FocusLoss onFocusLoss = FocusLoss::keepText;
    bool leavesOnReturn = false;    // Return also ends the editing
    bool leavesOnEscape = false;    // Escape also ends the editing
    bool selectsAllOnFocus = true;  // else the caret goes after the text
    // Told true when editing begins and false when it ends.
    std::function<void(bool focused)> onFocusChange = nullptr;
};
// One line of editable text in the environment's font and foreground colour,
// edited by the shared engine (TextEditing.h): typing replaces the selection;
// Backspace/Delete (with Ctrl, a word); Left and Right (with Ctrl, by words),
// Home, End, Up and Down move the caret, with Shift extending the selection;
// Ctrl+A selects everything; Ctrl+C, Ctrl+X and Ctrl+V use the clipboard;
// Ctrl+Z and Ctrl+Shift+Z undo and redo within the editing session. The
// mouse places the caret, drags a selection, double-clicks a word and
// triple-clicks everything; Shift+click extends. Gaining the focus selects
// all of the text (see `selection` and `selectsAllOnFocus`). A line wider than
// the field scrolls sideways to keep the caret in view.
View TextField(Binding<std::string> text, TextFieldOptions options = {});

// The text a TextField node holds, or none for any other node (a secure
// field answers its still form, never its secret).
std::optional<std::string> fieldTextOf(const Node& node);

// The colour behind selected text.
inline const EnvironmentKey<Color> selectionColorKey{{179, 215, 255, 1}};

}  // namespace morvo::ui
