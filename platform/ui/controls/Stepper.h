#pragma once
// The small up/down stepper beside a number box: two arrow halves that move
// a whole number by a step within a closed range. Its label is hidden.

#include <cstdint>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// 13 × 22 points; a half whose move would leave the range is disabled.
// The halves carry the accessibility labels "Increment" and "Decrement".
View Stepper(Binding<std::int64_t> value, std::int64_t lower, std::int64_t upper, std::int64_t step = 1);

}  // namespace morvo::ui
