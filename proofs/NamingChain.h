#pragma once
// The proofs the naming proof hands on to once it has reached its end, in
// their fixed order: the rest of the naming and sketch-editing proofs, then
// eight modelling proofs. A proof without a function is passed
// over without a word, so the full run's minimum count fails
// until every one is there. No other proof and no driver runs them directly.
#include <cstddef>
#include <vector>

#include "proofs/SuiteSlots.h"

namespace morvo {

struct ChainSlot {
    const char* name;
    // Receives the naming proof's document (which it reloads or clears
    // before relying on it); the others make their own documents.
    bool takesDocument;
    ProofSuite run;           // none until the proof is linked
    bool printsOnly = false;  // prints figures for reading, makes no check
};

inline constexpr std::size_t kNamingChainLength = 42;

// All 42 in running order.
const std::vector<ChainSlot>& namingChain();

// 46 for the first 34 places, 43 for the eight modelling proofs after them.
int chainSubsystem(std::size_t position);

// Runs the bound slots in order, each to its end before the next starts;
// their failed checks stop nothing.
void runNamingChain(Document& document, const DocumentServices& services,
                    const std::vector<ChainSlot>& chain = namingChain());

// The bound slots as suite slots of their own, for running one alone: a slot
// that takes the naming proof's document is given a fresh one.
const std::vector<SuiteSlot>& chainSuiteSlots();

}  // namespace morvo
