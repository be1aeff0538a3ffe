#pragma once
// A view that takes the keyboard focus as a whole (a canvas, the 3-D
// viewport): a click or Tab focuses it, and while focused it is asked first
// about every key. Its kind names it, so code can find it by kind.

#include <functional>
#include <string>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

struct FocusableOptions {
    std::string kind = "Focusable";
    Binding<bool> focused = {};  // none: the view keeps its own focus state
    std::function<bool(const KeyEvent&)> onKey = nullptr;
};
View Focusable(View content, FocusableOptions options = {});

}  // namespace morvo::ui
