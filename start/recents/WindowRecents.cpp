#include "start/recents/WindowRecents.h"

#include <algorithm>
#include <cctype>

#include "model/document/Document.h"
#include "platform/bookmarks/Bookmarks.h"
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

namespace {

// Documents and terrain files; surveys, room scans and the rest are not
// taken into a project.
bool projectTakes(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".morvo" || extension == ".morvodoc" || extension == ".brennoterrain";
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

}  // namespace

std::optional<std::string> WindowRecents::dropIntoProject(const RecentProjects::Entry& project,
                                                          const std::vector<fs::path>& dropped) {
    std::vector<fs::path> taken;
    std::copy_if(dropped.begin(), dropped.end(), std::back_inserter(taken), projectTakes);
    if (taken.empty()) return std::nullopt;
    if (!projects().beginAccess(project.folder))
        return "Could not open " + project.name + " — permission was not restored";

    std::vector<std::string> moved, copied, errors;
    for (const fs::path& file : taken) {
        if (!documents().beginAccess(file)) bookmarks::startAccess(file);
        const std::string name = file.filename().string();
        Project::Adopted adopted;
        try {
            adopted = Project::adoptDocument(file, project.folder);
        } catch (const Project::Failure& failure) {
            errors.push_back(name + ": " + failure.description());
            continue;
        } catch (const std::exception& failure) {
            errors.push_back(name + ": " + failure.what());
            continue;
        }
        (adopted.copied ? copied : moved).push_back(name);
        if (adopted.url == file) continue;
        // The recent list follows a moved file to its new place.
        const auto listed = documents().entries.get();
        const auto at = std::find_if(listed.begin(), listed.end(), [&](const auto& entry) {
            return entry.url.lexically_normal() == file.lexically_normal();
        });
        if (at != listed.end()) documents().forget(*at);
        documents().noteOpened(adopted.url);
    }
    projects().reload();

    std::vector<std::string> parts;
    if (!moved.empty()) parts.push_back(joined(moved, ", ") + " moved into " + project.name);
    if (!copied.empty())
        parts.push_back(joined(copied, ", ") + " copied into " + project.name + " — the original stays where it was");
    parts.insert(parts.end(), errors.begin(), errors.end());
    return joined(parts, " · ");
}

}  // namespace morvo
