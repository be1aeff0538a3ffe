#include "proofs/FixedFacts.h"

#include "proofs/Headless.h"
#include "proofs/NavigationProofs.h"

namespace morvo {

// A source compares the constants of the main window's rail and toast layout
// or of the viewport's navigation presets; a fact without one fails.
const std::array<FixedFact, 5>& toastFacts() {
    static const std::array<FixedFact, 5> facts{{
        {"toast: an opened rail is wider than a collapsed one", nullptr},
        {"toast: a collapsed rail open on hover pushes the toast past its overhang", nullptr},
        {"toast: a collapsed rail at rest leaves the toast at the edge", nullptr},
        {"toast: an expanded rail has taken its room — no overhang to clear", nullptr},
        {"toast: with the tree showing the toast is already clear of the rail", nullptr},
    }};
    return facts;
}

const std::array<FixedFact, 5>& navigationFacts() {
    static const std::array<FixedFact, 5> facts{{
        {"navigation: CAD — a plain scroll pans", cadPlainScrollPans},
        {"navigation: CAD — shift orbits", cadShiftOrbits},
        {"navigation: Modeller — a plain scroll orbits", modellerPlainScrollOrbits},
        {"navigation: Modeller — shift pans", modellerShiftPans},
        {"navigation: the two presets disagree about the one gesture anybody makes without thinking",
         presetsDisagreeOnAPlainScroll},
    }};
    return facts;
}

void recordFixedFacts(const std::array<FixedFact, 5>& facts) {
    for (const auto& fact : facts) {
        const std::optional<bool> holds = fact.holds ? fact.holds() : std::nullopt;
        if (holds)
            check(*holds, fact.message);
        else
            check(false, std::string(fact.message) + kNotInThisBuild);
    }
}

}  // namespace morvo
