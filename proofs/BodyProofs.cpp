// A body brought in from a STEP file and dressed by name, and the last solid
// that built staying on screen while a feature fails.
#include "proofs/ModellingProofsB.h"

#include "proofs/ProofSteps.h"
#include "ui/viewport/MeshData.h"

#include <set>

namespace morvo {

using namespace proofsteps;

namespace {

// The faces the renderer draws; −1 without a mesh.
std::int64_t drawnFaces(const ViewportRenderer& renderer) {
    const auto& mesh = renderer.mesh();
    return mesh ? static_cast<std::int64_t>(mesh->faces.size()) : -1;
}

}  // namespace

void importProof(const DocumentServices& services) {
    auto d1 = syncDocument(services);
    rectangleSketch(*d1, {0, 0}, {20, 20});
    extrude(*d1, 20, MKBooleanOp::none);

    const auto step = freshTemporaryFile("dressup.step");
    d1->exportSTEP(step, true);
    auto d2 = syncDocument(services);
    d2->importSTEP(step);
    if (!d2->shape()) {
        check(false, "import: a solid exists");
        return;
    }
    checkEqual(d2->shape()->faceCount(), 6, "the cube came back whole");
    checkNear(volume(*d2), 8000, 1, "at its full 8000 volume");

    const auto edge = d2->shape()->nameForEdgeId(1);
    check(edge && edge->find("import|?") != std::string::npos,
          "imported edges carry generated names — got " + edge.value_or("nil"));
    if (!edge) return;

    d2->addChamfer({*edge}, 2);
    const double Vc = volume(*d2);
    checkNear(Vc, 7960, 1, "the chamfer took its wedge off the named edge");
    const auto file = freshTemporaryFile("dressup.morvo");
    d2->save(file);
    auto d3 = syncDocument(services);
    d3->open(file);
    d3->rebuild(true);
    checkNear(volume(*d3), Vc, 0.1, "the dressed import replays identically from disk");
}

void lastGoodSolidProof(const DocumentServices& services) {
    const auto headless = makeHeadlessDocument(makeHeadlessRenderer, services);
    Document& a = *headless.document;
    const ViewportRenderer& r = *headless.renderer;
    a.rebuildState.rebuildsSynchronously.set(true);

    a.loadSampleBracket();
    const std::int64_t B0 = drawnFaces(r);
    checkEqual(B0, 15, "the bracket renders 15 faces");

    // Every sharp edge of the bracket at a radius it cannot take.
    a.addFillet({}, 100000);
    check(hasError(a), "the impossible fillet reports");
    check(static_cast<bool>(a.shape()), "the document keeps the last good solid");
    check(r.mesh().has_value(), "and the viewport still SHOWS it — it must not blank");
    checkEqual(drawnFaces(r), B0, "showing exactly the pre-failure model");

    if (const auto fillet = lastOfKind(a, Feature::Kind::fillet)) a.setFeatureValue(fillet->id, true, 2);
    const std::int64_t F = a.shape() ? a.shape()->faceCount() : -1;
    checkEqual(F, 64, "the corrected radius rebuilds the solid");

    const std::int64_t D = drawnFaces(r);
    check(D >= F - 3, "at most the pathological faces go undrawn — " + std::to_string(D) + "/" + std::to_string(F));
    if (D >= F) return;
    const std::string status = a.messages.statusMessage.get();
    check(status.find("not displayable") != std::string::npos, "and the status admits it — got " + status);
    if (!a.shape()) return;
    std::set<std::int64_t> drawn;
    if (const auto& mesh = r.mesh())
        for (const auto& range : mesh->faces) drawn.insert(range.faceId);
    for (std::int64_t j = 1; j <= F; ++j)
        if (!drawn.count(j))
            check(a.shape()->areaOfFaceId(j) < 0.5,
                  "every undrawn face is pathological, not real geometry — face " + std::to_string(j));
}

void renderSuite(Document*, const DocumentServices& services) { lastGoodSolidProof(services); }
void importSuite(Document*, const DocumentServices& services) { importProof(services); }

}  // namespace morvo
