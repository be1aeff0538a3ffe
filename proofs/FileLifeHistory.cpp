#include "proofs/FileLifeProofs.h"

#include <optional>

#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "proofs/FileLifeSteps.h"

namespace morvo {

using namespace filelife;

namespace {

using Record = CheckpointRecord;

std::vector<std::string> labelsOf(const std::vector<Record>& records) {
    std::vector<std::string> labels;
    for (const auto& record : records) labels.push_back(record.label);
    return labels;
}

std::string idList(const std::vector<std::int64_t>& ids) {
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + std::to_string(ids[i]);
    return out + "]";
}

std::string healthText(const std::optional<Record::Health>& health) {
    if (!health) return "no health";
    return std::string(health->clean ? "clean" : "not clean") + " failed " + idList(health->failedFeatureIds) +
           " lost " + idList(health->lostSketchIds);
}

std::string offerText(const std::optional<LastGood::Offer>& offer) {
    if (!offer) return "no offer";
    return offer->digest + " checkpoint " + (offer->checkpointId ? std::to_string(*offer->checkpointId) : "nil") +
           (offer->hasMesh ? " with a mesh" : " without a mesh");
}

std::string digestOf(const Document& document) { return CheckpointStore::digest(document.makeDocumentFile()); }

std::optional<std::string> storedLastGoodDigest(const std::filesystem::path& package) {
    const auto stored = LastGood::readSnapshot(package);
    if (!stored) return std::nullopt;
    return CheckpointStore::digest(*stored);
}

void flush(Document& document) { document.files.autoSaver.flush(); }

}  // namespace

void checkpointsProof(const DocumentServices& services) {
    const DraftRemoval removal("checkpoints: ");
    const std::string folderName = "checkpoint-proof";
    const ProofCleanUp cleanUp{removal, folderName};

    // 1. No store yet.
    removal.removeAll();
    auto m = freshPart(services);
    check(!m->checkpointStore(), "checkpoints: an untouched part has no store");

    // 2. First records: the extrude, the fillet and the chamfer, each written.
    m->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    if (const auto sketch = m->controller().sketch.get()) {
        sketch->addRectangle({0, 0}, {40, 30});
        sketch->solve();
    }
    m->addExtrude(8, MKBooleanOp::none);
    m->exitSketch();
    flush(*m);
    m->addFillet({}, 2);
    flush(*m);
    m->addChamfer({}, 1);
    flush(*m);
    {
        const auto records = m->checkpoints();
        bool allAuto = true;
        for (const auto& record : records) allAuto = allAuto && record.kind == Record::Kind::automatic;
        check(labelsOf(records) == std::vector<std::string>{"Start", "Add Fillet", "Add Chamfer"} && allAuto,
              "checkpoints: one auto record per feature change, labelled like undo — " +
                  quotedList(labelsOf(records)));
        const Record* newest = records.empty() ? nullptr : &records.back();
        check(newest && newest->metrics.features == 3 && newest->metrics.volumeMM3 &&
                  *newest->metrics.volumeMM3 > 0 && newest->health && newest->health->clean,
              "checkpoints: each carries the numbers and the build's health");
    }

    // 3. Undo and redo.
    m->undo();
    flush(*m);
    m->redo();
    flush(*m);
    check(m->checkpoints().size() == 3,
          "checkpoints: undo and redo mint nothing — " + std::to_string(m->checkpoints().size()));

    // 4. An edit after an undo.
    m->undo();
    flush(*m);
    m->addFillet({}, 3);
    flush(*m);
    {
        const auto records = m->checkpoints();
        check(records.size() == 4 && records[3].label == "Add Fillet",
              "checkpoints: an edit after an undo is recorded — " + quotedList(labelsOf(records)));
    }

    // 5. A generator's burst.
    const auto& makers = fileLifeMakers();
    if (!makers.generateEnclosure) {
        unavailable("checkpoints: a generator's burst is one record, named for its first real feature");
    } else {
        auto p = freshPart(services);
        p->loadSamplePlate();
        markChanged(*p);
        flush(*p);
        makers.generateEnclosure(*p, FileLifeMakers::Enclosure{});
        flush(*p);
        const auto records = p->checkpoints();
        check(labelsOf(records) == std::vector<std::string>{"Start", "Add Extrude +3 features"},
              "checkpoints: a generator's burst is one record, named for its first real feature — " +
                  quotedList(labelsOf(records)) + " — " + p->messages.errorMessage.get().value_or(""));
        p->files.autoSaver.cancel();
        removal.remove(p->files.draftId.get());
    }

    // 6. A milestone.
    const auto milestone = m->recordCheckpoint(Record::Kind::milestone, std::string("first cut"));
    check(milestone && milestone->kind == Record::Kind::milestone && milestone->label == "Milestone 1" &&
              milestone->note == std::optional<std::string>("first cut"),
          "checkpoints: ⌘S is a milestone with a note — " + (milestone ? milestone->label : std::string("none")));
    {
        bool folded = true;
        for (const auto& record : m->checkpoints())
            if (record.kind == Record::Kind::automatic)
                folded = folded && record.parentMilestoneId ==
                                       (milestone ? std::optional<std::int64_t>(milestone->id) : std::nullopt);
        check(folded, "checkpoints: the auto ones fold under it");
        const auto lastMilestone = m->latestMilestone();
        const auto lastCheckpoint = m->latestCheckpoint();
        check(milestone && lastMilestone && lastCheckpoint && lastMilestone->id == milestone->id &&
                  lastCheckpoint->id == milestone->id,
              "checkpoints: last milestone and last checkpoint");
    }

    // 7. Revert.
    auto records = m->checkpoints();
    if (records.size() < 2) {
        check(false, "checkpoints: there are two records to revert to and compare");
        return;
    }
    const std::size_t r = records.size();
    const Record second = records[1];
    const std::string reverted = m->restoreCheckpoint(second.id);
    check(reverted == "Reverted to Add Fillet" && solidFeatureCount(*m) == 2,
          "checkpoints: revert restores that state — " + reverted + ", " +
              std::to_string(m->part().features.get().size()) + " features");
    records = m->checkpoints();
    check(records.size() == r + 1 && records.back().kind == Record::Kind::prerestore,
          "checkpoints: the state before the revert was recorded first");
    check(digestOf(*m) == second.digest, "checkpoints: the restored model's digest is the record's");

    // 8. Undoing the revert.
    m->undo();
    check(solidFeatureCount(*m) > 2, "checkpoints: and the revert is undoable");
    flush(*m);
    check(m->checkpoints().size() == r + 1, "checkpoints: undoing the revert mints nothing");

    // 9. A deletion records the change still waiting first.
    const std::size_t c = m->checkpoints().size();
    m->addChamfer({}, 0.5);
    m->deleteFeature(m->part().features.get().back().id);
    flush(*m);
    {
        records = m->checkpoints();
        const std::vector<std::string> newest =
            records.size() >= 2 ? std::vector<std::string>{records[records.size() - 2].label, records.back().label}
                                : labelsOf(records);
        check(records.size() == c + 2 && newest == std::vector<std::string>{"Add Chamfer", "Delete Chamfer"},
              "checkpoints: a deletion records the state before it first — " + quotedList(newest));
    }

    // 10. A state that fails to build.
    const auto fillet = proofsteps::lastOfKind(*m, Feature::Kind::fillet);
    if (!fillet) {
        check(false, "checkpoints: the part has a fillet to break");
        return;
    }
    m->setFeatureValue(fillet->id, true, 50);
    flush(*m);
    {
        records = m->checkpoints();
        const Record* newest = records.empty() ? nullptr : &records.back();
        check(proofsteps::hasError(*m) && newest && newest->health && !newest->health->clean,
              "checkpoints: a state that fails to build is recorded as unclean — " +
                  (newest ? newest->label : std::string()) + " " +
                  healthText(newest ? newest->health : std::nullopt));
    }

    // 11. Compare.
    {
        auto& renderer = m->renderer();
        // Index counts only; no mesh counts 0, which the check below refuses.
        const std::size_t liveBefore = indexCount(renderer.mesh());
        m->compareCheckpoint(second.id);
        const std::size_t ghost = indexCount(renderer.ghost());
        check(m->files.comparingCheckpointId.get() == std::optional<int>(static_cast<int>(second.id)) && ghost != 0 &&
                  renderer.mesh() && liveBefore == indexCount(renderer.mesh()),
              "checkpoints: compare lays the record's model over the live one as a ghost — " +
                  std::to_string(ghost) + " indices");
        m->compareCheckpoint(std::nullopt);
        check(!m->files.comparingCheckpointId.get() && !renderer.ghost(), "checkpoints: and stops");
    }

    // 12. A note.
    if (!milestone) {
        check(false, "checkpoints: a milestone to note");
        return;
    }
    m->setCheckpointNote(milestone->id, std::string("reviewed"));
    {
        bool noted = false;
        for (const auto& record : m->checkpoints())
            if (record.id == milestone->id) noted = record.note == std::optional<std::string>("reviewed");
        check(noted, "checkpoints: a note edits in place");
    }

    // 13. Into a named package.
    const auto folder = freshProofFolder(folderName);
    const std::size_t n = m->checkpoints().size();
    const auto named = folder / "Named.morvodoc";
    m->save(named);
    {
        const std::size_t now = m->checkpoints().size();
        std::error_code ignored;
        check(m->isSavedAsPackage() && now == n && std::filesystem::exists(named / "checkpoints" / "index.json", ignored),
              "checkpoints: they move with the draft into the named package — " + std::to_string(now) + " of " +
                  std::to_string(n));
    }
}

void lastGoodProof(const DocumentServices& services) {
    const DraftRemoval removal("last good: ");
    const std::string folderName = "lastgood-proof";
    const ProofCleanUp cleanUp{removal, folderName};

    // 1. A clean save.
    removal.removeAll();
    const auto folder = freshProofFolder(folderName);
    const auto good = folder / "Good.morvodoc";
    auto k = freshPart(services);
    k->loadSamplePlate();
    k->addFillet({}, 2);
    k->save(good);
    const std::string lastGoodDigest = digestOf(*k);
    {
        std::error_code ignored;
        check(storedLastGoodDigest(good) == std::optional<std::string>(lastGoodDigest) &&
                  std::filesystem::exists(good / LastGood::meshName, ignored),
              "last good: a clean save records the state and its mesh");
        const auto mesh = LastGood::readMesh(good);
        const std::size_t indices = mesh ? mesh->indices.size() / 4 : 0;
        check(mesh && indices != 0 && static_cast<std::int64_t>(indices) == mesh->vertexCount(),
              "last good: the STL reads back as triangles — " + std::to_string(indices) + " indices");
    }

    // 2. A clean file.
    auto b = syncDocument(services);
    b->open(good);
    check(!b->files.lastGoodOffer.get() && b->checkpointHealth().clean, "last good: a clean file has no banner");

    // 3. A broken file: the stored fillet made too large for the plate.
    std::optional<DocumentFile> stored;
    try {
        stored = DocumentPackage::read(good);
    } catch (const std::exception&) {}
    bool rewritten = false;
    if (stored) {
        for (auto& feature : stored->features)
            if (feature.kind == "fillet") {
                feature.value = 50;
                break;
            }
        try {
            writeFileAtomically(good / "document.json", stored->encoded());
            rewritten = true;
        } catch (const std::exception&) {}
    }
    if (!rewritten) {
        check(false, "last good: the package reads back and its document.json is rewritten");
        return;
    }
    auto c = syncDocument(services);
    c->open(good);
    {
        const auto& offer = c->files.lastGoodOffer.get();
        check(!c->checkpointHealth().clean && offer && offer->digest == lastGoodDigest && offer->hasMesh,
              "last good: a file that no longer builds offers the last good state — " + offerText(offer));
    }

    // 4. Show.
    c->showLastGood();
    check(indexCount(c->renderer().ghost()) != 0, "last good: Show lays the saved build over the model");

    // 5. Restore.
    const std::string restored = c->restoreLastGood();
    check(c->checkpointHealth().clean && digestOf(*c) == lastGoodDigest && !c->files.lastGoodOffer.get() &&
              !c->renderer().ghost(),
          "last good: Restore brings the clean model back — " + restored);
    {
        bool recorded = false;
        for (const auto& record : c->checkpoints()) recorded = recorded || record.kind == Record::Kind::prerestore;
        check(recorded, "last good: the broken state was recorded first");
    }

    // 6. Undo.
    c->undo();
    check(!c->checkpointHealth().clean, "last good: and the restore is undoable");

    // 7. A broken edit, written in place.
    auto d = syncDocument(services);
    d->open(good);
    const auto fillet = proofsteps::lastOfKind(*d, Feature::Kind::fillet);
    if (!fillet) {
        check(false, "last good: the opened part has a fillet to break");
        return;
    }
    d->setFeatureValue(fillet->id, true, 50);
    flush(*d);
    check(storedLastGoodDigest(good) == std::optional<std::string>(lastGoodDigest),
          "last good: a broken edit leaves the last good state alone");
    d->files.autoSaver.cancel();
    c->files.autoSaver.cancel();
}

void checkpointsSuite(Document*, const DocumentServices& services) { checkpointsProof(services); }
void lastGoodSuite(Document*, const DocumentServices& services) { lastGoodProof(services); }

}  // namespace morvo
