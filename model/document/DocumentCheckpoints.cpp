// The document's side of its checkpoint history: where the store lies, what a
// record says about the part, when records are made, and going back to one
// or showing one beside the present part.
#include <algorithm>
#include <cctype>
#include <set>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/mass/MassProperties.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/files/Files.h"

namespace morvo {

namespace fs = std::filesystem;
using Record = CheckpointRecord;

namespace {

constexpr const char* kCheckpointGone = "That checkpoint is gone";
constexpr const char* kCheckpointDoesNotBuild = "That checkpoint does not build, so there is nothing to show";
// Automatic checkpoints render a picture at most this often.
constexpr auto kThumbnailInterval = std::chrono::seconds(10);
// The picture kept with a checkpoint and a saved package, in pixels.
constexpr int kThumbnailWidth = 336;
constexpr int kThumbnailHeight = 240;

std::optional<DocumentFile> readSnapshot(const CheckpointStore& store, std::int64_t id) {
    try {
        return DocumentFile::decode(readFile(store.snapshotFile(id)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<DocumentFile> fileFromJson(const std::optional<Json>& json) {
    if (!json) return std::nullopt;
    try {
        return DocumentFile::fromJson(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "Mirrorbody" for "mirrorBody".
std::string kindWord(std::string kind) {
    for (std::size_t i = 0; i < kind.size(); ++i) {
        auto c = static_cast<unsigned char>(kind[i]);
        kind[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return kind;
}

// The parts of a state that are stamps or view state, not content.
DocumentFile withoutStamps(DocumentFile file) {
    file.version = 0;
    file.occtVersion.reset();
    file.cameraBookmarks.reset();
    return file;
}

}  // namespace

std::optional<CheckpointStore> Document::checkpointStore() const {
    if (isComponent.get()) return std::nullopt;
    if (auto package = packageURL()) return CheckpointStore(*package);
    return std::nullopt;
}

Record::Health Document::checkpointHealth() const {
    Record::Health health;
    for (const auto& entry : messages.featureWarnings.get()) health.failedFeatureIds.push_back(entry.first);
    std::sort(health.failedFeatureIds.begin(), health.failedFeatureIds.end());
    for (const auto& sketch : part().sketches.get())
        if (sketch->referenceLost.get()) health.lostSketchIds.push_back(sketch->id);
    health.clean = !messages.errorMessage.get() && health.failedFeatureIds.empty() && health.lostSketchIds.empty();
    return health;
}

Record::Metrics Document::checkpointMetrics() const {
    Record::Metrics metrics;
    for (const auto& feature : part().features.get())
        if (feature.kind != Feature::Kind::sketch) ++metrics.features;
    if (const auto& properties = massProperties.get()) {
        metrics.volumeMM3 = properties->volume;
        if (auto material = PartMaterial::withId(part().partMaterialId.get()))
            metrics.massG = properties->volume / 1000.0 * material->density;
    }
    if (shape()) {
        double low[3], high[3];
        if (MKKernel::boundingBoxOf(shape(), low, high))
            metrics.bbox = std::vector<double>{low[0], low[1], low[2], high[0], high[1], high[2]};
    }
    return metrics;
}

std::optional<std::string> Document::checkpointThumbnail() const {
    if (!shape()) return std::nullopt;
    return renderer_->renderPng(kThumbnailWidth, kThumbnailHeight);
}

std::string Document::checkpointLabel(const DocumentFile& previous, const DocumentFile& current) {
    std::set<int> before;
    for (const auto& feature : previous.features) before.insert(feature.id);
    std::vector<const DocumentFile::FeatureFile*> added;
    for (const auto& feature : current.features)
        if (!before.count(feature.id) && feature.kind != "sketch") added.push_back(&feature);
    if (added.empty()) return describeChange(previous, current);
    std::string label = "Add " + kindWord(added.front()->kind);
    if (added.size() >= 2) label += " +" + std::to_string(added.size() - 1) + " features";
    return label;
}

std::string Document::describeChange(const DocumentFile& previous, const DocumentFile& current) {
    std::map<int, const DocumentFile::FeatureFile*> before;
    for (const auto& feature : previous.features) before.emplace(feature.id, &feature);
    std::set<int> now;
    for (const auto& feature : current.features) {
        now.insert(feature.id);
        if (!before.count(feature.id)) return "Add " + kindWord(feature.kind);
    }
    for (const auto& feature : previous.features)
        if (!now.count(feature.id)) return "Delete " + kindWord(feature.kind);
    for (const auto& feature : current.features)
        if (*before.at(feature.id) != feature) return "Edit " + kindWord(feature.kind);
    if (previous.sketches != current.sketches) return "Edit sketch";
    // Sheet changes get their own names once the sheet verbs can tell them.
    if (previous.sheetSet != current.sheetSet) return "Edit drawing";
    if (previous.plan != current.plan) return "Edit plan";
    if (previous.board != current.board) return "Edit board";
    if (previous.variables != current.variables) return "Edit variables";
    if (withoutStamps(previous) != withoutStamps(current)) return "Edit";
    return "";
}

std::optional<Record> Document::recordCheckpoint(Record::Kind kind, const std::optional<std::string>& note,
                                                 const std::optional<std::string>& thumbnailPng) {
    auto store = checkpointStore();
    if (!store) return std::nullopt;
    auto index = store->readIndex();

    DocumentFile snapshot = makeDocumentFile();
    Record record;
    record.kind = kind;
    if (kind == Record::Kind::milestone) {
        auto milestones = std::count_if(index.begin(), index.end(),
                                        [](const Record& r) { return r.kind == Record::Kind::milestone; });
        record.label = "Milestone " + std::to_string(milestones + 1);
    } else if (kind == Record::Kind::prerestore) {
        record.label = "Before revert";
    } else if (auto baseline = fileFromJson(files.lastCheckpointFile.get())) {
        record.label = checkpointLabel(*baseline, snapshot);
    } else {
        record.label = "Start";
    }
    record.metrics = checkpointMetrics();
    record.health = checkpointHealth();
    std::optional<std::string> picture = thumbnailPng;
    if (kind == Record::Kind::milestone && !picture) picture = checkpointThumbnail();
    record.digest = CheckpointStore::digest(snapshot);
    record.note = note;
    record.date = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());

    std::optional<Record> result;
    bool known = kind == Record::Kind::automatic &&
                 std::any_of(index.begin(), index.end(), [&](const Record& r) { return r.digest == record.digest; });
    if (!known) {
        try {
            result = store->append(record, snapshot, picture);
        } catch (const std::exception&) {
            // Nothing is reported; the baseline still moves on below, so the
            // same change is not tried again.
        }
    }
    files.lastCheckpointFile.set(snapshot.toJson());
    history.historyVersion.set(history.historyVersion.get() + 1);
    // A milestone is kept as the last good state at once when it built cleanly.
    if (kind == Record::Kind::milestone) recordLastGood(true);
    return result;
}

void Document::autoCheckpoint() {
    auto store = checkpointStore();
    if (!store) return;
    if (files.suppressAutoCheckpoint.get()) {
        files.suppressAutoCheckpoint.set(false);
        files.lastCheckpointFile.set(makeDocumentFile().toJson());
        return;
    }
    DocumentFile current = makeDocumentFile();
    std::optional<DocumentFile> previous = fileFromJson(files.lastCheckpointFile.get());
    if (!previous) {
        auto index = store->readIndex();
        if (!index.empty()) previous = readSnapshot(*store, index.back().id);
    }
    if (!previous) {
        recordCheckpoint(Record::Kind::automatic);
        return;
    }
    // Only the features and the assembly count; sketches, sheets and the
    // rest alone make no checkpoint.
    if (previous->features == current.features && previous->assembly == current.assembly) {
        files.lastCheckpointFile.set(current.toJson());
        return;
    }

    Record record;
    record.kind = Record::Kind::automatic;
    record.label = checkpointLabel(*previous, current);
    std::optional<std::string> picture;
    const auto now = Clock::now();
    const auto& lastPicture = files.lastCheckpointThumbnailAt.get();
    if (!lastPicture || now - *lastPicture > kThumbnailInterval) {
        picture = checkpointThumbnail();
        if (picture) files.lastCheckpointThumbnailAt.set(now);
    }
    record.metrics = checkpointMetrics();
    record.health = checkpointHealth();
    record.digest = CheckpointStore::digest(current);
    record.date = std::chrono::floor<std::chrono::seconds>(now);
    auto index = store->readIndex();
    bool known = std::any_of(index.begin(), index.end(), [&](const Record& r) { return r.digest == record.digest; });
    if (!known) {
        try {
            store->append(record, current, picture);
        } catch (const std::exception&) {}
    }
    files.lastCheckpointFile.set(current.toJson());
    history.historyVersion.set(history.historyVersion.get() + 1);
}

void Document::refreshCheckpointHealth() {
    auto store = checkpointStore();
    if (!store) return;
    try {
        store->setHealth(checkpointHealth(), CheckpointStore::digest(makeDocumentFile()));
    } catch (const std::exception&) {}
}

std::vector<Record> Document::checkpoints() const {
    auto store = checkpointStore();
    return store ? store->readIndex() : std::vector<Record>{};
}

void Document::setCheckpointNote(std::int64_t id, const std::optional<std::string>& note) {
    if (auto store = checkpointStore()) {
        try {
            store->setNote(id, note);
        } catch (const std::exception&) {}
    }
    history.historyVersion.set(history.historyVersion.get() + 1);
}

std::optional<Record> Document::latestMilestone() const {
    auto records = checkpoints();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->kind == Record::Kind::milestone) return *it;
    return std::nullopt;
}

std::optional<Record> Document::latestCheckpoint() const {
    auto records = checkpoints();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->kind != Record::Kind::prerestore) return *it;
    return std::nullopt;
}

std::string Document::restoreCheckpoint(std::int64_t id) {
    auto store = checkpointStore();
    if (!store) return kCheckpointGone;
    auto snapshot = readSnapshot(*store, id);
    if (!snapshot) return kCheckpointGone;
    auto records = store->readIndex();
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    if (found == records.end()) return kCheckpointGone;
    const std::string label = found->label;

    recordCheckpoint(Record::Kind::prerestore);
    pushUndoStep();
    const bool wasSuppressed = files.suppressAutoCheckpoint.get();
    files.suppressAutoCheckpoint.set(true);
    clearReplayCache();
    try {
        // Applying rebuilds, every step afresh.
        applyDocumentFile(*snapshot);
    } catch (const DocumentContentError& error) {
        // Content the program cannot show: the document stays as it was.
        dropLastUndoStep();
        files.suppressAutoCheckpoint.set(wasSuppressed);
        return error.what();
    }
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
    return "Reverted to " + label;
}

void Document::compareCheckpoint(std::optional<std::int64_t> id) {
    auto hide = [this] {
        files.comparingCheckpointId.set(std::nullopt);
        renderer().setGhost(nullptr, false);
    };
    if (!id || (files.comparingCheckpointId.get() && *files.comparingCheckpointId.get() == *id)) return hide();
    auto store = checkpointStore();
    std::optional<DocumentFile> snapshot = store ? readSnapshot(*store, *id) : std::nullopt;
    if (!snapshot) return hide();

    auto offscreen = renderer().makeOffscreen();
    if (!offscreen) return;
    // A windowless document of its own: it has no package, so it records
    // nothing and writes nothing.
    DocumentServices comparisonServices = *services_;
    comparisonServices.window.writeAutosave = nullptr;
    auto comparison = Document::make(offscreen, std::move(comparisonServices));
    comparison->rebuildState.rebuildsSynchronously.set(true);
    MKTessellationRef mesh;
    try {
        comparison->applyDocumentFile(*snapshot);  // rebuilds at once
        mesh = offscreen->mesh();
    } catch (const DocumentContentError&) {}
    if (!mesh) {
        messages.errorMessage.set(kCheckpointDoesNotBuild);
        return;
    }
    files.comparingCheckpointId.set(static_cast<int>(*id));
    renderer().setGhost(std::move(mesh), false);
}

}  // namespace morvo
