// The document's side of the last state that built cleanly: recording it
// into the package, offering it when the file no longer builds, laying its
// mesh over the model and restoring it.
#include <system_error>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/persistence/checkpoints/CheckpointStore.h"
#include "model/persistence/checkpoints/LastGood.h"

namespace morvo {

namespace fs = std::filesystem;

namespace {

bool fileExists(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}

}  // namespace

void Document::recordLastGood(bool force) {
    if (isComponent.get()) return;
    const auto package = packageURL();
    if (!package || !shape() || !checkpointHealth().clean) return;
    const DocumentFile content = makeDocumentFile();
    const std::string digest = CheckpointStore::digest(content);
    if (files.lastGoodDigestWritten.get() != digest) {
        try {
            LastGood::writeSnapshot(content, *package);
        } catch (const std::exception&) {
            // Noted anyway, so the same content is not tried again.
        }
        files.lastGoodDigestWritten.set(digest);
    }
    const fs::path mesh = *package / LastGood::meshName;
    if (!force) {
        const auto& writtenAt = files.lastGoodMeshWrittenAt.get();
        const bool recent = writtenAt && Clock::now() - *writtenAt <= std::chrono::seconds(60);
        if (recent && fileExists(mesh)) return;
    }
    if (files.lastGoodMeshDigest.get() == digest) return;
    KernelError ignored;
    MKKernel::writeSTL(shape(), mesh.string(), LastGood::meshDeflection, &ignored);
    files.lastGoodMeshWrittenAt.set(Clock::now());
    files.lastGoodMeshDigest.set(digest);
}

void Document::refreshLastGoodOffer() {
    const auto package = isComponent.get() ? std::nullopt : packageURL();
    if (!package || checkpointHealth().clean) return files.lastGoodOffer.set(std::nullopt);
    const auto content = LastGood::readSnapshot(*package);
    if (!content) return files.lastGoodOffer.set(std::nullopt);
    LastGood::Offer offer;
    offer.digest = CheckpointStore::digest(*content);
    if (offer.digest == CheckpointStore::digest(makeDocumentFile())) return files.lastGoodOffer.set(std::nullopt);
    const auto records = checkpoints();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->digest == offer.digest) {
            offer.checkpointId = record->id;
            break;
        }
    }
    offer.hasMesh = fileExists(*package / LastGood::meshName);
    files.lastGoodOffer.set(offer);
}

void Document::showLastGood() {
    const auto package = packageURL();
    auto mesh = package ? LastGood::readMesh(*package) : std::nullopt;
    if (!mesh) {
        messages.errorMessage.set("No saved build of the last good state to show");
        return;
    }
    files.comparingCheckpointId.set(std::nullopt);
    renderer().setGhost(std::make_shared<const MKTessellation>(std::move(*mesh)), false);
}

std::string Document::restoreLastGood() {
    const auto& offer = files.lastGoodOffer.get();
    if (!offer) return "Nothing to restore";
    std::string message = "The last good state is gone";
    if (offer->checkpointId) {
        message = restoreCheckpoint(*offer->checkpointId);
    } else if (const auto package = packageURL()) {
        if (const auto content = LastGood::readSnapshot(*package)) {
            recordCheckpoint(CheckpointRecord::Kind::prerestore);
            pushUndoStep();
            files.suppressAutoCheckpoint.set(true);
            clearReplayCache();
            try {
                applyDocumentFile(*content);
                rebuild(rebuildState.rebuildsSynchronously.get());
                files.hasUnsavedChanges.set(true);
                files.autoSaver.noteChange();
                message = "Restored the last state that built cleanly";
            } catch (const DocumentContentError&) {
                // Content the program cannot show is as good as gone; the
                // refused apply changed nothing, so the undo step goes too.
                files.suppressAutoCheckpoint.set(false);
                dropLastUndoStep();
            }
        }
    }
    files.lastGoodOffer.set(std::nullopt);
    renderer().setGhost(nullptr, false);
    return message;
}

}  // namespace morvo
