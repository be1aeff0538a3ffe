#pragma once
// The text inputs beyond the plain field, all on the one editing engine:
// the secure field, the number field and the multi-line editor.

#include <string>
#include <string_view>

#include "platform/ui/controls/Controls.h"

namespace morvo::ui {

// One line that hides what is typed: one bullet per user-perceived
// character. Copy and cut are refused, and the secret never reaches the
// clipboard, accessibility values or layout reports.
View SecureField(Binding<std::string> secret, TextFieldOptions options = {});

// A secure field at rest in a still picture: "•" ten times whatever the
// length, or "—" when there is no secret.
std::string secureStillText(std::string_view secret);

// The decimal separator number fields show and read. The window host
// writes the user's (from LC_NUMERIC); elsewhere it is the C locale's ".".
inline const EnvironmentKey<std::string> decimalSeparatorKey{"."};

struct NumberFieldOptions {
    int minFractionDigits = 0;
    int maxFractionDigits = 2;
    HAlign alignment = HAlign::trailing;
    // Every keystroke that reads as a number sets the value; else only commits do.
    FieldUpdate updates = FieldUpdate::onCommit;
    std::string placeholder = {};
    Binding<bool> focused = {};
    std::function<void()> onSubmit = nullptr;
    bool expands = false;
};
// A number in the user's locale. The text is kept as typed while editing;
// a commit (Return, or the focus leaving) reads it, sets the value when it
// reads, and shows the value again. Text that cannot be read leaves the
// value unchanged.
View NumberField(Binding<double> value, NumberFieldOptions options = {});

struct TextEditorOptions {
    Binding<bool> focused = {};
    std::string placeholder = {};
};
// Several lines wrapped to the editor's width: Return starts a new line,
// pasting keeps line breaks and tabs. It takes the room it is offered,
// scrolls its own content to keep the caret in view and scrolls by the
// wheel. The caller draws any border.
View TextEditor(Binding<std::string> text, TextEditorOptions options = {});

}  // namespace morvo::ui
