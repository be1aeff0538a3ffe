#pragma once
// What a window does with projects and the recent lists around its
// document's file: the two lists, made on first use, and the steps that
// follow a save, a rename and an open. The window's root view calls these
// from its own actions and shows the lines they give back.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "start/recents/RecentDocuments.h"
#include "start/recents/RecentProjects.h"

namespace morvo {

class Document;
class UserDefaults;

// The toast of a rename whose project could not follow it.
inline constexpr const char* renameProjectFailure =
    "Renamed the file, but its project's list could not be updated — open the project and add it again";

class WindowRecents {
public:
    explicit WindowRecents(UserDefaults& defaults);

    RecentDocuments& documents();
    RecentProjects& projects();

    // The start screen comes back: the recent documents are read again.
    void goHome();
    // The window goes away: every access the lists started ends.
    void unregister();

    // After a save that wrote `target`: lists the document in the project
    // folder that holds it and returns `message` with " · in <project>" or
    // " · <why the listing failed>" appended; the document then belongs to
    // that project. Notes the target in the recent documents.
    std::string fileSavedDocument(Document& document, const std::filesystem::path& target, std::string message);

    // After a rename moved the file: the recent documents follow it, then its
    // project's entry. False when the project's list could not be updated
    // (show renameProjectFailure then).
    bool followRename(const std::filesystem::path& previous, const std::filesystem::path& now);

    // Caches the document's picture for the recent list (write errors are
    // ignored) and reloads the list so it shows.
    void notePicture(const std::filesystem::path& document, const std::optional<std::string>& png);

    // The project folder that holds `document` when the recent projects list
    // it and its access is held; none otherwise.
    std::optional<std::filesystem::path> recentProjectFolder(const std::filesystem::path& document);

    // Files dropped onto a listed project: its documents and terrain files
    // are brought into the folder (moved, else copied) and listed there, and
    // the recent lists follow. The line to show, or none when nothing
    // dropped was of a kind a project takes.
    std::optional<std::string> dropIntoProject(const RecentProjects::Entry& project,
                                               const std::vector<std::filesystem::path>& dropped);

private:
    UserDefaults& defaults_;
    std::unique_ptr<RecentDocuments> documents_;
    std::unique_ptr<RecentProjects> projects_;
};

}  // namespace morvo
