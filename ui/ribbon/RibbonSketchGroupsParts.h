#pragma once
// What the sketch strip's group files share: the row, the command button
// with its enabled state, and the mode button.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::sketchgroups {

// The corner radius behind a mode button that is on.
inline constexpr double kModeRadius = 6;
inline constexpr const char* kMirrorSymbol = "arrow.left.and.right.righttriangle.left.righttriangle.right";

// A group's controls in one row, 4 points apart.
ui::View groupRow(std::vector<ui::View> controls);
// A ribbon command button, disabled while `enabled` is false; its help
// shows either way.
ui::View commandButton(const std::string& title, const std::string& symbol, std::function<void()> action,
                       bool enabled = true);
// A command button that stands for a mode: the accent's soft ink behind
// its label while `on`.
ui::View modeButton(const std::string& title, const std::string& symbol, bool on, std::function<void()> action);

}  // namespace morvo::sketchgroups
