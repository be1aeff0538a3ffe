// The bracket sample's history and the naming proof with its index-fallback
// audit. The naming proof hands on to the chain only from its last step, so
// any precondition it misses skips every chained proof.
#include "proofs/NamingProofs.h"

#include "proofs/NamingSteps.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/DocumentClosures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace morvo {

using namespace proofsteps;
using namespace namingsteps;

namespace {

// A 30 × 20 × 10 box on the Top plane.
void boxFixture(Document& document) {
    rectangleSketch(document, {0, 0}, {30, 20});
    extrude(document, 10, MKBooleanOp::none);
}

void filletBuilder(Document& document) {
    boxFixture(document);
    document.addFillet({}, 2);
}

void shellBuilder(Document& document) {
    boxFixture(document);
    if (!document.shape()) return;
    const auto box = lastOfKind(document, Feature::Kind::extrude);
    if (!box) return;
    const std::int64_t top = document.shape()->faceIdForName(endCapName(box->id));
    if (top > 0) document.selectFace(top, false);
    document.addShell(document.selection.selectedFaceNames.get(), 2);
}

void loftBuilder(Document& document) {
    const auto bottom = rectangleSketch(document, {-20, -20}, {20, 20});
    const auto top = rectangleSketch(document, {-10, -10}, {10, 10}, datum(SketchPlane::Base::xy, 30));
    document.addLoft(static_cast<int>(bottom->id), static_cast<int>(top->id), MKBooleanOp::none, {}, true);
}

// Whether the index-fallback names of a rounded box keep their meaning through
// a dimension change upstream and a hole drilled downstream.
void fallbackStability(const DocumentServices& services) {
    auto document = syncDocument(services);
    boxFixture(*document);
    document->addFillet({}, 2);
    const auto before = fallbackFaceCentres(*document);
    if (const auto box = firstOfKind(*document, Feature::Kind::extrude)) {
        document->updateFeature(box->id, [](Feature& feature) { feature.value = 16; });
        document->rebuild(true);
    }
    const auto after = fallbackFaceCentres(*document);
    const std::size_t changed = fallbackNamesChangedMeaning(before, after);
    printDiagnostic("AUDIT fallback stability under a dimension change: " + std::to_string(changed) + " of " +
                    std::to_string(before.size()) + " ?-named faces changed meaning");
    check(!before.empty(), "a fillet does produce index-named faces to test");
    checkEqual(static_cast<std::int64_t>(changed), 0,
               "and a dimension change leaves every one of them meaning the same surface");

    const auto before2 = fallbackFaceCentres(*document);
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    sketch->addPoint(15, 10);
    document->holesFromActiveSketch("M6", HoleStyle::clearance);
    document->rebuild(true);
    const auto after2 = fallbackFaceCentres(*document);
    const std::size_t changed2 = fallbackNamesChangedMeaning(before2, after2);
    printDiagnostic("AUDIT fallback stability under a TOPOLOGY change: " + std::to_string(changed2) + " of " +
                    std::to_string(before2.size()) + " ?-named faces changed meaning (now " +
                    std::to_string(after2.size()) + " such faces)");
    checkEqual(static_cast<std::int64_t>(changed2), 0,
               "and drilling a hole downstream renumbers nothing upstream — the index is per-step, not global");
}

}  // namespace

std::size_t fallbackNamesChangedMeaning(const std::map<std::string, std::pair<double, double>>& before,
                                        const std::map<std::string, std::pair<double, double>>& after) {
    std::size_t changed = 0;
    for (const auto& [name, centre] : before) {
        const auto found = after.find(name);
        const bool kept = found != after.end() &&
                          std::hypot(found->second.first - centre.first, found->second.second - centre.second) <= 0.01;
        if (!kept) ++changed;
    }
    return changed;
}

void auditIndexFallback(const std::string& label, const std::function<void(Document&)>& builder,
                        const DocumentServices& services) {
    auto document = syncDocument(services);
    builder(*document);
    const MKShapeRef& shape = document->shape();
    if (!shape) {
        printDiagnostic("AUDIT " + label + ": no solid");
        return;
    }
    std::size_t total = 0;
    std::set<std::string> fallback;
    std::size_t fallbackCount = 0;
    for (std::int64_t id = 1; id <= shape->faceCount(); ++id) {
        const std::string name = shape->nameForFaceId(id).value_or("");
        ++total;
        if (contains(name, "|?")) {
            ++fallbackCount;
            fallback.insert(name);
        }
    }
    std::string line = "AUDIT " + label + ": " + std::to_string(fallbackCount) + " of " + std::to_string(total) +
                       " faces on the index fallback";
    if (!fallback.empty()) line += " — " + bracketedList({fallback.begin(), fallback.end()});
    printDiagnostic(line);
}

void proofBracketSample(Document& document, const DocumentServices& services, const std::vector<ChainSlot>& chain) {
    document.loadSampleBracket();
    checkEqual(static_cast<std::int64_t>(document.part().features.get().size()), 6,
               "the bracket sample has six features");
    checkEqual(faceCount(document), 15, "the bracket builds 15 faces");
    check(!hasError(document), "the bracket builds without an error");
    const std::int64_t full = faceCount(document);

    document.setRollbackIndex(4);
    const std::int64_t rolled = faceCount(document);
    checkEqual(rolled, 9, "rolling back before the cut leaves 9 faces");
    check(full != rolled, "rollback actually changes the solid");
    document.setRollbackIndex(std::nullopt);
    checkEqual(faceCount(document), full, "returning to the tip restores the full solid");

    if (const auto cut = lastFeature(document, [](const Feature& f) { return f.op == MKBooleanOp::cut; })) {
        document.toggleSuppressed(cut->id);
        check(faceCount(document) != full, "suppressing the cut changes the solid");
        document.toggleSuppressed(cut->id);
        checkEqual(faceCount(document), full, "unsuppressing the cut restores the solid exactly");
    } else {
        check(false, "the bracket sample has a cut feature to suppress");
    }

    if (const auto base = firstOfKind(document, Feature::Kind::extrude)) {
        document.setFeatureValue(base->id, true, 20);
        checkEqual(faceCount(document), 15, "editing the base extrude replays downstream features");
        check(!hasError(document), "the edited bracket rebuilds cleanly");
        document.setFeatureValue(base->id, true, 12);
        checkEqual(faceCount(document), full, "restoring the base extrude value restores the solid");
    } else {
        check(false, "the bracket sample has an extrude to edit");
    }

    document.addFillet({}, 2);
    checkEqual(faceCount(document), 64, "filleting the bracket produces 64 faces");

    document.loadSamplePulley();
    checkEqual(faceCount(document), 7, "the revolved pulley has 7 faces");
    check(!hasError(document), "the pulley revolve builds without an error");

    const auto step = freshTemporaryFile("bracket.step");
    document.loadSampleBracket();
    const std::string exported = document.exportSTEP(step, true);
    check(beginsWith(exported, "Exported"), "the bracket exports to STEP — got " + exported);
    std::error_code ignored;
    check(std::filesystem::exists(step, ignored), "the exported STEP file exists on disk");

    proofNaming(document, services, chain);
}

void proofNaming(Document& document, const DocumentServices& services, const std::vector<ChainSlot>& chain) {
    document.loadSampleBracket();
    if (!document.shape()) {
        check(false, "naming: no shape");
        return;
    }
    {
        const MKShapeRef shape = document.shape();
        std::int64_t named = 0, fallback = 0;
        for (std::int64_t id = 1; id <= shape->faceCount(); ++id) {
            const auto name = shape->nameForFaceId(id);
            if (!name || name->empty()) continue;
            ++named;
            if (contains(*name, "|?")) ++fallback;
        }
        checkEqual(named, shape->faceCount(), "every face carries a derivation name");
        checkEqual(fallback, 0, "no face falls back to an index-based name");
    }

    auditIndexFallback("fillet", filletBuilder, services);
    auditIndexFallback("shell", shellBuilder, services);
    fallbackStability(services);
    auditIndexFallback("loft", loftBuilder, services);

    const auto boss = firstFeature(
        document, [](const Feature& f) { return f.kind == Feature::Kind::extrude && f.op == MKBooleanOp::join; });
    if (!boss) {
        check(false, "naming: no boss");
        return;
    }
    const std::string bossTop = endCapName(boss->id);
    const std::int64_t id0 = document.shape()->faceIdForName(bossTop);
    const auto plane0 = document.shape()->planeForFaceNamed(bossTop);
    check(id0 > 0, "the boss top face resolves by name before the edit");
    check(plane0.has_value(), "the boss top face yields a plane before the edit");

    const auto base = firstOfKind(document, Feature::Kind::extrude);
    if (!base) {
        check(false, "naming: no base extrude");
        return;
    }
    document.setFeatureValue(base->id, true, 24);
    if (!document.shape()) {
        check(false, "naming: rebuild");
        return;
    }
    const std::int64_t id1 = document.shape()->faceIdForName(bossTop);
    const auto plane1 = document.shape()->planeForFaceNamed(bossTop);
    check(plane1.has_value(), "a name still resolves after an upstream edit");
    check(id1 != id0, "the upstream edit really did renumber topology");
    if (plane0 && plane1) {
        const double moved = plane1->plane().originZ - plane0->plane().originZ;
        check(std::fabs(moved) <= 0.0001,
              "a boss on a datum plane does not move when the plate thickens" + gotExpected(moved, 0.0));
        check(std::fabs(plane1->plane().normalZ - plane0->plane().normalZ) < 1e-9,
              "the named face keeps its orientation across the edit");
    } else {
        check(false, "the boss top plane resolves on both sides of the edit");
    }

    document.setFeatureValue(base->id, true, 12);
    if (!document.shape()) {
        check(false, "naming: the document rebuilds after restoring the value");
        return;
    }
    const MKShapeRef shape = document.shape();
    std::vector<std::string> edges, bossEdges;
    for (std::int64_t id = 1; id <= shape->edgeCount(); ++id)
        if (auto name = shape->nameForEdgeId(id)) edges.push_back(std::move(*name));
    checkEqual(static_cast<std::int64_t>(edges.size()), shape->edgeCount(), "every edge carries a derivation name");
    for (const auto& name : edges)
        if (contains(name, bossTop)) bossEdges.push_back(name);
    checkEqual(static_cast<std::int64_t>(bossEdges.size()), 2, "the boss top contributes two named edges");

    document.addFillet(bossEdges, 2);
    checkEqual(faceCount(document), 17, "filleting only the named boss edges gives 17 faces");
    check(!hasError(document), "the selective fillet reports no error");

    document.setFeatureValue(base->id, true, 24);
    checkEqual(faceCount(document), 17, "the selective fillet survives an upstream edit");
    check(!hasError(document), "the fillet still resolves after the upstream edit — got " + errorWord(document));

    runNamingChain(document, services, chain);
}

void bracketSampleSuite(Document* given, const DocumentServices& services) {
    if (given) proofBracketSample(*given, services);
}

}  // namespace morvo
