// A sketch anchored on a face through an upstream edit, and documents, STL
// and STEP files out and back. Most outcomes here are printed rather than
// checked: they report how the program behaves where no promise is made.
#include "proofs/NamingProofs.h"

#include "platform/text/NumberText.h"
#include "proofs/NamingSteps.h"
#include "proofs/ProofSteps.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace morvo {

using namespace proofsteps;
using namespace namingsteps;

namespace {

double planeHeight(const Sketch& sketch) { return sketch.plane.get().origin().z; }

double featureValueOr(const Document& document, int featureId, double missing) {
    const auto feature = firstFeature(document, [&](const Feature& f) { return f.id == featureId; });
    return feature ? feature->value : missing;
}

}  // namespace

std::optional<std::string> stlTriangleLine(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::string declared = "?";
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 84> header{};
    if (file && file.read(reinterpret_cast<char*>(header.data()), header.size()) &&
        file.gcount() == static_cast<std::streamsize>(header.size())) {
        const std::uint32_t count = std::uint32_t(header[80]) | std::uint32_t(header[81]) << 8 |
                                    std::uint32_t(header[82]) << 16 | std::uint32_t(header[83]) << 24;
        declared = std::to_string(count);
    }
    const std::int64_t fromSize = (static_cast<std::int64_t>(size) - 84) / 50;
    return "FILE stl triangles: declared=" + declared + " fromSize=" + std::to_string(fromSize);
}

void proofAnchor(Document& document) {
    document.loadSampleFaceBoss();
    if (!document.shape()) {
        check(false, "anchor: no shape");
        return;
    }
    printDiagnostic("ANCHOR built: " + std::to_string(faceCount(document)) + " faces, err=" + errorWord(document));
    const auto& sketches = document.part().sketches.get();
    const std::shared_ptr<Sketch> boss = sketches.empty() ? nullptr : sketches.back();
    if (!boss || boss->planeRef.get().kind != PlaneRef::Kind::face) {
        check(false, "anchor: boss is not face-anchored");
        return;
    }
    const double z0 = planeHeight(*boss);
    printDiagnostic(cformat("ANCHOR boss plane before: z=%.3f on %s", z0, boss->planeRef.get().faceName.c_str()));

    const auto block = firstOfKind(document, Feature::Kind::extrude);
    if (!block) return;
    document.setFeatureValue(block->id, true, 20);
    const double z1 = planeHeight(*boss);
    const double moved = z1 - z0;
    printDiagnostic(cformat("ANCHOR boss plane after base 12→20: z=%.3f (moved %.3f, expected 8) lost=%s", z1, moved,
                            word(boss->referenceLost.get())));
    check(std::fabs(moved - 8) <= 0.0001, "a face-anchored sketch follows its face" + gotExpected(moved, 8.0));
    check(!boss->referenceLost.get(), "the face reference survived the edit");
    document.setFeatureValue(block->id, true, 12);

    document.toggleSuppressed(block->id);
    printDiagnostic(std::string("ANCHOR with anchor feature suppressed: lost=") + word(boss->referenceLost.get()) +
                    " err=" + errorWord(document));
    document.toggleSuppressed(block->id);
    printDiagnostic(std::string("ANCHOR recovered: lost=") + word(boss->referenceLost.get()) +
                    " faces=" + std::to_string(faceCount(document)));
}

void proofFileRoundTrip(Document& document, const DocumentServices& services) {
    // Save and reopen.
    document.loadSampleBracket();
    const std::int64_t savedFaces = faceCount(document);
    const DocumentFile saved = document.makeDocumentFile();
    const auto roundTrip = freshTemporaryFile("roundtrip.morvo");
    printDiagnostic("FILE save: " + document.save(roundTrip));
    auto reopened = syncDocument(services);
    printDiagnostic("FILE open: " + reopened->open(roundTrip));
    check(saved == reopened->makeDocumentFile(), "a document round-trips unchanged");
    checkEqual(faceCount(*reopened), savedFaces, "the reopened solid matches");
    printDiagnostic(std::string("FILE dirty flag after open: ") + word(reopened->files.hasUnsavedChanges.get()));

    // A face-anchored document.
    document.loadSampleFaceBoss();
    const std::int64_t anchoredFaces = faceCount(document);
    const auto anchoredFile = freshTemporaryFile("anchored.morvo");
    document.save(anchoredFile);
    auto anchored = syncDocument(services);
    anchored->open(anchoredFile);
    bool lost = false;
    for (const auto& sketch : anchored->part().sketches.get()) lost = lost || sketch->referenceLost.get();
    printDiagnostic("FILE anchored round trip: faces " + std::to_string(anchoredFaces) + " -> " +
                    std::to_string(faceCount(*anchored)) + " referenceLost=" + word(lost) +
                    " err=" + errorWord(*anchored));

    // Undo and redo of an edit.
    document.loadSampleBracket();
    const std::int64_t baseFaces = faceCount(document);
    const auto base = firstOfKind(document, Feature::Kind::extrude);
    if (!base) return;
    document.setFeatureValue(base->id, true, 30);
    const std::int64_t editedFaces = faceCount(document);
    document.undo();
    const double undone = featureValueOr(document, base->id, -1);
    document.redo();
    const double redone = featureValueOr(document, base->id, -1);
    printDiagnostic("FILE undo: base " + std::to_string(baseFaces) + " edited " + std::to_string(editedFaces) +
                    " undoneValue=" + shortestText(undone) + " redoneValue=" + shortestText(redone) +
                    " canUndo=" + word(!document.history.undoStack.get().empty()));
    document.undo();

    // STL.
    document.loadSampleFaceBoss();
    const auto stl = freshTemporaryFile("part.stl");
    printDiagnostic("FILE stl: " + document.exportSTL(stl, true, 0.05, 0));
    if (const auto line = stlTriangleLine(stl)) printDiagnostic(*line);

    // STEP out and back in as a body.
    const auto step = freshTemporaryFile("reimport.step");
    document.exportSTEP(step, true);
    auto imported = syncDocument(services);
    printDiagnostic("FILE step import: " + imported->importSTEP(step));
    printDiagnostic("FILE imported solid: " + std::to_string(faceCount(*imported)) +
                    " faces, err=" + errorWord(*imported));

    // A document holding an imported body.
    const auto importedFile = freshTemporaryFile("imported.morvo");
    imported->save(importedFile);
    auto again = syncDocument(services);
    again->open(importedFile);
    printDiagnostic("FILE imported round trip: " + std::to_string(faceCount(*again)) + " faces");
}

}  // namespace morvo
