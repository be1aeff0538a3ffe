#pragma once
// Running proof suites one group at a time, as the test adapter does: each
// group in a fresh harness state and fresh folders, its failed messages given
// back instead of a process verdict.
#include "model/document/DocumentServices.h"
#include "proofs/SuiteSlots.h"

#include <string>
#include <vector>

namespace morvo {

// One test case: a suite that runs with the services, or the board suites
// that do together, since they share one document in order.
struct SuiteCase {
    std::string subsystem;  // "s47"
    std::string name;
    std::vector<const SuiteSlot*> slots;
};
std::vector<SuiteCase> suiteCases(const std::vector<SuiteSlot>& slots = suiteSlots(),
                                  const DocumentServices& services = {});

// Points TMPDIR, XDG_DATA_HOME and XDG_CONFIG_HOME at new empty folders inside
// the present temporary folder and the data folder at the headless stores.
void useFreshFolders();

// Resets the harness, runs the slots in order (the sketch-proof document made
// and checked first where a slot asks for it) and gives the failed messages;
// a group that records no check at all fails with "the suite recorded no check"
// unless each of its suites only prints figures.
// Every document of the run carries the services.
std::vector<std::string> runSlotsInFreshState(const std::vector<const SuiteSlot*>& slots,
                                              const DocumentServices& services = {});

}  // namespace morvo
