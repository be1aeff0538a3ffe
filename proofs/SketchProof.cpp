#include "model/document/DocumentServices.h"
#include "proofs/SketchProof.h"

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "platform/paths/Paths.h"
#include "platform/text/NumberText.h"
#include "proofs/FixedFacts.h"
#include "proofs/Headless.h"
#include "proofs/SuiteSlots.h"

#include <cmath>

namespace morvo {

namespace {

SketchConstraint pointConstraint(Sketch& sketch, MKConstraintKind kind, std::int64_t a, std::optional<std::int64_t> b,
                                 double value) {
    SketchConstraint constraint;
    constraint.id = sketch.allocateId();
    constraint.kind = kind;
    constraint.value = value;
    constraint.pointA = a;
    if (b) constraint.pointB = *b;
    return constraint;
}

void append(Sketch& sketch, SketchConstraint constraint) {
    sketch.constraints.edit([&](auto& list) { list.push_back(std::move(constraint)); });
}

double xOf(const Sketch& sketch, std::int64_t id) {
    const auto point = sketch.point(id);
    return point ? point->x : 0;
}

void rectangleChecks(Sketch& sketch) {
    sketch.clear();
    sketch.addRectangle({0, 0}, {40, 25});
    std::vector<std::int64_t> p;
    for (const auto& point : sketch.points.get()) p.push_back(point.id);

    if (p.size() >= 1) append(sketch, pointConstraint(sketch, MKConstraintKind::fixed, p[0], std::nullopt, 0));
    if (p.size() >= 2) append(sketch, pointConstraint(sketch, MKConstraintKind::distance, p[0], p[1], 40));
    if (p.size() >= 3) append(sketch, pointConstraint(sketch, MKConstraintKind::distance, p[1], p[2], 25));
    check(sketch.solve(), "constrained rectangle solves");
    checkEqual(sketch.degreesOfFreedom.get(), 0, "constrained rectangle reaches 0 DOF");

    // A rectangle of fewer than two points has no p1 to drive or over-constrain.
    const std::int64_t p0 = p.size() > 0 ? p[0] : -1, p1 = p.size() > 1 ? p[1] : -1;
    std::optional<std::int64_t> forty;
    for (const auto& constraint : sketch.constraints.get())
        if (constraint.kind == MKConstraintKind::distance && constraint.value == 40) {
            forty = constraint.id;
            break;
        }
    if (forty) {
        sketch.removeConstraint(*forty);
        append(sketch, pointConstraint(sketch, MKConstraintKind::distance, p0, p1, 70));
        sketch.solve();
        const double d = std::fabs(xOf(sketch, p1) - xOf(sketch, p0));
        check(std::fabs(d - 70) <= 0.0001,
              "driving a dimension moves the geometry — got " + shortestText(d) + ", expected " + shortestText(70.0));
    }
    append(sketch, pointConstraint(sketch, MKConstraintKind::distance, p0, p1, 99));
    check(!sketch.solve(), "an over-constrained sketch is rejected");
}

}  // namespace

SketchProofVerbs sketchProofVerbs() {
    SketchProofVerbs verbs;
    verbs.loadSamplePlate = [](Document& document) -> std::optional<std::string> {
        document.loadSamplePlate();
        return std::nullopt;
    };
    verbs.exportSTEP = [](Document& document, const std::filesystem::path& url) {
        return document.exportSTEP(url, false);
    };
    return verbs;
}

void runSketchProofSteps(Document& document, const SketchProofVerbs& verbs, const std::filesystem::path& folder) {
    const bool loaded = !verbs.loadSamplePlate(document);
    std::shared_ptr<Sketch> sketch = document.controller().sketch.get();
    const bool plate = loaded && sketch;
    // Without the sample the plate's facts cannot hold; they fail rather than
    // be read off an empty sketch.
    check(plate && sketch->solveSucceeded.get(), "the sample plate sketch solves");
    checkEqual(plate ? sketch->degreesOfFreedom.get() : -1, 0, "the sample plate sketch is fully constrained");
    const auto& shape = document.shape();
    checkEqual(loaded && shape ? shape->faceCount() : -1, 10, "the sample plate builds 10 faces");
    checkEqual(loaded && shape ? shape->edgeCount() : -1, 24, "the sample plate builds 24 edges");

    // The rectangle facts are the solver's: with no plate sketch to empty they
    // are proved on a sketch of their own.
    if (!sketch) sketch = std::make_shared<Sketch>(1, SketchPlane{});
    rectangleChecks(*sketch);

    verbs.loadSamplePlate(document);
    const std::string status = verbs.exportSTEP(document, folder / "sketch.step");
    check(status.rfind("Exported", 0) == 0, "the sample plate exports to STEP — got " + status);
}

void runSuiteSlots(Document* sketchDocument) {
    const DocumentServices services = sketchDocument ? sketchDocument->services() : DocumentServices{};
    std::shared_ptr<Document> boardDocument;
    for (const auto& slot : suiteSlots()) {
        switch (slot.kind) {
        case SlotKind::toastFacts:
            recordFixedFacts(toastFacts());
            continue;
        case SlotKind::navigationFacts:
            recordFixedFacts(navigationFacts());
            continue;
        case SlotKind::suite:
            break;
        }
        if (!slotRuns(slot, services)) continue;
        Document* given = nullptr;
        if (slot.document == SlotDocument::sketchProof) given = sketchDocument;
        if (slot.document == SlotDocument::board) {
            if (!boardDocument) {
                boardDocument = makeHeadlessDocument(makeHeadlessRenderer, services).document;
                boardDocument->rebuildState.rebuildsSynchronously.set(true);
            }
            given = boardDocument.get();
        }
        slot.run(given, services);
    }
}

void runSketchProof() {
    minimumChecks = kSketchProofMinimumChecks;
    auto headless = makeHeadlessDocument();
    const auto folder = headlessTemporaryFolder();
    runSketchProofSteps(*headless.document, sketchProofVerbs(), folder);
    runSuiteSlots(headless.document.get());
    finishSuite();
}

}  // namespace morvo
