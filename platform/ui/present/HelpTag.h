#pragma once
// Help tags: the `help` text of the view under a resting pointer, shown in a
// dark bubble under the pointer after it rests 0.8 s, for disabled controls
// and menu rows too. A press, a key, a scroll or leaving the view removes
// the tag; it comes back only once the pointer has moved to another view.

#include <string>

#include "platform/ui/core/View.h"

namespace morvo::ui {

class Window;

inline constexpr double kHelpTagDelay = 0.8;
inline constexpr double kHelpTagWrapWidth = 300;

// The help text of the view at `p`: the nearest of the control hit there and
// its ancestors (else of the deepest view there and its ancestors) whose
// text is not empty; empty when there is none.
std::string helpTextAt(Window& window, Point p);
// The text of the tag shown now; empty when none is shown.
std::string shownHelpTag(Window& window);
// Where the tag of `size` goes for a pointer at `pointer`: under it, kept
// inside a window of `window` (above the pointer when there is no room below).
Rect helpTagFrame(Point pointer, Size size, Size window);

}  // namespace morvo::ui
