// Every proof document here carries a library of its own on a file in the
// private temporary folder, so the user's library is never read or written;
// each case deletes its files when it ends.

#include "proofs/FastenerProofs.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "model/fasteners/FastenerLibrary.h"
#include "model/fasteners/FastenerSize.h"
#include "model/persistence/DocumentFile.h"
#include "proofs/ProofSteps.h"

namespace morvo {

using namespace proofsteps;

namespace {

namespace fs = std::filesystem;

constexpr double kInch = 25.4;

// The proof libraries one case made; their files go when the case ends.
class ProofLibraries {
public:
    ProofLibraries() = default;
    ProofLibraries(const ProofLibraries&) = delete;
    ProofLibraries& operator=(const ProofLibraries&) = delete;
    ~ProofLibraries() {
        std::error_code ignored;
        for (const fs::path& file : files_) fs::remove(file, ignored);
    }

    fs::path newFile() {
        files_.push_back(headlessTemporaryFolder() / ("morvo-fastener-proof-" + newUuidText() + ".json"));
        return files_.back();
    }
    std::shared_ptr<FastenerLibrary> make() { return std::make_shared<FastenerLibrary>(newFile()); }

private:
    std::vector<fs::path> files_;
};

std::shared_ptr<Document> proofDocument(ProofLibraries& libraries, const DocumentServices& services) {
    auto document = syncDocument(services);
    document->fastenerLibrary.set(libraries.make());
    return document;
}

// A 60 × 40 × 10 plate with a pending sketch on its top holding two points.
std::shared_ptr<Document> plate(ProofLibraries& libraries, const DocumentServices& services) {
    auto document = proofDocument(libraries, services);
    document->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0))->addRectangle({0, 0}, {60, 40});
    document->addExtrude(10, MKBooleanOp::none);
    document->exitSketch();
    auto top = document->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    top->addPoint(15, 20);
    top->addPoint(45, 20);
    document->exitSketch();
    return document;
}

void drill(Document& document, const std::string& size, HoleStyle style) {
    document.holesFromPendingSketch(size, style);
}

FastenerSize m3Printed() { return {"M3 printed", 3, 3.6, 3.4, 2.5, 0.5, 6.8, 3.4, 6.4, {}, {}, {}}; }

FastenerSize renamed(FastenerSize size, std::string name) {
    size.name = std::move(name);
    return size;
}

std::string inches(double value) { return shortestText(value) + "\""; }

std::vector<std::string> groupTitles(const Document& document) {
    std::vector<std::string> titles;
    for (const FastenerSizeGroup& group : document.fastenerSizeGroups()) titles.push_back(group.title);
    return titles;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
    return out;
}

std::vector<std::string> ownNames(const Document& document) {
    std::vector<std::string> names;
    for (const FastenerSize& size : document.customFastenerSizes.get()) names.push_back(size.name);
    return names;
}

std::vector<std::string> sizeNames(const std::vector<FastenerSize>& sizes) {
    std::vector<std::string> names;
    for (const FastenerSize& size : sizes) names.push_back(size.name);
    return names;
}

double normalClearanceOf(const Document& document, const std::string& name) {
    const std::optional<FastenerSize> size = document.fastenerSize(name);
    return size ? size->clearanceNormal : -1;
}

bool holdsHole(const Document& document) { return lastOfKind(document, Feature::Kind::hole).has_value(); }

// The inch table in inches: threads per inch, thread, normal, close, tap
// drill, counterbore, countersink. The head height is the thread.
struct InchRow {
    const char* name;
    int threadsPerInch;
    double thread, normal, close, tapDrill, cbore, csk;
};
constexpr InchRow kInchRows[] = {
    {"#4-40", 40, 0.112, 0.1285, 0.116, 0.089, 0.21875, 0.225},
    {"#6-32", 32, 0.138, 0.1495, 0.144, 0.1065, 0.28125, 0.279},
    {"#8-32", 32, 0.164, 0.177, 0.1695, 0.136, 0.3125, 0.332},
    {"#10-24", 24, 0.19, 0.201, 0.196, 0.1495, 0.375, 0.385},
    {"#10-32", 32, 0.19, 0.201, 0.196, 0.159, 0.375, 0.385},
    {"1/4-20", 20, 0.25, 0.28125, 0.265625, 0.201, 0.4375, 0.507},
    {"5/16-18", 18, 0.3125, 0.34375, 0.328125, 0.257, 0.53125, 0.635},
    {"3/8-16", 16, 0.375, 0.40625, 0.390625, 0.3125, 0.625, 0.762},
};

}  // namespace

void fastenerInchSuite(Document*, const DocumentServices& services) {
    for (const InchRow& row : kInchRows) {
        const std::string name = row.name;
        const std::optional<FastenerSize> size = FastenerSize::shippedSize(name);
        if (!size) {
            check(false, "inch: " + name + " is in the table");
            continue;
        }
        const std::string head = "inch: " + name;
        checkNear(size->thread, row.thread * kInch, 0.001, head + " major diameter is " + inches(row.thread));
        checkNear(size->pitch, kInch / row.threadsPerInch, 1e-6,
                  head + " pitch is 25.4 / " + std::to_string(row.threadsPerInch));
        checkNear(size->clearanceNormal, row.normal * kInch, 0.001,
                  head + " normal clearance is " + inches(row.normal) + " (B18.2.8)");
        checkNear(size->clearanceClose, row.close * kInch, 0.001,
                  head + " close clearance is " + inches(row.close) + " (B18.2.8)");
        checkNear(size->tapDrill, row.tapDrill * kInch, 0.001, head + " tap drill is " + inches(row.tapDrill));
        checkNear(size->cboreDiameter, row.cbore * kInch, 0.001, head + " counterbore is " + inches(row.cbore));
        checkNear(size->cboreDepth, (row.thread + 1.0 / 64) * kInch, 0.002,
                  head + " counterbore depth is the " + inches(row.thread) + " head plus 1/64");
        checkNear(size->cskDiameter, row.csk * kInch, 0.001,
                  head + " countersink is " + inches(row.csk) + " (B18.3 flat head)");
    }

    const auto coarse = FastenerSize::shippedSize("#10-24");
    const auto fine = FastenerSize::shippedSize("#10-32");
    check(coarse && fine && coarse->clearanceNormal == fine->clearanceNormal && coarse->pitch > fine->pitch &&
              coarse->tapDrill < fine->tapDrill,
          "inch: #10-24 and #10-32 share a clearance and differ in tap drill and pitch, the right way round");

    ProofLibraries libraries;
    auto document = plate(libraries, services);
    drill(*document, "1/4-20", HoleStyle::clearance);
    checkNear(volume(*document, -1), 23198.372933459035, 0.5,
              "inch: two 1/4-20 clearance holes remove two 9/32\" bores from the plate");
}

void fastenerTableSuite(Document*, const DocumentServices&) {
    std::set<std::string> seen;
    for (const FastenerSize& size : FastenerSize::shipped()) {
        const std::string head = "table: " + size.name;
        check(seen.insert(size.name).second, head + " appears once");
        check(size.tapDrill < size.thread, head + " tap drill is under the thread");
        check(size.thread < size.clearanceClose, head + " close clearance is over the thread");
        check(size.clearanceClose <= size.clearanceNormal, head + " normal clearance is at least the close");
        check(size.clearanceNormal < size.cboreDiameter, head + " counterbore is wider than the bore");
        check(size.cboreDepth > 0, head + " counterbore has a depth");
        check(size.clearanceNormal < size.cskDiameter, head + " countersink is wider than the bore");
        check(0 < size.pitch && size.pitch < size.thread, head + " pitch is positive and finer than the thread");
        const std::optional<std::string> refusal = size.validationProblem({});
        check(!refusal, head + " passes the sheet's own checks — " + refusal.value_or(""));
    }
    checkEqual(std::int64_t(FastenerSize::shipped().size()), 16, "table: built-in is metric and inch, nothing dropped");
    checkEqual(std::int64_t(FastenerSize::inch().size()), 8, "table: eight inch sizes ship");
}

void fastenerLookupSuite(Document*, const DocumentServices& services) {
    ProofLibraries libraries;
    auto document = proofDocument(libraries, services);
    check(normalClearanceOf(*document, "M3") == 3.4, "lookup: a shipped size resolves with nothing else set");
    check(!document->fastenerSize("M3 printed"), "lookup: a name nobody has resolves to nothing");
    check(!document->fastenerLibrary.get()->add(m3Printed()), "lookup: the library takes a new size");
    check(normalClearanceOf(*document, "M3 printed") == 3.6, "lookup: and the document sees it");

    FastenerSize own = m3Printed();
    own.clearanceNormal = 3.5;
    document->customFastenerSizes.edit([&](auto& sizes) { sizes.push_back(own); });
    check(normalClearanceOf(*document, "M3 printed") == 3.5,
          "lookup: the document's own size wins over the library's under the same name — the file is the record");
    const std::vector<std::string> titles = groupTitles(*document);
    check(titles == std::vector<std::string>{"This Document", "Metric", "Inch"},
          "lookup: a library size the document has adopted is listed once, under the document — " + joined(titles));

    auto plain = proofDocument(libraries, services);
    check(groupTitles(*plain) == std::vector<std::string>{"Metric", "Inch"},
          "lookup: a plain document shows the two shipped groups and no empty headings");
    const std::vector<FastenerSizeGroup> groups = plain->fastenerSizeGroups();
    check(!groups.empty() && !groups.back().sizes.empty() && groups.back().sizes.front().name == "#4-40",
          "lookup: the inch group is in the hole menus");
}

void fastenerAdoptSuite(Document*, const DocumentServices& services) {
    ProofLibraries libraries;
    auto document = plate(libraries, services);
    const auto& library = document->fastenerLibrary.get();
    library->add(m3Printed());
    drill(*document, "M3 printed", HoleStyle::clearance);
    check(ownNames(*document) == std::vector<std::string>{"M3 printed"},
          "adopt: drilling with a library size copies it into the document");
    const double drilled = volume(*document, -1);
    library->remove("M3 printed");
    check(library->sizes().empty(), "adopt: library emptied");

    const DocumentFile file = document->makeDocumentFile();
    check(file.customFastenerSizes && file.customFastenerSizes->size() == 1, "adopt: the size is in the snapshot");
    std::optional<DocumentFile> decoded;
    try {
        decoded = DocumentFile::decode(file.encoded());
    } catch (const std::exception&) {
    }
    check(decoded && *decoded == file, "adopt: the file round-trips through JSON");

    auto reopened = proofDocument(libraries, services);
    if (decoded) reopened->applyDocumentFile(*decoded);
    check(normalClearanceOf(*reopened, "M3 printed") == 3.6,
          "adopt: on a computer with no such library entry the reopened file still knows the size");
    const double again = volume(*reopened, -1);
    checkNear(again, drilled, 0.5,
              "adopt: and the holes are the same holes — " + shortestText(again) + " vs " + shortestText(drilled));
    check(holdsHole(*reopened),
          "adopt: the hole feature is still in the plan, not silently dropped for naming an unknown size");

    auto shipped = plate(libraries, services);
    drill(*shipped, "M5", HoleStyle::tapped);
    check(shipped->customFastenerSizes->empty(), "adopt: a shipped size is not copied into the file");

    auto changed = plate(libraries, services);
    changed->fastenerLibrary.get()->add(m3Printed());
    drill(*changed, "M3", HoleStyle::clearance);
    if (const std::optional<Feature> hole = lastOfKind(*changed, Feature::Kind::hole))
        changed->setHoleSize(hole->id, "M3 printed");
    check(ownNames(*changed) == std::vector<std::string>{"M3 printed"},
          "adopt: Change Size to a library size copies it in too");
    changed->undo();
    check(changed->customFastenerSizes->empty(),
          "adopt: undoing the change also forgets the copied size — it came in on the same step");
}

void fastenerRefuseSuite(Document*, const DocumentServices& services) {
    ProofLibraries libraries;
    auto document = plate(libraries, services);
    const FastenerSize base = renamed(*FastenerSize::shippedSize("M3"), "M3");
    FastenerSize size = base;
    size.cskAngleStored.reset();
    size.insertDiameterStored.reset();
    size.insertLengthStored.reset();
    check(document->addFastenerSize(size).has_value(),
          "refuse: a document size may not be called M3 — it would shadow the shipped one and look identical");
    check(document->fastenerLibrary.get()->add(size).has_value(), "refuse: nor may a library size");
    check(document->addFastenerSize(renamed(size, "  ")).has_value(), "refuse: a blank name");
    check(document->addFastenerSize(renamed(size, "M3|x")).has_value(),
          "refuse: a | in the name — it is the parts list's key separator");
    size.name = "M3 wide";
    size.tapDrill = 3.2;
    check(document->addFastenerSize(size).has_value(), "refuse: a tap drill bigger than the thread");
    size.tapDrill = 2.5;
    size.clearanceNormal = 2.9;
    check(document->addFastenerSize(size).has_value(), "refuse: a clearance under the thread");
    size.clearanceNormal = 3.4;
    size.cboreDiameter = 3;
    check(document->addFastenerSize(size).has_value(), "refuse: a counterbore narrower than the hole it sits over");
    size.cboreDiameter = 6.5;
    document->markClean();
    check(!document->addFastenerSize(size), "refuse: the same size, made right, is accepted");
    check(document->files.hasUnsavedChanges.get(), "dirty: adding a size marks the document unsaved");
    check(document->addFastenerSize(size).has_value(), "refuse: and not twice");
    check(!document->fastenerLibrary.get()->add(size),
          "refuse: the library may still take that name — it cannot see one document's sizes, and the document's "
          "own wins in this document anyway");
    drill(*document, "M3 wide", HoleStyle::clearance);
    check(document->deleteFastenerSize("M3 wide").has_value(),
          "refuse: a size still drilled somewhere cannot be removed — the holes would vanish on rebuild");
    check(document->customFastenerSizes->size() == 1, "refuse: and it is still there");

    auto second = plate(libraries, services);
    second->addFastenerSize(m3Printed());
    second->markClean();
    const bool removed = !second->deleteFastenerSize("M3 printed");
    check(removed && second->customFastenerSizes->empty(), "remove: an unused size is removed");
    check(second->files.hasUnsavedChanges.get(), "dirty: removing a size marks the document unsaved");

    check(!document->replaceFastenerSize("M3 wide", renamed(size, "M3 wider")), "rename: a size in use can be renamed");
    const std::optional<Feature> hole = lastOfKind(*document, Feature::Kind::hole);
    check(hole && hole->holeSize == "M3 wider", "rename: and the hole now names the new name");
    check(hole && document->shape(), "rename: the hole survived the rebuild");
}

void fastenerLibrarySuite(Document*, const DocumentServices&) {
    ProofLibraries libraries;
    const fs::path file = libraries.newFile();
    FastenerLibrary first(file);
    check(first.sizes().empty(), "library: starts empty");
    FastenerSize tallCap = renamed(*FastenerSize::shippedSize("M3"), "1/4-20 tall cap");
    tallCap.cboreDepth = 9;
    first.add(m3Printed());
    first.add(tallCap);
    FastenerSize edited = m3Printed();
    edited.cskDiameter = 7;
    check(!first.replace("M3 printed", edited), "library: an edit is accepted");

    FastenerLibrary second(file);
    check(second.sizes() == first.sizes(),
          "library: a second instance from the same file has the same sizes, edits included — " +
              joined(sizeNames(second.sizes())));
    const std::optional<FastenerSize> back = second.size("M3 printed");
    check(back && back->cskDiameter == 7, "library: the edited number came back");
    second.remove("M3 printed");
    FastenerLibrary third(file);
    check(sizeNames(third.sizes()) == std::vector<std::string>{"1/4-20 tall cap"}, "library: a removal is on disk too");
    check(third.replace("1/4-20 tall cap", renamed(tallCap, "M8")).has_value(),
          "library: renaming onto a shipped name is refused");
    FastenerLibrary inMemory;
    check(!inMemory.add(m3Printed()), "library: no file is no error — in-memory only");
}

void fastenerRedrillSuite(Document*, const DocumentServices& services) {
    ProofLibraries libraries;
    auto document = plate(libraries, services);
    check(!document->addFastenerSize(m3Printed()), "redrill: fixture size added");
    drill(*document, "M3 printed", HoleStyle::clearance);
    const double before = volume(*document, -1);
    FastenerSize opened = m3Printed();
    opened.clearanceNormal = 5.0;
    check(!document->replaceFastenerSize("M3 printed", opened), "redrill: the size is edited");
    const double removed = before - volume(*document, -1);
    const double expected = 189.12387774610553;
    checkNear(removed, expected, 0.5,
              "redrill: opening the clearance from 3.6 to 5.0 redrills both holes — " + shortestText(removed) +
                  " mm³ more removed, expected " + shortestText(expected));
    document->undo();
    checkNear(volume(*document, -1), before, 0.5, "redrill: undo puts the old size, and the old holes, back");
}

}  // namespace morvo
