#include "proofs/FileLifeProofs.h"

#include <optional>

#include "model/document/DocumentQueries.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "proofs/FileLifeSteps.h"
#include "proofs/ModellingProofsB.h"
#include "proofs/closures/StlTriangleCount.h"

namespace morvo {

using namespace filelife;

namespace {

using Record = CheckpointRecord;
using FileTime = std::filesystem::file_time_type;

std::optional<FileTime> modified(const std::filesystem::path& file) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return time;
}

std::string shownMessage(const std::optional<std::string>& message) { return message.value_or("nil"); }

std::optional<std::string> headerWriterId(const std::filesystem::path& package) {
    const auto header = DocumentPackage::readContainer(package);
    if (!header) return std::nullopt;
    return header->writerId;
}

int externalRecords(const Document& document) {
    int count = 0;
    for (const auto& record : document.checkpoints())
        if (record.kind == Record::Kind::external) ++count;
    return count;
}

// No longer told of changes to its package: its writes then reach the
// others only as another writer's.
void detach(Document& document) {
    if (const auto presenter = document.files.presenter.get()) presenter->unregister();
    document.files.presenter.set(nullptr);
    document.files.autoSaver.cancel();
}

}  // namespace

void exportsProof(const DocumentServices& services) {
    const DraftRemoval removal("exports: ");
    const std::string folderName = "exports-proof";
    struct CleanUp {
        std::string folder;
        ~CleanUp() { removeProofFolder(folder); }
    } cleanUp{folderName};

    // 1. Remembered.
    removal.removeAll();
    const auto folder = freshProofFolder(folderName);
    const auto stl = folder / "plate.stl";
    auto doc = freshPart(services);
    doc->loadSamplePlate();
    doc->save(folder / "Plate.morvodoc");
    doc->exportSTL(stl, true, 0.05, 0);
    auto flush = [&] { doc->files.autoSaver.flush(); };
    {
        const auto exports = doc->rememberedExports();
        std::vector<std::string> names;
        for (const auto& record : exports) names.push_back(std::filesystem::path(record.path).filename().string());
        check(exports.size() == 1 && exports[0].kind == RememberedExport::Kind::stl && exports[0].path == stl.string() &&
                  exports[0].digestAtWrite == doc->currentDigest(),
              "exports: an export is remembered in the package, current — " + quotedList(names));
    }
    const auto first = [&]() -> std::optional<RememberedExport> {
        const auto exports = doc->rememberedExports();
        if (exports.empty()) {
            check(false, "exports: an export is still remembered");
            return std::nullopt;
        }
        return exports.front();
    };

    // 2. Stale.
    const auto t0 = stlTriangleCount(stl);
    const auto d0 = modified(stl);
    doc->addFillet({}, 2);
    flush();
    auto record = first();
    if (!record) return;
    check(record->digestAtWrite != doc->currentDigest(), "exports: an edit makes it stale");

    // 3. A milestone's refresh; the wait lets the rewrite show in the date.
    runMainLoop(1.1);
    doc->recordCheckpoint(Record::Kind::milestone);
    const auto refreshed = doc->refreshExports(false);
    const auto d1 = modified(stl);
    const auto t1 = stlTriangleCount(stl);
    record = first();
    if (!record) return;
    check(refreshed && beginsWith(*refreshed, "Refreshed 1 export") && d1.value_or(FileTime::min()) > d0.value_or(FileTime::max()) &&
              t1 > t0 && record->digestAtWrite == doc->currentDigest(),
          "exports: the milestone rewrites the file and the triangles follow the fillet — " + shownMessage(refreshed) +
              ", " + std::to_string(t0) + " → " + std::to_string(t1));

    // 4. Switched off.
    doc->setExportRefresh(record->id, false);
    doc->addChamfer({}, 1);
    flush();
    const auto d2 = modified(stl);
    const auto leftAlone = doc->refreshExports(false);
    check(!leftAlone && d2 == d1, "exports: switched off, a milestone leaves it alone");

    // 5. A path that cannot be written: its folder is never made for it.
    record = first();
    if (!record) return;
    doc->setExportRefresh(record->id, true);
    {
        std::error_code ignored;
        std::filesystem::remove(stl, ignored);
    }
    record = first();
    if (!record) return;
    RememberedExport moved = *record;
    moved.path = (folder / "nowhere" / "plate.stl").string();
    moved.bookmark = std::nullopt;
    if (const auto package = doc->packageURL()) {
        try {
            DocumentPackage::writeExports(RememberedExport::listToJson({moved}), *package);
        } catch (const std::exception&) {}
    }
    doc->addFillet({}, 1);
    flush();
    const auto failed = doc->refreshExports(false);
    std::error_code ignored;
    check(failed && failed->find("could not") != std::string::npos && doc->rememberedExports().size() == 1 &&
              !std::filesystem::exists(folder / "nowhere", ignored),
          "exports: a path that cannot be written is reported and kept — " + shownMessage(failed));

    // 6. Forget.
    record = first();
    if (!record) return;
    doc->forgetExport(record->id);
    check(doc->rememberedExports().empty(), "exports: forgotten on request");
    doc->files.autoSaver.cancel();
}

void externalChangeProof(const DocumentServices& services) {
    const DraftRemoval removal("sync: ");
    const std::string folderName = "sync-proof";
    const ProofCleanUp cleanUp{removal, folderName};

    // 1. Watched and stamped.
    removal.removeAll();
    const auto folder = freshProofFolder(folderName);
    const auto shared = folder / "Shared.morvodoc";
    auto ours = freshPart(services);
    ours->loadSamplePlate();
    ours->save(shared);
    const std::string writerId = PackagePresenter::writerId();
    check(ours->files.presenter.get() && headerWriterId(shared) == std::optional<std::string>(writerId),
          "sync: a saved package is watched, and stamped with this install's writer id");

    // 2. Our own write.
    ours->addFillet({}, 1);
    ours->files.autoSaver.flush();
    ours->checkExternalChange();
    check(!ours->files.externalChange.get(), "sync: our own write is not an external change");

    // 3. Their write.
    auto theirs = syncDocument(services);
    theirs->open(shared);
    detach(*theirs);
    theirs->addChamfer({}, 2);
    theirs->files.autoSaver.cancel();
    const auto theirSave = [&] {
        try {
            DocumentPackage::writeCoordinated(theirs->makeDocumentFile(), shared, std::nullopt, std::nullopt,
                                              std::nullopt, std::string("other-install"), std::string("Studio Mac"),
                                              appShortVersion());
            return true;
        } catch (const std::exception&) {
            check(false, "sync: the other writer's save is written");
            return false;
        }
    };
    if (!theirSave()) return;
    const DocumentFile before = ours->makeDocumentFile();
    ours->checkExternalChange();
    {
        const auto records = ours->checkpoints();
        const Record* newest = records.empty() ? nullptr : &records.back();
        const auto& offer = ours->files.externalChange.get();
        check(offer && offer->host == "Studio Mac" && newest && newest->kind == Record::Kind::external &&
                  beginsWith(newest->label, "From Studio Mac") && ours->makeDocumentFile() == before,
              "sync: theirs becomes an external checkpoint and is offered; ours stands — " +
                  (newest ? newest->label : std::string("none")));
    }

    // 4. Not twice.
    ours->checkExternalChange();
    check(externalRecords(*ours) == 1, "sync: the same external write is not recorded twice");

    // 5. Take theirs.
    std::string taken = "Nothing to take";
    if (const auto offer = ours->files.externalChange.get()) {
        ours->files.externalChange.set(std::nullopt);
        taken = ours->restoreCheckpoint(offer->checkpointId);
    }
    check(beginsWith(taken, "Reverted") && holdsKind(*ours, Feature::Kind::chamfer) && !ours->files.externalChange.get(),
          "sync: Take theirs reverts to their checkpoint — " + taken);

    // 6. Undo.
    ours->undo();
    check(!holdsKind(*ours, Feature::Kind::chamfer), "sync: and it is undoable");

    // 7. Keep mine.
    if (!theirSave()) return;
    ours->files.lastExternalDigest.set(std::nullopt);
    ours->checkExternalChange();
    ours->files.externalChange.set(std::nullopt);
    ours->files.autoSaver.noteChange();
    ours->files.autoSaver.flush();
    check(!ours->files.externalChange.get() && headerWriterId(shared) == std::optional<std::string>(writerId) &&
              externalRecords(*ours) == 2,
          "sync: Keep mine writes ours and leaves theirs on the History");

    // 8. The watch stops before the package goes.
    detach(*ours);
}

void dirtyFlagProof(const DocumentServices& services) {
    const auto clean = [](const Document& document) { return !document.files.hasUnsavedChanges.get(); };
    const auto& makers = fileLifeMakers();

    auto a = syncDocument(services);
    a->loadSamplePlate();
    const auto flat = proofsteps::freshTemporaryFile("dirty-flag.morvo");
    a->save(flat);
    check(clean(*a), "dirty: saved is clean");
    a->addFillet({}, 2);
    check(!clean(*a), "dirty: an edit is edited");
    a->undo();
    check(clean(*a), "dirty: undo back onto the saved state is CLEAN — it used to read edited");
    a->redo();
    check(!clean(*a), "dirty: redo away from it is edited again");
    a->undo();
    check(clean(*a), "dirty: and back once more, clean");
    a->redo();
    a->save(flat);
    check(clean(*a), "dirty: saved again, clean");
    a->undo();
    check(!clean(*a), "dirty: now the EARLIER state is the edited one");
    a->redo();
    check(clean(*a), "dirty: redo onto the new save point is clean");
    a->pushUndoStep();
    a->dropLastUndoStep();
    check(clean(*a), "dirty: a discarded step leaves clean clean");

    // A part with a sheet.
    {
        auto s = syncDocument(services);
        s->loadSampleBracket();
        layOutStandardViews(*s);
        s->save(proofsteps::freshTemporaryFile("dirty-sheet.morvo"));
        s->addFillet({}, 2);
        s->undo();
        check(clean(*s), "dirty: a part WITH a sheet undoes back to clean — its snapshot round-trips");
        s->files.autoSaver.cancel();
    }

    // A floor plan.
    if (!makers.newFloorPlan || !makers.addWall) {
        unavailable("dirty: a second wall is edited");
        unavailable("dirty: a plan undoes back to clean — its snapshot round-trips");
    } else {
        auto p = syncDocument(services);
        makers.newFloorPlan(*p);
        makers.addWall(*p, 0, 0, 4000, 0, 115);
        p->save(proofsteps::freshTemporaryFile("dirty-plan.morvo"));
        makers.addWall(*p, 4000, 0, 4000, 3000, 115);
        check(!clean(*p), "dirty: a second wall is edited");
        p->undo();
        check(clean(*p), "dirty: a plan undoes back to clean — its snapshot round-trips");
        p->files.autoSaver.cancel();
    }

    // Worth keeping.
    a->newDocument();
    a->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    check(!clean(*a) && !a->hasContent(), "dirty: an empty first sketch is edited but not worth keeping");
    if (const auto sketch = a->controller().sketch.get()) sketch->addRectangle({0, 0}, {5, 5});
    check(a->hasContent(), "dirty: a line in it is");
    a->files.autoSaver.cancel();
}

void exportsSuite(Document*, const DocumentServices& services) { exportsProof(services); }
void syncSuite(Document*, const DocumentServices& services) { externalChangeProof(services); }
void dirtySuite(Document*, const DocumentServices& services) { dirtyFlagProof(services); }

}  // namespace morvo
