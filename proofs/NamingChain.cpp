#include "proofs/NamingChain.h"

#include "model/document/Document.h"
#include "proofs/NamingProofs.h"
#include "proofs/PeripheryProofs.h"
#include "proofs/ProofSteps.h"

namespace morvo {

namespace {

// Filled in by each proof's own work as it lands: replace the slot's nullptr.
std::vector<ChainSlot> makeChain() {
    return {
        {"proofAnchor", true, anchorChainProof},
        {"proofFileRoundTrip", true, fileRoundTripChainProof},
        {"proofPlateShellChamfer", true, plateShellChamferChainProof},
        {"proofFaceEdit", true, nullptr},
        {"proofSketchEdits", true, nullptr},
        {"proofSideFaceDrag", false, nullptr},
        {"proofThroughAll", false, nullptr},
        {"proofTypedDrawing", false, nullptr},
        {"proofToolKeysAndMarquee", false, nullptr},
        {"proofAnchoredBossEdit", false, nullptr},
        {"proofClickTools", false, nullptr},
        {"proofRimAndLineDrag", false, nullptr},
        {"proofSnapPreferences", false, nullptr},
        {"proofCrosshair", false, nullptr},
        {"proofReadout", false, nullptr},
        {"proofObjectSnaps", false, nullptr},
        {"proofAlignmentGuides", false, nullptr},
        {"proofGuideRender", false, nullptr},
        {"proofRibbonTools", false, nullptr},
        {"proofHonesty", false, nullptr},
        {"proofCapGrips", false, nullptr},
        {"proofValueField", false, nullptr},
        {"proofEdgeGrip", false, nullptr},
        {"proofStartCap", false, nullptr},
        {"proofEndCap", false, nullptr},
        {"proofHiddenEdgeBleed", false, nullptr},
        {"proofDepthBias", false, nullptr},
        {"proofWallKeys", false, nullptr},
        {"proofFacePressPull", false, nullptr},
        {"proofFeatureFromFace", false, nullptr},
        {"proofUniqueNames", false, uniqueNamesChainProof},
        {"proofAsyncPressPull", false, nullptr},
        {"proofDimensionAnnotation", false, nullptr},
        {"proofRebuildTiming", false, rebuildTimingChainProof, true},
        {"proofFilletedStand", false, nullptr},
        {"proofRevolveAndLoft", false, nullptr},
        {"proofDraftPackage", false, nullptr},
        {"proofSplitForBed", false, nullptr},
        {"proofEdgeGroups", false, nullptr},
        {"proofDayCanvasColours", false, dayCanvasSuite},
        {"proofWireRuns", false, nullptr},
        {"proofEnclosureTaper", false, nullptr},
    };
}

constexpr std::size_t kNamingProofsInChain = 34;

}  // namespace

const std::vector<ChainSlot>& namingChain() {
    static const std::vector<ChainSlot> chain = makeChain();
    return chain;
}

int chainSubsystem(std::size_t position) { return position < kNamingProofsInChain ? 46 : 43; }

void runNamingChain(Document& document, const DocumentServices& services, const std::vector<ChainSlot>& chain) {
    for (const ChainSlot& slot : chain)
        if (slot.run) slot.run(slot.takesDocument ? &document : nullptr, services);
}

const std::vector<SuiteSlot>& chainSuiteSlots() {
    static const std::vector<SuiteSlot> slots = [] {
        std::vector<SuiteSlot> bound;
        const auto& chain = namingChain();
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (!chain[i].run) continue;
            bound.push_back({chain[i].name, chainSubsystem(i), SlotKind::suite,
                             chain[i].takesDocument ? SlotDocument::namingProof : SlotDocument::none, chain[i].run,
                             nullptr, chain[i].printsOnly});
        }
        return bound;
    }();
    return slots;
}

// The chain's own proofs as it calls them.
void anchorChainProof(Document* given, const DocumentServices&) {
    if (given) proofAnchor(*given);
}
void fileRoundTripChainProof(Document* given, const DocumentServices& services) {
    if (given) proofFileRoundTrip(*given, services);
}
void plateShellChamferChainProof(Document* given, const DocumentServices& services) {
    if (given) proofPlateShellChamfer(*given, services);
}
void uniqueNamesChainProof(Document*, const DocumentServices& services) { proofUniqueNames(services); }
void rebuildTimingChainProof(Document*, const DocumentServices& services) { proofRebuildTiming(services); }

}  // namespace morvo
