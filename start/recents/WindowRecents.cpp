#include "start/recents/WindowRecents.h"

#include "model/document/Document.h"
#include "platform/files/Files.h"
#include "platform/text/NormalForm.h"
#include "start/projects/Project.h"

namespace morvo {

namespace fs = std::filesystem;

WindowRecents::WindowRecents(UserDefaults& defaults) : defaults_(defaults) {}

RecentDocuments& WindowRecents::documents() {
    if (!documents_) documents_ = std::make_unique<RecentDocuments>(defaults_);
    return *documents_;
}

RecentProjects& WindowRecents::projects() {
    if (!projects_) projects_ = std::make_unique<RecentProjects>(defaults_);
    return *projects_;
}

void WindowRecents::goHome() { documents().reload(); }

void WindowRecents::unregister() {
    if (documents_) documents_->endAllAccess();
    if (projects_) projects_->endAllAccess();
}

std::string WindowRecents::fileSavedDocument(Document& document, const fs::path& target, std::string message) {
    if (const auto folder = Project::enclosingFolder(target)) {
        bool listed = false;
        try {
            Project::addDocument(target, std::nullopt, document.hasPlan() ? "plan" : "part", *folder);
            listed = true;
        } catch (const Project::Failure& failure) {
            // Listing never fails the save; it only lengthens its line.
            message += " · " + failure.description();
        }
        if (listed) {
            document.files.projectFolder.set(*folder);
            try {
                message += " · in " + Project::readManifest(*folder).name;
            } catch (const Project::Failure&) {
                // A manifest that does not read back adds nothing.
            }
        }
    }
    documents().noteOpened(target);
    return message;
}

bool WindowRecents::followRename(const fs::path& previous, const fs::path& now) {
    RecentDocuments& recents = documents();
    const auto listed = recents.entries.get();
    for (const auto& entry : listed)
        if (canonicallyEqual(entry.url.string(), previous.string())) recents.forget(entry);
    recents.noteOpened(now);
    const auto folder = Project::enclosingFolder(now);
    if (!folder) return true;
    try {
        Project::relocateDocument(previous, now, *folder);
    } catch (const Project::Failure&) {
        return false;
    }
    return true;
}

void WindowRecents::notePicture(const fs::path& document, const std::optional<std::string>& png) {
    if (!png) return;
    if (const auto cache = RecentDocuments::thumbnailURL(document)) {
        try {
            writeFileAtomically(*cache, *png);
        } catch (const FileError&) {
        }
    }
    documents().reload();
}

std::optional<fs::path> WindowRecents::recentProjectFolder(const fs::path& document) {
    const auto folder = Project::enclosingFolder(document);
    if (!folder) return std::nullopt;
    RecentProjects& recents = projects();
    for (const auto& entry : recents.entries.get()) {
        if (!canonicallyEqual(entry.folder.string(), folder->string())) continue;
        if (!recents.beginAccess(entry.folder)) return std::nullopt;
        return entry.folder;
    }
    return std::nullopt;
}

}  // namespace morvo
