#pragma once
// The proof suites the full self-proof runs, in their fixed order. A suite
// whose code is not linked into the program has no function, and a suite may
// need services the documents of the run do not hold: the full run skips
// either (so its minimum count fails while any suite is skipped) and no test
// case is registered for it.
#include <string>
#include <vector>

namespace morvo {

class Document;
struct DocumentServices;

// A suite records its checks through the harness and returns nothing. Only
// the suites that are handed a document read `given`; it is null otherwise.
// Documents a suite makes itself carry `services`, the run's own.
using ProofSuite = void (*)(Document* given, const DocumentServices& services);

enum class SlotKind { suite, toastFacts, navigationFacts };

// Which document the driver hands over.
enum class SlotDocument {
    none,         // the suite makes its own documents
    sketchProof,  // the document of the sample-plate and rectangle checks
    board,        // one fresh document shared by the board suites, in order
    namingProof,  // a proof of the naming chain run alone: a fresh document of its own
};

struct SuiteSlot {
    const char* name;  // the prefix of its check messages, where it has one
    int subsystem;     // the subsystem that owns the suite; 0 for the driver's own facts
    SlotKind kind;
    SlotDocument document;
    ProofSuite run;  // none when the suite is not linked
    // Whether the services hold what the suite calls into; none when it
    // needs nothing of them.
    bool (*ready)(const DocumentServices& services) = nullptr;
    // A suite that only prints figures for reading and makes no check.
    bool printsOnly = false;
};

// Whether the slot's suite runs with these services: it is linked and has
// what it needs.
bool slotRuns(const SuiteSlot& slot, const DocumentServices& services);

// Every slot in running order; the driver's two groups of fixed facts sit in
// their places among the suites.
const std::vector<SuiteSlot>& suiteSlots();

// "s47", or "driver" for the fixed facts.
std::string subsystemLabel(const SuiteSlot& slot);

// A test-case name for each slot: its name with every character other than a
// letter or digit turned into "_", and "_2", "_3"… on repeated names of one
// subsystem, so each slot has its own case.
std::vector<std::string> slotCaseNames(const std::vector<SuiteSlot>& slots = suiteSlots());

}  // namespace morvo
