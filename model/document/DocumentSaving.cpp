// Saving and opening: flat files and packages, new documents, the autosave
// write into the saved package or the draft package, and opening a draft.
#include <system_error>

#include "model/document/Document.h"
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

}  // namespace

fs::path Document::draftPackageURL() const {
    return Drafts::folder() / (draftId.get() + Drafts::packageExtension);
}

std::optional<fs::path> Document::packageURL() const {
    if (isSavedAsPackage()) return *fileURL.get();
    try {
        const fs::path draft = draftPackageURL();
        std::error_code error;
        if (fs::is_directory(draft, error)) return draft;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool Document::hasContent() const {
    for (const auto& feature : part().features.get())
        if (feature.kind != Feature::Kind::sketch) return true;
    for (const auto& sketch : part().sketches.get())
        if (sketch && !sketch->isAllConstruction()) return true;
    if (hasPlan()) return true;
    if (const auto& model = assembly.get()) {
        const auto occurrences = model->find("occurrences");
        if (occurrences != model->end() && occurrences->is_array() && !occurrences->empty()) return true;
    }
    return false;
}

std::string Document::projectLengthUnit() const {
    const std::string millimetres = "millimetres";
    const auto& folder = projectFolder.get();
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
    if (assembly->has_value()) {
        if (!refreshComponentPaths) return "Save failed: this build cannot save an assembly yet";
        refreshComponentPaths(*this, target);
    }
    const auto name = target.filename().string();
    if (!hasPackageExtension(target)) {
        try {
            auto snapshot = makeDocumentFile();
            snapshot.version = snapshot.minimumVersion(true);
            writeFileAtomically(target, snapshot.encoded());
        } catch (const std::exception& error) {
            return std::string("Save failed: ") + error.what();
        }
        fileURL.set(target);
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
        } catch (const std::exception&) {
        }
    }
    try {
        const auto stamp = DocumentPackage::currentWriterStamp();
        DocumentPackage::writeCoordinated(makeDocumentFile(), target, thumbnailPng, std::nullopt, std::string(),
                                          stamp.writerId, stamp.writerHost, stamp.app);
    } catch (const std::exception& error) {
        return std::string("Save failed: ") + error.what();
    }
    // Saving into the draft's own place must not delete what was just saved.
    if (draft && existsAt(*draft) && !samePlace(*draft, target)) Drafts::remove(draftId.get());
    autoSaver.cancel();
    fileURL.set(target);
    recordLastGood(true);
    watchPackage();
    markClean();
    return "Saved " + name;
}

void Document::newDocument() {
    autoSaver.cancel();
    lastCheckpointFile.set(std::nullopt);
    suppressAutoCheckpoint.set(false);
    if (const auto& current = presenter.get()) {
        current->unregister();
        presenter.set(nullptr);
    }
    externalChange.set(std::nullopt);
    clearUndoHistory();
    resetToEmpty();
    fileURL.set(std::nullopt);
    draftId.set(newUuidText());
    draftName.set(std::nullopt);
    lengthUnit.set(projectLengthUnit());
    markClean();
    rebuild(rebuildsSynchronously.get());
}

std::string Document::open(const fs::path& url) {
    auto read = readDocumentFile(url);
    if (auto* refusal = std::get_if<OpenRefusal>(&read)) return refusal->message;
    const auto& file = std::get<DocumentFile>(read);
    // The file identity is in place before the content, so that what runs
    // after the rebuild files its records with the new file, not the old.
    const auto previousURL = fileURL.get();
    fileURL.set(url);
    try {
        applyDocumentFile(file);
    } catch (const std::exception& error) {
        // Refused before anything changed: the old document stays whole.
        fileURL.set(previousURL);
        return std::string("Open failed: ") + error.what();
    }
    clearUndoHistory();
    markClean();
    lastCheckpointFile.set(std::nullopt);
    suppressAutoCheckpoint.set(false);
    lastGoodDigestWritten.set(std::nullopt);
    lastGoodMeshDigest.set(std::nullopt);
    lastGoodOffer.set(std::nullopt);
    watchPackage();
    adoptConflictVersions();
    checkLastGoodAfterBuild.set(true);
    if (rebuildsSynchronously.get()) {
        checkLastGoodAfterBuild.set(false);
        refreshLastGoodOffer();
    }
    const auto name = url.filename().string();
    if (auto note = driftNote(file)) {
        errorMessage.set(*note);
        return "Opened " + name + " — " + *note;
    }
    return "Opened " + name;
}

bool Document::writeAutosave() {
    if (hooks.writeAutosave) return hooks.writeAutosave(*this);
    if (isComponent.get() || !hasContent()) return false;
    try {
        const auto stamp = DocumentPackage::currentWriterStamp();
        if (isSavedAsPackage()) {
            DocumentPackage::writeCoordinated(makeDocumentFile(), *fileURL.get(), std::nullopt, std::nullopt,
                                              std::nullopt, stamp.writerId, stamp.writerHost, stamp.app);
        } else {
            const auto name = proposedName().value_or(displayName());
            std::optional<std::string> source;
            if (isSavedAsFlatFile()) source = fileURL.get()->string();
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
    if (fileURL.get() != draft.url) return answer;
    fileURL.set(std::nullopt);
    draftId.set(draft.id);
    draftName.set(draft.name == "Untitled" ? std::nullopt : std::optional(draft.name));
    lastSavedAt.set(std::nullopt);
    hasUnsavedChanges.set(true);
    autoSaver.noteChange();
    return "Opened the draft " + draft.name;
}

}  // namespace morvo
