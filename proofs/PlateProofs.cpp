// The plate shelled into a tray and chamfered on its corners by name, a slot
// cut clear across a plate that splits its top face, and the rounded slot
// sample through a save and reopen.
#include "proofs/NamingProofs.h"

#include "model/sketch/SketchController.h"
#include "proofs/NamingSteps.h"
#include "proofs/ProofSteps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace morvo {

using namespace proofsteps;
using namespace namingsteps;

namespace {

// The words the proof shows for a profile that does not walk.
std::string profileErrorText(Sketch::ProfileError error) {
    switch (error) {
    case Sketch::ProfileError::noClosedProfile:
        return "Draw a closed profile to extrude";
    case Sketch::ProfileError::openChain:
        return "Profile is open — close the loop";
    case Sketch::ProfileError::branchingVertex:
        return "A point joins more than two segments";
    case Sketch::ProfileError::bridge:
        return "A line joins two shapes without enclosing anything — delete it, or close it into a shape";
    }
    return "";
}

// A rectangle sketch on the plane, solved and left, then extruded.
void extrudedRectangle(Document& document, Point2D a, Point2D b, double offset, double depth, MKBooleanOp op) {
    auto sketch = rectangleSketch(document, a, b, datum(SketchPlane::Base::xy, offset));
    sketch->solve();
    document.exitSketch();
    extrude(document, depth, op);
}

}  // namespace

void proofPlateShellChamfer(Document& document, const DocumentServices& services) {
    document.loadSamplePlate();
    const MKShapeRef plate = document.shape();
    if (!plate) {
        check(false, "the plate sample builds a solid");
        return;
    }
    const auto extrusion = firstOfKind(document, Feature::Kind::extrude);
    if (!extrusion) {
        check(false, "the plate sample has an extrude to shell");
        return;
    }
    const std::int64_t plateFaces = plate->faceCount();
    document.addShell({endCapName(extrusion->id)}, 2);
    checkEqual(plateFaces, 10, "the plate starts at 10 faces");
    checkEqual(faceCount(document), 21, "shelling the plate opens it into a 21-face tray");
    check(!hasError(document), "shelling the plate reports no error");
    const std::string exported = document.exportSTL(freshTemporaryFile("shell.stl"), true, 0.05, 0);
    check(beginsWith(exported, "Exported"), "the shelled tray exports to STL — got " + exported);

    document.loadSamplePlate();
    const MKShapeRef reloaded = document.shape();
    const auto again = firstOfKind(document, Feature::Kind::extrude);
    if (!reloaded || !again) {
        check(false, "the plate sample rebuilds for the chamfer");
        return;
    }
    const std::string side = "F" + std::to_string(again->id) + "|s|";
    std::vector<std::string> sideEdges;
    for (std::int64_t id = 1; id <= reloaded->edgeCount(); ++id) {
        const auto name = reloaded->nameForEdgeId(id);
        if (name && contains(*name, side) && !contains(*name, "start") && !contains(*name, "end"))
            sideEdges.push_back(*name);
    }
    checkEqual(static_cast<std::int64_t>(sideEdges.size()), 8, "the plate has 8 side-to-side edges");
    const std::set<std::string> distinct(sideEdges.begin(), sideEdges.end());
    checkEqual(static_cast<std::int64_t>(distinct.size()), static_cast<std::int64_t>(sideEdges.size()),
               "every side edge name is unique, seams included");
    std::vector<std::string> corners;
    for (const auto& name : sideEdges) {
        if (contains(name, "~"))
            check(reloaded->edgeIdForName(name) > 0, "the twin name resolves — " + name);
        else
            corners.push_back(name);
    }
    checkEqual(static_cast<std::int64_t>(corners.size()), 4, "the four true corners keep their plain pair names");

    document.addChamfer(corners, 3);
    checkEqual(faceCount(document), 14, "chamfering the four corners adds four faces");
    check(!hasError(document), "chamfering uniquely-named edges loses no references — got " + errorWord(document));

    proofSplitIndexFallback(document);
    proofRoundedSlot(document, services);

    const std::int64_t dressedFaces = faceCount(document);
    const auto dressed = freshTemporaryFile("dressed.morvo");
    const std::string saved = document.save(dressed);
    check(beginsWith(saved, "Saved"), "the dressed part saves — got " + saved);
    auto reopened = syncDocument(services);
    const std::string opened = reopened->open(dressed);
    check(beginsWith(opened, "Opened"), "the dressed part reopens — got " + opened);
    checkEqual(faceCount(*reopened), dressedFaces, "the reopened part rebuilds to the same solid");
    check(!hasError(*reopened), "the reopened part rebuilds cleanly");
}

void proofSplitIndexFallback(Document& document) {
    document.resetToEmpty();
    extrudedRectangle(document, {-30, -20}, {30, 20}, 0, 10, MKBooleanOp::none);
    // 8 wide, past both ends of the 60-long plate, 4 deep: the top splits in two.
    extrudedRectangle(document, {-40, -4}, {40, 4}, 10, -4, MKBooleanOp::cut);
    const MKShapeRef split = document.shape();
    if (!split) {
        check(false, "split: no shape");
        return;
    }

    std::map<std::string, int> census;
    for (std::int64_t id = 1; id <= split->faceCount(); ++id)
        if (const auto name = split->nameForFaceId(id)) ++census[*name];
    std::string names;
    std::int64_t duplicated = 0, fallback = 0;
    for (const auto& [name, count] : census) {
        names += (names.empty() ? "" : " ") + name;
        if (count > 1) ++duplicated;
        if (contains(name, "|?")) ++fallback;
    }
    const auto distinct = static_cast<std::int64_t>(census.size());
    printDiagnostic("SPLIT faces=" + std::to_string(split->faceCount()) + " distinctNames=" + std::to_string(distinct) +
                    " duplicatedNames=" + std::to_string(duplicated));
    printDiagnostic("SPLIT names: " + names);
    printDiagnostic("SPLIT index-fallback names: " + std::to_string(fallback) + " of " + std::to_string(distinct));
    for (const auto& [name, count] : census)
        if (count > 1) printDiagnostic("SPLIT   ambiguous: " + name + " x" + std::to_string(count));
    check(duplicated == 0,
          "a slot cut clear across a plate leaves every face uniquely named — was the naming layer's one correctness "
          "defect");
    checkEqual(distinct, split->faceCount(), "every face carries a name of its own");

    std::vector<std::string> halves;
    for (const auto& [name, count] : census)
        if (contains(name, "~")) halves.push_back(name);
    checkEqual(static_cast<std::int64_t>(halves.size()), 2,
               "the split top face names both its halves — got " + bracketedList(halves));
    std::vector<double> ys;
    for (const auto& name : halves) {
        const std::int64_t id = split->faceIdForName(name);
        check(id > 0, name + " resolves to exactly one face");
        double x = 0, y = 0, z = 0;
        if (id > 0 && split->centerOfFaceId(id, &x, &y, &z)) ys.push_back(y);
    }
    check(ys.size() == 2 && ys[0] < ys[1], "and the ~0 half is the one further along the sort axis");

    if (halves.size() == 2) {
        const auto boss = document.sketchOnFace(halves[1], false);
        if (boss) {
            boss->addRectangle({-6, -6}, {6, 6});
            boss->solve();
        }
        document.exitSketch();
        extrude(document, 5, MKBooleanOp::join);
        // 2 mm deeper over the slot's 8 × 60 footprint.
        const double expected = volume(document) - 960;
        const double y0 = boss ? boss->plane.get().origin().y : 0;
        const auto slot = firstFeature(document, [](const Feature& f) { return f.value < 0; });
        check(slot.has_value(), "the slot cut is in the history");
        if (slot) {
            document.updateFeature(slot->id, [](Feature& feature) { feature.value = -6; });
            document.rebuild(true);
        }
        check(!hasError(document), "the boss keeps its face through the edit — got " +
                                       document.messages.errorMessage.get().value_or("no error"));
        const auto& sketches = document.part().sketches.get();
        const double y1 = sketches.empty() ? 0 : sketches.back()->plane.get().origin().y;
        check(std::fabs(y1 - y0) < 0.001, "and stays on the half it was drawn on, not the other");
        const double got = volume(document);
        check(std::fabs(got - expected) <= 1, "with the slot genuinely deeper beside it" + gotExpected(got, expected));
    }

    if (!halves.empty()) {
        const std::string unsplit = halves.front().substr(0, halves.front().find('~'));
        check(split->faceIdForName(unsplit) > 0, "an old reference to “" + unsplit + "” still finds a face");
        checkEqual(split->faceIdForName(unsplit), split->faceIdForName(unsplit + "~0"),
                   "and finds the first piece, as the old lookup did");
    }
}

void proofRoundedSlot(Document& document, const DocumentServices& services) {
    document.loadSampleSlot();
    const std::shared_ptr<Sketch> slot = document.controller().sketch.get();
    checkEqual(slot ? static_cast<std::int64_t>(slot->arcs.get().size()) : -1, 2, "the slot sketch has two arcs");
    checkEqual(slot ? static_cast<std::int64_t>(slot->lines.get().size()) : -1, 2, "the slot sketch has two lines");
    check(slot && slot->solveSucceeded.get(), "the slot sketch solves");
    if (slot) {
        const auto profile = slot->profileLoops();
        if (const auto* error = std::get_if<Sketch::ProfileError>(&profile)) {
            check(false, "the slot profile walks: " + profileErrorText(*error));
        } else {
            const auto& loops = std::get<0>(profile);
            std::int64_t segments = 0, arcs = 0;
            for (const auto& loop : loops)
                for (const MKProfileSeg& segment : loop) {
                    ++segments;
                    if (segment.kind == MKProfileSeg::arc) ++arcs;
                }
            checkEqual(static_cast<std::int64_t>(loops.size()), 1, "the slot walks into a single closed loop");
            checkEqual(segments, 4, "the slot loop has four segments");
            checkEqual(arcs, 2, "two of them are arcs");
        }
    }
    const std::int64_t slotFaces = faceCount(document);
    checkEqual(slotFaces, 6, "a rounded slot extrudes to 6 faces");

    const auto file = freshTemporaryFile("slot.morvo");
    const std::string saved = document.save(file);
    check(beginsWith(saved, "Saved"), "the slot saves — got " + saved);
    auto reopened = syncDocument(services);
    const std::string opened = reopened->open(file);
    check(beginsWith(opened, "Opened"), "the slot reopens — got " + opened);
    checkEqual(faceCount(*reopened), slotFaces, "the reopened slot rebuilds to the same solid");
    const std::shared_ptr<Sketch> reread = reopened->controller().sketch.get();
    checkEqual(reread ? static_cast<std::int64_t>(reread->arcs.get().size()) : -1, 2,
               "the arcs survive the round trip");
}

}  // namespace morvo
