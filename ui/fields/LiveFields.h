#pragma once
// The number boxes the parameter sheets share. Their bound value follows the
// typed text keystroke by keystroke; an action that must see the final
// values sits behind a CommitButton.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo {

// The box text of a number: a whole number below 1e9 in magnitude as its
// digits ("12", "-3"), anything else as "%g" in the C locale ("12.5",
// "1e+09").
std::string liveNumberText(double x);
// A typed number: "," counts as ".", then the whole text must read in the C
// locale ("1." and "-2.5e1" read; "-", "1.2.3" and " 1" do not).
std::optional<double> readLiveNumber(std::string_view text);
// A typed whole number: spaces and tabs trimmed, then an optional sign and
// digits only, within 64 bits.
std::optional<std::int64_t> readLiveCount(std::string_view text);

struct LiveNumberField {
    std::string label;
    ui::Binding<double> value;
    std::string unit;  // caption after the box; empty: none
    double labelWidth = 80;

    ui::View view() const;
};

struct LiveCountField {
    std::string label;
    ui::Binding<std::int64_t> value;
    std::int64_t lower = 0, upper = 0;  // the closed range
    double labelWidth = 80;

    ui::View view() const;
};

// A titled button whose action runs after the window has ended the editing
// of the focused field, on a later turn of the main queue. Its look comes
// from the surrounding button style.
struct CommitButton {
    std::string title;
    std::function<void()> action;

    ui::View view() const;
};

}  // namespace morvo
