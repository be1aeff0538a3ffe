#pragma once
// Alerts: a question on a modal panel of the toolkit's own, asked in a
// nested event loop on the main thread. `runModal` returns once a button
// answered; an alert may be run from inside another's loop. There is no
// native dialog: the panel stacks above the window's sheet.
//
// Headless runs and tests install a responder, which answers at once and may
// record what it was asked. With neither a window nor a responder the alert
// answers its cancel button at once and never blocks.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/present/Sheet.h"

namespace morvo::ui {

class Window;

struct AlertButton {
    std::string title;
    ButtonRole role = ButtonRole::normal;
    std::optional<KeyChord> key = std::nullopt;
};

struct AlertField {
    std::string placeholder;
    std::string text;  // what the field starts with
};

struct AlertAnswer {
    int index = -1;      // the button's position; -1 when no button answered
    std::string button;  // its title
    std::string field;   // the field's text when the alert has one

    bool answered() const { return index >= 0; }
};

struct Alert {
    std::string title;
    std::string message;
    std::string informativeText;
    // An alert with none answers with one "OK", its default.
    std::vector<AlertButton> buttons;
    std::optional<AlertField> field = std::nullopt;

    // Shows the alert on `window` (else the modal loop's key window) and
    // turns the event loop until it is answered. Run from a menu's action,
    // it first waits for the menu to close.
    AlertAnswer runModal(Window* window = nullptr) const;
    // The alert as it is shown: buttons filled in where it has none.
    Alert normalized() const;
    // The answer of the cancel button; none answered when it has none.
    AlertAnswer cancelAnswer() const;
    // The answer of the button titled `title`; none answered when no button has it.
    AlertAnswer answerTitled(const std::string& title) const;
    // The panel's content: an ordinary view, answering through `answer`.
    View view(Binding<std::string> fieldText, std::function<void(int button)> answer) const;
};

// Answers an alert at once; installed for headless runs and tests.
using AlertResponder = std::function<AlertAnswer(const Alert&)>;
// Installs the process's responder (main thread); an empty one removes it.
// Returns the one it replaces.
AlertResponder setAlertResponder(AlertResponder responder);

class ScopedAlertResponder {
public:
    explicit ScopedAlertResponder(AlertResponder responder) : previous_(setAlertResponder(std::move(responder))) {}
    ~ScopedAlertResponder() { setAlertResponder(std::move(previous_)); }
    ScopedAlertResponder(const ScopedAlertResponder&) = delete;
    ScopedAlertResponder& operator=(const ScopedAlertResponder&) = delete;

private:
    AlertResponder previous_;
};

// The event loop that modal alerts turn: the window an alert goes to when it
// names none, and one turn of the loop (false once the loop cannot go on:
// the application quits, or a scripted run has no more events).
struct ModalLoop {
    std::function<Window*()> keyWindow = nullptr;
    std::function<bool()> turn = nullptr;
};
// Installs the loop (the desktop host, or a scripted run); returns the one
// it replaces.
ModalLoop setModalLoop(ModalLoop loop);
// How many alerts are running now, outermost included.
int runningAlertCount();

}  // namespace morvo::ui
