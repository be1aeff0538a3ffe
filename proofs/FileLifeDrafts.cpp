#include "proofs/FileLifeProofs.h"

#include <optional>

#include "kernel/MKShape.h"
#include "model/persistence/autosave/Autosave.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "platform/text/NumberText.h"
#include "proofs/FileLifeSteps.h"

namespace morvo {

using namespace filelife;

FileLifeMakers& fileLifeMakers() {
    static FileLifeMakers makers;
    return makers;
}

namespace {

std::optional<std::string> bytesOf(const std::filesystem::path& file) {
    try {
        return readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<DocumentFile> readPackage(const std::filesystem::path& url) {
    try {
        return DocumentPackage::read(url);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Puts the auto-savers' timing back however the proof leaves.
struct AutoSaverTimingKept {
    double debounce = AutoSaver::debounce;
    double ceiling = AutoSaver::maximumDelay;
    ~AutoSaverTimingKept() {
        AutoSaver::debounce = debounce;
        AutoSaver::maximumDelay = ceiling;
    }
};

}  // namespace

void draftsProof(const DocumentServices& services) {
    // 1. The stores.
    std::filesystem::path support, drafts;
    try {
        support = applicationSupportFolder();
        drafts = Drafts::folder();
    } catch (const std::exception&) {}
    check(support.string().find("morvo-headless-stores") != std::string::npos &&
              beginsWith(drafts.string(), support.string()) && !support.empty(),
          "drafts: a proof run keeps its drafts away from the app's — " + drafts.string());
    const DraftRemoval removal("drafts: ");
    // Every later stage lists, opens and moves whatever drafts it finds,
    // which outside the headless stores are the user's own.
    if (!removal.allowed()) return;

    const std::string folderName = "drafts-proof";
    const ProofCleanUp cleanUp{removal, folderName};

    // 2. A clean slate.
    removal.removeAll();
    check(listedDrafts().empty(), "drafts: a clean slate lists nothing");

    // 3. An untouched part.
    {
        auto a = freshPart(services);
        a->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        a->files.autoSaver.flush();
        check(!a->draftFileExists() && listedDrafts().empty(), "drafts: an untouched new part writes no draft");
    }

    // 4. A first draft.
    auto b = syncDocument(services);
    b->loadSampleBracket();
    markChanged(*b);
    check(b->files.autoSaver.needsWrite, "drafts: an edit notes a change");
    b->files.autoSaver.flush();
    check(b->draftFileExists() && !b->files.autoSaver.needsWrite,
          "drafts: a flush writes the draft and clears the flag");
    {
        const auto stored = readPackage(b->draftPackageURL());
        check(stored && *stored == b->makeDocumentFile(), "drafts: the draft's document.json is the snapshot");
    }
    {
        const auto listed = listedDrafts();
        check(listed.size() == 1 && listed[0].id == b->files.draftId.get() && listed[0].name == "Part",
              "drafts: Home lists it under a proposed name — " + quotedList(draftNames(listed)));
    }

    {
        const AutoSaverTimingKept kept;
        // 5. The debounce.
        AutoSaver::debounce = 0.05;
        AutoSaver::maximumDelay = 0.3;
        auto& saver = b->files.autoSaver;
        const int n = saver.writes;
        markChanged(*b);
        runMainLoop(0.25);
        check(saver.writes == n + 1 && !saver.needsWrite,
              "drafts: the write lands on its own after the debounce — " + std::to_string(saver.writes - n));

        // 6. The ceiling: changes every 0.02 s never let the debounce run out.
        const auto start = std::chrono::steady_clock::now();
        const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        const int before = saver.writes;
        int writes = before;
        while (elapsed() < 0.5) {
            markChanged(*b);
            runMainLoop(0.02);
            if (saver.writes > before) {
                writes = saver.writes;
                break;
            }
        }
        const double took = elapsed();
        check(writes > n + 1 && took < 0.5,
              "drafts: edits that never pause still get written by the ceiling — after " + cformat("%.2f", took) + " s");
    }
    b->files.autoSaver.cancel();

    // 7. Opening a draft.
    const auto listed = listedDrafts();
    if (listed.empty()) {
        check(false, "drafts: a draft is listed to open");
        return;
    }
    const Drafts::Draft draft = listed.front();
    auto c = syncDocument(services);
    const std::string opened = c->openDraft(draft);
    check(beginsWith(opened, "Opened the draft") && !c->files.fileURL.get() && c->files.draftId.get() == draft.id &&
              c->shape() && c->shape()->faceCount() == 15,
          "drafts: a draft opens untitled under its own id — " + opened);
    c->addFillet({}, 2);
    c->files.autoSaver.flush();
    check(listedDrafts().size() == 1, "drafts: its edits go to the same draft, not a second");

    // 8. Save As.
    const auto folder = freshProofFolder(folderName);
    const auto bracket = folder / "Bracket.morvodoc";
    c->save(bracket);
    {
        const auto saved = readPackage(bracket);
        check(lowercaseExtension(c->files.fileURL.get()) == "morvodoc" && !c->draftFileExists() &&
                  listedDrafts().empty() && saved && fileHoldsKind(*saved, "fillet"),
              "drafts: Save As takes the draft to the file, and Home no longer lists it");
    }

    // 9. The auto-saver and a titled package.
    c->addChamfer({}, 1);
    markChanged(*c);
    c->files.autoSaver.flush();
    {
        const auto saved = readPackage(bracket);
        check(saved && fileHoldsKind(*saved, "chamfer") && !c->draftFileExists(),
              "drafts: a titled package's file is refreshed by the auto-saver, with no draft");
    }

    // 10. A flat file.
    auto d = syncDocument(services);
    d->loadSamplePlate();
    const auto old = folder / "Old.morvo";
    d->save(old);
    const auto heldBytes = bytesOf(old);
    auto e = syncDocument(services);
    e->open(old);
    e->addFillet({}, 1);
    e->files.autoSaver.flush();
    {
        const auto now = listedDrafts();
        check(lowercaseExtension(e->files.fileURL.get()) == "morvo" && !now.empty() &&
                  now.front().source == old.string() && bytesOf(old) == heldBytes,
              "drafts: a flat file is edited as a draft that knows its source, and the file is untouched");
    }
    e->files.autoSaver.cancel();
    removal.remove(e->files.draftId.get());
    check(listedDrafts().empty(), "drafts: discard deletes it");

    // 11. An earlier build's crash copy.
    Autosave::write(d->makeDocumentFile(), std::nullopt, "Old Slot", "draft-adopted");
    {
        const auto adopted = listedDrafts();
        check(adopted.size() == 1 && adopted[0].id == "adopted" && adopted[0].name == "Old Slot" &&
                  Autosave::pending().empty(),
              "drafts: an earlier build's crash copy becomes a draft, once — " + quotedList(draftNames(adopted)));
    }
}

void namingProof(const DocumentServices& services) {
    const auto shown = [](const Document& document) { return document.proposedName().value_or("nil"); };
    const auto named = [](const Document& document, const std::string& name) {
        return document.proposedName() == std::optional<std::string>(name);
    };

    // 1 to 3: nothing, one extrude, a hole.
    auto a = freshPart(services);
    check(!a->proposedName(), "naming: nothing yet has no name");
    a->loadSamplePlate();
    a->files.draftName.set(std::nullopt);
    check(named(*a, "Plate"), "naming: one extrude is a plate — " + shown(*a));
    a->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    if (const auto sketch = a->controller().sketch.get()) {
        sketch->addPoint(5, 5);
        sketch->solve();
    }
    if (const auto pending = a->pendingSketch())
        a->addHoles(pending, "M3", HoleStyle::clearance);
    else
        a->messages.errorMessage.set("No sketch to place holes from");
    check(named(*a, "Plate with 1 hole"), "naming: and with a hole — " + shown(*a));

    // 4. A revolve, then a generator's name.
    const auto& makers = fileLifeMakers();
    if (!makers.generateSpacer) {
        unavailable("naming: a revolve alone is a turned part");
        unavailable("naming: a generator's name wins");
    } else {
        auto b = syncDocument(services);
        makers.generateSpacer(*b, 10, 5.5, 10);
        b->files.draftName.set(std::nullopt);
        check(named(*b, "Turned part"), "naming: a revolve alone is a turned part");
        b->files.draftName.set("Standoff 10");
        check(named(*b, "Standoff 10"), "naming: a generator's name wins");
    }

    // 5. Engraved words.
    {
        auto c = syncDocument(services);
        c->loadSamplePlate();
        c->files.draftName.set(std::nullopt);
        const auto extrude = proofsteps::lastOfKind(*c, Feature::Kind::extrude);
        const std::string face = "F" + std::to_string(extrude ? extrude->id : 0) + "|end";
        c->addFaceText(face, "ACME PUMP / rev 2", false, std::nullopt, true, MKVec3{0, 0, 12}, 6, 1, true,
                       std::nullopt);
        check(named(*c, "ACME PUMP rev 2"), "naming: the words engraved on it win over the shape — " + shown(*c));
    }

    // 6. A gear.
    if (!makers.generateGear) {
        unavailable("naming: a gear says its numbers");
    } else {
        auto d = syncDocument(services);
        makers.generateGear(*d, 2, 20, 20, 6, 5);
        d->files.draftName.set(std::nullopt);
        check(named(*d, "Gear m2 x 20"), "naming: a gear says its numbers");
    }
}

void draftsSuite(Document*, const DocumentServices& services) { draftsProof(services); }
void namingSuite(Document*, const DocumentServices& services) { namingProof(services); }

}  // namespace morvo
