#pragma once
// Button styles: a style turns a button's label and its state (pressed,
// enabled) into the button's face. The style travels down the environment,
// so a container can give every button inside it one look.

#include <functional>
#include <memory>

#include "platform/ui/core/Environment.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

struct ButtonConfiguration {
    View label;
    bool isPressed = false;
    bool isEnabled = true;
    std::shared_ptr<const Environment> env;  // the button's environment (appearance, accent, ...)
};

// No style (the default) shows the label as it is: the plain button.
using ButtonStyle = std::function<View(const ButtonConfiguration&)>;
inline const EnvironmentKey<ButtonStyle> buttonStyleKey{nullptr};

}  // namespace morvo::ui
