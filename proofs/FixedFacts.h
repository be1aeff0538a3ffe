#pragma once
// The driver's own facts about constants of other subsystems: five about the
// workspace rail and the toast, five about the two navigation presets. Each
// is computed from those constants; until the constants exist in this build
// the fact has no source and its check fails, saying so.
#include <array>
#include <optional>
#include <string>

#include "model/part/NotAvailable.h"

namespace morvo {

struct FixedFact {
    const char* message;
    // Whether the fact holds, from the shipped constants; none to ask while
    // the constants are not in this build.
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
