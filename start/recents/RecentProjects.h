#pragma once
// The project folders the user created lately, remembered across launches by
// bookmarks in the user defaults and listed newest first with each project's
// name and summary from its manifest. A folder that no longer resolves or
// holds no readable manifest leaves the list for good. One list per window,
// main thread only; failures fall back silently.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/observe/Observable.h"
#include "start/recents/RecentRecords.h"

namespace morvo {

class UserDefaults;

class RecentProjects {
public:
    static constexpr const char* defaultsKey = "RecentProjectBookmarks";
    static constexpr std::size_t capacity = 8;

    struct Entry {
        std::string id;  // the folder's path
        std::string name;
        std::filesystem::path folder;
        std::string summary;
        RecentDate openedAt;

        bool operator==(const Entry&) const = default;
    };

    struct Stored {
        std::string bookmark;
        // As given when noted; the list shows the manifest's name instead.
        std::string name;
        RecentDate openedAt;

        bool operator==(const Stored&) const = default;
    };

    // Reloads once.
    explicit RecentProjects(UserDefaults& defaults);
    RecentProjects(const RecentProjects&) = delete;
    RecentProjects& operator=(const RecentProjects&) = delete;

    // Assigned by reload only; an equal list tells nobody.
    Observable<std::vector<Entry>> entries;
    Observable<std::set<std::filesystem::path>> scopedURLs;

    // Resolves every record, starting access to each folder, and keeps only
    // the folders that still hold a readable manifest.
    void reload();
    void noteOpened(const std::filesystem::path& folder, const std::string& name);
    // Removes the entry's folder and every record that no longer resolves.
    void forget(const Entry& entry);
    bool beginAccess(const std::filesystem::path& folder);
    void endAllAccess();

    static std::vector<Stored> loadRecords(const UserDefaults& defaults);
    static void saveRecords(UserDefaults& defaults, const std::vector<Stored>& records);

private:
    UserDefaults& defaults_;
};

}  // namespace morvo
