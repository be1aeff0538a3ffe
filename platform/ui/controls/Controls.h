#pragma once
// Controls: the plain button and the plain one-line text field.

#include <functional>
#include <string>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// No bezel; the whole rectangle of its label is the hit area. While disabled
// (`.disabled(true)` on it or an ancestor) it still takes the click, so
// nothing beneath gets it, but does nothing.
View Button(std::function<void()> action, View label);

struct TextFieldOptions {
  std::string placeholder = {};
  Binding<bool> focused = {};                // holds the keyboard focus while true
  std::function<void()> onSubmit = nullptr;  // Return or keypad Enter
  std::function<void()> onCancel = nullptr;  // Escape
};
// One line of editable text in the environment's font and foreground colour:
// typing and Backspace/Delete at the caret, which Left, Right, Home and End move.
View TextField(Binding<std::string> text, TextFieldOptions options = {});

}  // namespace morvo::ui
