#pragma once
// The modifier keys held on the keyboard now, for actions that are told of a
// step but not of the event behind it.

#include <functional>

#include "platform/ui/core/Input.h"

namespace morvo::ui {

// None held where no host answers.
Modifiers heldModifiers();
// The host installs its keyboard's answer here (and empties it when it goes).
std::function<Modifiers()>& heldModifiersSource();

}  // namespace morvo::ui
