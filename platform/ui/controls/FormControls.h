#pragma once
// Form controls: toggles (check box and button look), pickers (pop-up menu
// and segmented), the continuous slider, the determinate progress bar, the
// link-style button, control sizes, dividers and labelled rows. Every one
// draws its still form without hover, focus ring or caret, so headless
// renders of a form are stable.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// The size of the controls below a view: regular, small or mini.
inline const EnvironmentKey<ControlSize> controlSizeKey{ControlSize::regular};
// Label size and least height of a control of each size (13/22, 11/19, 9/15).
double controlFontSize(ControlSize size);
double controlHeight(ControlSize size);

// The link look: the label in the accent ink at the control size, the
// pointing hand over it, fainter while pressed, the tertiary ink disabled.
ButtonStyle linkButtonStyle(ColorScheme scheme);

// A check box (a box with a tick, then the label) or a button-style toggle
// (a bordered button, accent-tinted while on). A click flips the binding;
// disabled, it keeps its value. Its accessibility value is "on" or "off".
enum class ToggleStyle { checkbox, button };
View Toggle(std::string label, Binding<bool> isOn, ToggleStyle style = ToggleStyle::checkbox);

struct PickerOption {
    std::string label;
    std::string value;
    std::string symbol = {};  // a segment may show a symbol in place of its label
    bool enabled = true;
};
enum class PickerStyle { menu, segmented };
struct PickerOptions {
    PickerStyle style = PickerStyle::menu;
    bool labelHidden = false;
    std::optional<double> width = std::nullopt;  // fixes the control's width
};
// A choice of one value among `choices`. The menu style is a pop-up button
// showing the current choice's label with chevrons; a click opens a menu
// with the current item checked. The segmented style shows every choice as
// a segment; a segment can be disabled on its own. A value that is none of
// the choices checks nothing and shows an empty label. The control carries
// `label` as its accessibility label even when the label is hidden.
View Picker(std::string label, std::vector<PickerOption> choices, Binding<std::string> selection,
            PickerOptions options = {});

// The range a slider reads each time it is drawn or used.
using SliderRange = std::function<std::pair<double, double>()>;
// A continuous slider across the width offered (120 points when none is):
// a press jumps the value to the pointer and a drag follows it; once it
// holds the focus, Left/Down and Right/Up move it by a twentieth of the
// range. A range whose maximum is at or below its minimum draws the thumb
// at the start and ignores the pointer and the keys.
View Slider(Binding<double> value, SliderRange range);
inline View Slider(Binding<double> value, double lower, double upper) {
    return Slider(std::move(value), [lower, upper] { return std::make_pair(lower, upper); });
}

// A determinate bar from 0 to 1 (values outside are clamped), in `tint`
// (the accent when none), across the width offered.
View ProgressView(double value, std::optional<Color> tint = std::nullopt);

// A one-point separator line across the width offered.
View Divider();
// A form row: the label leading, the content trailing.
View LabeledContent(std::string label, View content);

}  // namespace morvo::ui
