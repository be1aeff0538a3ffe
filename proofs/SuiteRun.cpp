#include "proofs/SuiteRun.h"

#include "model/document/Document.h"
#include "platform/paths/Paths.h"
#include "proofs/Headless.h"
#include "proofs/SketchProof.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace morvo {

std::vector<SuiteCase> suiteCases(const std::vector<SuiteSlot>& slots, const DocumentServices& services) {
    std::vector<SuiteCase> cases;
    const auto names = slotCaseNames(slots);
    std::optional<std::size_t> board;  // index of the board case
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SuiteSlot& slot = slots[i];
        if (slot.kind != SlotKind::suite || !slotRuns(slot, services)) continue;
        if (slot.document == SlotDocument::board && board) {
            cases[*board].slots.push_back(&slot);
            continue;
        }
        const std::string name = slot.document == SlotDocument::board ? "board_suites" : names[i];
        cases.push_back({subsystemLabel(slot), name, {&slot}});
        if (slot.document == SlotDocument::board) board = cases.size() - 1;
    }
    return cases;
}

void useFreshFolders() {
    std::string pattern = temporaryFolderText() + "proof-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no fresh folder can be made in " + pattern);
    const std::string top = pattern + "/";
    for (const char* sub : {"tmp", "data", "config"}) std::filesystem::create_directory(top + sub);
    setenv("TMPDIR", (top + "tmp").c_str(), 1);
    setenv("XDG_DATA_HOME", (top + "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (top + "config").c_str(), 1);
    redirectStoresForHeadlessRun();
}

std::vector<std::string> runSlotsInFreshState(const std::vector<const SuiteSlot*>& slots,
                                              const DocumentServices& services) {
    resetProofHarnessForTests();
    // Whether a suite that only prints figures ran, and one that checks.
    bool printsOnly = false, checking = false;
    std::shared_ptr<Document> sketchDocument, boardDocument;
    for (const SuiteSlot* slot : slots) {
        if (!slotRuns(*slot, services)) continue;
        (slot->printsOnly ? printsOnly : checking) = true;
        Document* given = nullptr;
        std::shared_ptr<Document> own;
        if (slot->document == SlotDocument::sketchProof) {
            if (!sketchDocument) {
                sketchDocument = makeHeadlessDocument(makeHeadlessRenderer, services).document;
                runSketchProofSteps(*sketchDocument, sketchProofVerbs(), headlessTemporaryFolder());
            }
            given = sketchDocument.get();
        } else if (slot->document == SlotDocument::board) {
            if (!boardDocument) {
                boardDocument = makeHeadlessDocument(makeHeadlessRenderer, services).document;
                boardDocument->rebuildState.rebuildsSynchronously.set(true);
            }
            given = boardDocument.get();
        } else if (slot->document == SlotDocument::namingProof) {
            own = makeHeadlessDocument(makeHeadlessRenderer, services).document;
            own->rebuildState.rebuildsSynchronously.set(true);
            given = own.get();
        }
        slot->run(given, services);
    }
    std::vector<std::string> failed = failures;
    if (checkCount == 0 && (checking || !printsOnly)) failed.push_back("the suite recorded no check");
    resetProofHarnessForTests();
    return failed;
}

}  // namespace morvo
