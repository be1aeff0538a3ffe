// The naming stamp a saved file carries and the note a differing stamp
// raises, the rollback marker in front of a round, deleting points and lines
// from a sketch, and a feature's own name through undo, a file and a copy.
#include "proofs/ModellingProofsC.h"

#include <cmath>

#include "model/persistence/DocumentFile.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "proofs/ChainSteps.h"

namespace morvo {

using namespace chainsteps;

namespace {

// " " and the note, or " nothing".
std::string reported(const std::optional<std::string>& note) { return " " + (note ? *note : std::string("nothing")); }

// The saved file again under another name with an older naming scheme; any
// step that fails leaves no file.
void writeStaleCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    try {
        DocumentFile file = DocumentFile::decode(readFile(from));
        file.namingVersion = 1;
        writeFileAtomically(to, writeCompactJson(file.toJson()));
    } catch (const std::exception&) {
    }
}

std::optional<Feature> featureWithId(const Document& document, int id) {
    for (const Feature& feature : document.part().features.get())
        if (feature.id == id) return feature;
    return std::nullopt;
}

bool holdsPoint(const std::vector<SketchPoint>& points, std::int64_t id) {
    for (const SketchPoint& p : points)
        if (p.id == id) return true;
    return false;
}

}  // namespace

void namingStampProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {20, 20});
    extrude(*document, 8, MKBooleanOp::none);

    const DocumentFile snapshot = document->makeDocumentFile();
    checkEqual(snapshot.namingVersion.value_or(-1), 2, "a saved file stamps the naming scheme");
    checkEqualText(snapshot.occtVersion.value_or(""), MKKernel::occtVersion(),
                   "and the kernel that produced its geometry");
    check(!Document::driftNote(snapshot), "a file from this build opens without a word about naming");

    DocumentFile olderScheme = snapshot;
    olderScheme.namingVersion = 1;
    const auto schemeNote = Document::driftNote(olderScheme);
    check(schemeNote && contains(*schemeNote, "scheme v"),
          "an older naming scheme is reported — got" + reported(schemeNote));
    DocumentFile otherKernel = snapshot;
    otherKernel.occtVersion = "7.8.0";
    const auto kernelNote = Document::driftNote(otherKernel);
    check(kernelNote && contains(*kernelNote, "7.8.0"),
          "a different OpenCascade is reported — got" + reported(kernelNote));
    DocumentFile unstamped = snapshot;
    unstamped.namingVersion.reset();
    unstamped.occtVersion.reset();
    check(!Document::driftNote(unstamped), "a file from before the stamp opens without a warning");

    const auto stamped = freshTemporaryFile("stamped.morvo");
    const auto stale = freshTemporaryFile("stale-scheme.morvo");
    document->save(stamped);
    auto clean = syncDocument(services);
    const std::string opened = clean->open(stamped);
    check(startsWith(opened, "Opened") && !contains(opened, "scheme"),
          "a file this build wrote reopens clean — got " + opened);

    writeStaleCopy(stamped, stale);
    auto older = syncDocument(services);
    const std::string openedStale = older->open(stale);
    check(contains(openedStale, "scheme v"),
          "stamp: opening a file from an older naming scheme SAYS so in the message the open returns — got " +
              openedStale);
    const auto& shown = older->messages.errorMessage.get();
    check(shown && contains(*shown, "scheme v"),
          "stamp: and leaves it on screen rather than only in a return value nobody displays — got " +
              (shown ? *shown : std::string("nothing")));
    check(older->shape() != nullptr,
          "stamp: while still OPENING the file — the stamp is a warning about references, not a refusal to load");

    checkNear(volume(*clean, 0), 3200, 1, "with its solid intact");
}

void rollbackProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    plainPlate(*document);
    const MKShapeRef plate = document->shape();
    if (!plate) return check(false, "rollback: the plate builds");

    // The upright edge at the origin corner.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    std::optional<std::string> corner;
    for (std::int64_t id = 1; id <= plate->edgeCount() && !corner; ++id) {
        double x = 0, y = 0, z = 0;
        if (!near(plate->lengthOfEdgeId(id), 20) || !plate->centerOfEdgeId(id, &x, &y, &z)) continue;
        if (near(x, 0) && near(y, 0) && near(z, 10)) {
            corner = plate->nameForEdgeId(id);
            if (!corner) break;
        }
    }
    if (!corner) return check(false, "rollback: the corner edge is nameable");
    document->addFillet({*corner}, 6);

    constexpr double rounded = 119845.48667764616;
    checkVolume(*document, "rollback: the rounded plate is the starting point", rounded, 0.5);
    document->setRollbackIndex(2);
    checkVolumeTwice(*document, "rollback: rolling back drops the round", 120000, 0.5);
    check(document->undoDepth() > 0, "rollback: rolling back is undoable");
    document->undo();
    checkVolumeTwice(*document, "rollback: undo returns the history to the tip", rounded, 0.5);

    const auto steps = static_cast<std::int64_t>(document->undoDepth());
    document->setRollbackIndex(std::nullopt);
    checkEqual(static_cast<std::int64_t>(document->undoDepth()), steps,
               "rollback: a roll that changes nothing takes no undo step");
}

void pruneProof(const DocumentServices& services) {
    auto plate = syncDocument(services);
    plainPlate(*plate);
    plate->addSketch(datum(SketchPlane::Base::xy, 20));
    if (auto top = editedSketch(*plate)) {
        const std::int64_t a = top->addPoint(20, 20), b = top->addPoint(50, 30), c = top->addPoint(80, 40);
        checkEqual(static_cast<std::int64_t>(top->standalonePoints().size()), 3,
                   "prune: the sketch holds three hole points");
        top->deleteSelection({SketchSelection::point(a)});
        const auto left = top->standalonePoints();
        const auto count = static_cast<std::int64_t>(left.size());
        checkEqual(count, 2, "prune: deleting one hole point leaves the other two — got " + std::to_string(count));
        check(holdsPoint(left, b) && holdsPoint(left, c), "prune: and it is the other two that survive");
    }

    auto lineDocument = syncDocument(services);
    lineDocument->addSketch(datum(SketchPlane::Base::xy));
    if (auto sketch = editedSketch(*lineDocument)) {
        const std::int64_t p0 = sketch->addPoint(0, 0), p1 = sketch->addPoint(50, 0);
        const std::int64_t line = sketch->addLine(p0, p1);
        const std::int64_t p2 = sketch->addPoint(90, 90);
        checkEqual(static_cast<std::int64_t>(sketch->points.get().size()), 3, "prune: two ends and one loose point");
        sketch->deleteSelection({SketchSelection::line(line)});
        const auto& points = sketch->points.get();
        check(!holdsPoint(points, p0) && !holdsPoint(points, p1), "prune: deleting the line takes its two ends with it");
        check(holdsPoint(points, p2), "prune: but leaves a point that was never holding it up");
    }
}

void renameProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {100, 60});
    extrude(*document, 12, MKBooleanOp::none);
    const auto plate = firstOfKind(*document, Feature::Kind::extrude);
    if (!plate) return check(false, "rename: there is an extrude");
    const int id = plate->id;
    const std::string composed = plate->displayName();
    check(contains(composed, "Extrude"), "rename: it starts with a composed title — got " + composed);

    document->renameFeature(id, "Base plate");
    const auto named = featureWithId(*document, id);
    if (!named) return check(false, "rename: the feature survives being named");
    checkEqualText(named->displayName(), "Base plate", "rename: the history shows the name it was given");
    check(document->undoDepth() > 0, "rename: naming is undoable");
    const std::string expression = named->expressionName();
    check(expression != "Base plate", "rename: an expression does NOT refer to it by display name — got " + expression);
    check(contains(expression, "Extrude"), "rename: it is still Extrude<id> in an expression — got " + expression);

    const auto file = freshTemporaryFile("named.morvo");
    const std::string saved = document->save(file);
    check(startsWith(saved, "Saved"), "rename: it saves — got " + saved);
    auto reopened = syncDocument(services);
    reopened->open(file);
    const auto back = firstOfKind(*reopened, Feature::Kind::extrude);
    checkEqualText(back ? back->displayName() : std::string(), "Base plate",
                   "rename: and the name comes back with the file");

    document->renameFeature(id, "   ");
    const auto cleared = featureWithId(*document, id);
    checkEqualText(cleared ? cleared->displayName() : std::string(), composed,
                   "rename: clearing the name restores the composed title");

    document->renameFeature(id, "Base plate");
    if (const auto again = featureWithId(*document, id)) {
        const Feature copy = again->duplicated(999);
        checkEqualText(copy.name.value_or(""), "Base plate", "rename: a copied feature keeps the name");
    }
}

void stampSuite(Document*, const DocumentServices& services) { namingStampProof(services); }
void rollbackSuite(Document*, const DocumentServices& services) { rollbackProof(services); }
void pruneSuite(Document*, const DocumentServices& services) { pruneProof(services); }
void renameSuite(Document*, const DocumentServices& services) { renameProof(services); }

}  // namespace morvo
