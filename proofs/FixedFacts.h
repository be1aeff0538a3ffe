#pragma once
// The driver's own facts about constants of other parts of the program: five
// about the workspace rail and the toast, five about the two navigation
// presets. Each is computed from those constants; a fact whose constants the
// program does not carry has no source, and its check fails, saying so.
#include <array>
#include <optional>
#include <string>

#include "model/part/NotAvailable.h"

namespace morvo {

struct FixedFact {
    const char* message;
    // Whether the fact holds, from the shipped constants; none when the
    // program does not carry the constants.
    std::optional<bool> (*holds)();
};

// After the title bar suite.
const std::array<FixedFact, 5>& toastFacts();
// After the navigation suite.
const std::array<FixedFact, 5>& navigationFacts();

inline const std::string kNotInThisBuild = notAvailableAfter(" —");

// One check per fact, in order.
void recordFixedFacts(const std::array<FixedFact, 5>& facts);

}  // namespace morvo
