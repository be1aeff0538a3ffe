// Saving and opening: flat files and packages, new documents, the autosave
// write into the saved package or the draft package, and opening a draft.
#include <system_error>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/persistence/drafts/Drafts.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/files/Files.h"

namespace morvo {

namespace fs = std::filesystem;

namespace {

bool existsAt(const fs::path& url) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(url, ignored));
}

bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code ignored;
    return a.lexically_normal() == b.lexically_normal() || fs::equivalent(a, b, ignored);
}

// The work now lives in `target`: the write still waiting is dropped, and
// so is the draft package, unless that is where it was saved.
void dropDraftAfterSave(Document& document, const fs::path& target) {
    document.files.autoSaver.cancel();
    try {
        const fs::path draft = document.draftPackageURL();
        if (existsAt(draft) && !samePlace(draft, target)) Drafts::remove(document.files.draftId.get());
    } catch (const std::exception&) {
        // Without a Drafts folder there is no draft to drop.
    }
}

}  // namespace

fs::path Document::draftPackageURL() const {
    return Drafts::folder() / (files.draftId.get() + Drafts::packageExtension);
}

std::optional<fs::path> Document::packageURL() const {
    if (isSavedAsPackage()) return *files.fileURL.get();
    try {
        const fs::path draft = draftPackageURL();
        std::error_code error;
        if (fs::is_directory(draft, error)) return draft;
    } catch (const std::exception&) {}
    return std::nullopt;
}

bool Document::hasContent() const {
    for (const auto& feature : part().features.get())
        if (feature.kind != Feature::Kind::sketch) return true;
    for (const auto& sketch : part().sketches.get())
        if (sketch && !sketch->isAllConstruction()) return true;
    if (hasPlan()) return true;
    if (const auto& model = assembly.get(); model && !model->occurrences.empty()) return true;
    return false;
}

std::string Document::projectLengthUnit() const {
    const std::string millimetres = "millimetres";
    const auto& folder = files.projectFolder.get();
    if (!folder) return millimetres;
    try {
        const Json manifest = readJson(readFile(*folder / "Project.morvoproject"));
        const auto unit = manifest.find("lengthUnit");
        if (unit != manifest.end() && unit->is_string() && isStoredLengthUnitName(unit->get<std::string>()))
            return unit->get<std::string>();
    } catch (const std::exception&) {
        // An unreadable manifest is not the user's concern here.
    }
    return millimetres;
}

std::string Document::save(const fs::path& target, const std::optional<std::string>& thumbnailPng) {
    // The parts' paths follow the assembly to where it is saved.
    if (assembly->has_value()) refreshComponentPaths(target);
    const auto name = target.filename().string();
    if (!hasPackageExtension(target)) {
        try {
            auto snapshot = makeDocumentFile();
            snapshot.version = snapshot.minimumVersion(true);
            writeFileAtomically(target, snapshot.encoded());
            removeLeftovers(target);
        } catch (const std::exception& error) {
            return std::string("Save failed: ") + error.what();
        }
        // The file now holds the work: its draft and a write still waiting
        // would only list a second copy of it on the start screen.
        dropDraftAfterSave(*this, target);
        files.fileURL.set(target);
        markClean();
        return "Saved " + name;
    }

    std::optional<fs::path> draft;
    try {
        draft = draftPackageURL();
    } catch (const std::exception&) {
        // Without a Drafts folder there is no draft to carry over.
    }
    if (draft && !isSavedAsPackage() && DocumentPackage::isPackage(*draft) && fs::is_directory(*draft) &&
        !existsAt(target)) {
        // The draft's checkpoints and side files become the saved package's.
        // A failed move only means they stay behind.
        try {
            moveWithoutReplacing(*draft, target);
        } catch (const std::exception&) {}
    }
    try {
        const auto stamp = DocumentPackage::currentWriterStamp();
        DocumentPackage::writeCoordinated(makeDocumentFile(), target, thumbnailPng, std::nullopt, std::string(),
                                          stamp.writerId, stamp.writerHost, stamp.app);
    } catch (const std::exception& error) {
        return std::string("Save failed: ") + error.what();
    }
    // Saving into the draft's own place must not delete what was just saved.
    if (draft && existsAt(*draft) && !samePlace(*draft, target)) Drafts::remove(files.draftId.get());
    files.autoSaver.cancel();
    files.fileURL.set(target);
    recordLastGood(true);
    watchPackage();
    markClean();
    return "Saved " + name;
}

void Document::newDocument() {
    files.autoSaver.cancel();
    files.lastCheckpointFile.set(std::nullopt);
    files.suppressAutoCheckpoint.set(false);
    if (const auto& current = files.presenter.get()) {
        current->unregister();
        files.presenter.set(nullptr);
    }
    files.externalChange.set(std::nullopt);
    clearUndoHistory();
    resetToEmpty();
    files.fileURL.set(std::nullopt);
    files.draftId.set(newUuidText());
    files.draftName.set(std::nullopt);
    lengthUnit.set(projectLengthUnit());
    markClean();
    rebuild(rebuildState.rebuildsSynchronously.get());
}

std::string Document::open(const fs::path& url) {
    auto read = readDocumentFile(url);
    if (auto* refusal = std::get_if<OpenRefusal>(&read)) return refusal->message;
    const auto& file = std::get<DocumentFile>(read);
    removeLeftovers(url);
    // The file identity is in place before the content, so that what runs
    // after the rebuild files its records with the new file, not the old.
    const auto previousURL = files.fileURL.get();
    files.fileURL.set(url);
    try {
        applyDocumentFile(file);
    } catch (const std::exception& error) {
        // Refused before anything changed: the old document stays whole.
        files.fileURL.set(previousURL);
        return std::string("Open failed: ") + error.what();
    }
    clearUndoHistory();
    markClean();
    files.lastCheckpointFile.set(std::nullopt);
    files.suppressAutoCheckpoint.set(false);
    files.lastGoodDigestWritten.set(std::nullopt);
    files.lastGoodMeshDigest.set(std::nullopt);
    files.lastGoodOffer.set(std::nullopt);
    watchPackage();
    adoptConflictVersions();
    files.checkLastGoodAfterBuild.set(true);
    if (rebuildState.rebuildsSynchronously.get()) {
        files.checkLastGoodAfterBuild.set(false);
        refreshLastGoodOffer();
    }
    const auto name = url.filename().string();
    if (auto note = driftNote(file)) {
        messages.errorMessage.set(*note);
        return "Opened " + name + " — " + *note;
    }
    return "Opened " + name;
}

bool Document::writeAutosave() {
    if (services_->window.writeAutosave) return services_->window.writeAutosave(*this);
    if (isComponent.get() || !hasContent()) return false;
    try {
        const auto stamp = DocumentPackage::currentWriterStamp();
        if (isSavedAsPackage()) {
            DocumentPackage::writeCoordinated(makeDocumentFile(), *files.fileURL.get(), std::nullopt, std::nullopt,
                                              std::nullopt, stamp.writerId, stamp.writerHost, stamp.app);
        } else {
            const auto name = proposedName().value_or(displayName());
            std::optional<std::string> source;
            if (isSavedAsFlatFile()) source = files.fileURL.get()->string();
            DocumentPackage::writeCoordinated(makeDocumentFile(), draftPackageURL(), std::nullopt, name, source,
                                              stamp.writerId, stamp.writerHost, stamp.app);
        }
    } catch (const std::exception&) {
        return false;
    }
    autoCheckpoint();
    recordLastGood(false);
    return true;
}

std::string Document::openDraft(const Drafts::Draft& draft) {
    const auto answer = open(draft.url);
    if (files.fileURL.get() != draft.url) return answer;
    files.fileURL.set(std::nullopt);
    files.draftId.set(draft.id);
    files.draftName.set(draft.name == "Untitled" ? std::nullopt : std::optional(draft.name));
    files.lastSavedAt.set(std::nullopt);
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
    return "Opened the draft " + draft.name;
}

}  // namespace morvo
