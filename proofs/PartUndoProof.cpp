// One undo of every part verb gives the document back byte for byte, in its
// sorted-key file form: a field the undo step forgot shows as a difference
// however small. The members share one document, so a member whose undo
// leaves a trace spoils the base of every member after it as well.
#include "proofs/NamingProofs.h"

#include "proofs/NamingSteps.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/DocumentClosures.h"

namespace morvo {

using namespace proofsteps;
using namespace namingsteps;

void checkPartVerbUndo(const std::string& label, Document& document, const PartVerb& verb, const UndoStep& undo) {
    const std::string prefix = "part undo: " + label;
    const auto before = documentSnapshot(document);
    if (!before) {
        check(false, prefix + " — no snapshot");
        return;
    }
    verb(document);
    document.rebuild(true);
    const auto after = documentSnapshot(document);
    if (!after) {
        check(false, prefix + " — snapshot vanished");
        return;
    }
    check(*after != *before, prefix + " actually changed the document");
    if (undo)
        undo(document);
    else
        document.undo();
    document.rebuild(true);
    const auto undone = documentSnapshot(document);
    check(undone && *undone == *before,
          prefix + " is undone by ONE undo — every field back where it was, not merely most of them");
}

void proofPartUndo(const DocumentServices& services, const UndoStep& undo) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {40, 40});
    extrude(*document, 20, MKBooleanOp::none);
    const auto block = lastOfKind(*document, Feature::Kind::extrude);
    if (!block || !document->shape()) {
        check(false, "part undo: the fixture block builds");
        return;
    }
    const int feature = block->id;
    std::optional<std::string> edge;
    for (std::int64_t id = 1; id <= document->shape()->edgeCount() && !edge; ++id)
        edge = document->shape()->nameForEdgeId(id);
    const std::vector<std::string> edges = edge ? std::vector<std::string>{*edge} : std::vector<std::string>{};
    const std::string top = endCapName(feature);

    const auto t1 = documentSnapshot(*document);
    const auto t2 = documentSnapshot(*document);
    const auto t3 = documentSnapshot(*document);
    check(t1 && t2 == t3, "part undo: the document snapshot is stable when idle");

    const std::pair<const char*, PartVerb> members[] = {
        {"addFillet", [&](Document& d) { filletFirstEdge(d, edge); }},
        {"addChamfer", [&](Document& d) { d.addChamfer(edges, 1.5); }},
        {"addShell", [&](Document& d) { d.addShell({top}, 2); }},
        {"addDraft", [&](Document& d) { d.addDraftFeature({top}, 3, 0); }},
        {"addPattern", [&](Document& d) { patternFeature(d, feature); }},
        {"renameFeature", [&](Document& d) { d.renameFeature(feature, "BLOCK"); }},
        {"toggleSuppressed", [&](Document& d) { d.toggleSuppressed(feature); }},
        {"setValue", [&](Document& d) { d.setFeatureValue(feature, true, 26); }},
        {"setMaterial", [](Document& d) { d.setPartMaterial("al6061"); }},
        {"setVariable", [](Document& d) { d.setVariable("width", 40); }},
        {"setRollback", [](Document& d) { d.setRollbackIndex(1); }},
        {"newSketchOnFace", [&](Document& d) { d.sketchOnFace(top, false); }},
        {"newSketch", [](Document& d) { d.addSketch(datum(SketchPlane::Base::xz, 5)); }},
    };
    for (const auto& [label, verb] : members) checkPartVerbUndo(label, *document, verb, undo);

    // The pending sketch of the hole member, on the block's top; not undone.
    document->addSketch(datum(SketchPlane::Base::xy, 20))->addPoint(20, 20);
    checkPartVerbUndo(
        "addHole", *document,
        [](Document& d) {
            if (const auto pending = d.pendingSketch())
                d.addHoles(pending, "M6", HoleStyle::clearance);
            else
                d.messages.errorMessage.set(std::string("No sketch to place holes from"));
        },
        undo);
    checkPartVerbUndo(
        "removeFeature", *document, [&](Document& d) { d.deleteFeature(feature); }, undo);

    check(firstFeature(*document, [&](const Feature& f) { return f.id == feature; }).has_value(),
          "part undo: the fixture feature is still there at the end, which is what all those undos claimed");
    check(document->shape() != nullptr, "part undo: and the part still builds");
}

void partUndoSuite(Document*, const DocumentServices& services) { proofPartUndo(services); }

}  // namespace morvo
