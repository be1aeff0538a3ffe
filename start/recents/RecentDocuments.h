#pragma once
// The documents the user opened or saved lately, remembered across launches
// by bookmarks in the user defaults and listed newest first with their
// cached pictures. A document whose bookmark no longer resolves stays listed
// from its stored path, marked as needing permission. One list per window;
// everything runs on the main thread, and no operation reports an error:
// each failure falls back silently.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/observe/Observable.h"
#include "start/recents/RecentRecords.h"

namespace morvo {

namespace gfx {
class Image;
}
class UserDefaults;

class RecentDocuments {
public:
    static constexpr const char* defaultsKey = "RecentDocumentBookmarks";
    static constexpr std::size_t capacity = 8;

    struct Entry {
        // The document's path: resolved, or as stored when it did not resolve.
        std::string id;
        std::string name;
        std::filesystem::path url;
        RecentDate openedAt;
        // Compared by object: a picture read again is another picture.
        std::shared_ptr<const gfx::Image> thumbnail;
        bool needsPermission = false;

        bool operator==(const Entry&) const = default;
    };

    struct StoredRecord {
        std::string bookmark;  // the bytes of the bookmark
        std::string name;      // the file name without extension when noted
        RecentDate openedAt;
        std::optional<std::string> path;

        bool operator==(const StoredRecord&) const = default;
    };

    // Reloads once.
    explicit RecentDocuments(UserDefaults& defaults);
    RecentDocuments(const RecentDocuments&) = delete;
    RecentDocuments& operator=(const RecentDocuments&) = delete;

    // Assigned by reload only; an equal list tells nobody.
    Observable<std::vector<Entry>> entries;
    // What beginAccess started and endAllAccess has not stopped yet.
    Observable<std::set<std::filesystem::path>> scopedURLs;

    // Resolves every record, lists what can be listed and writes the records
    // back, always.
    void reload();
    // Records the document as just opened, at the front, at most `capacity`
    // kept; nothing happens when no bookmark can be made for it.
    void noteOpened(const std::filesystem::path& document);
    // Removes every record of the entry's file; its cached picture stays.
    void forget(const Entry& entry);
    bool beginAccess(const std::filesystem::path& url);
    void endAllAccess();

    // "Morvo/Thumbnails" in the data folder, made when missing; none when
    // there is no data folder.
    static std::optional<std::filesystem::path> thumbnailFolder();
    // Where the picture of the document is cached.
    static std::optional<std::filesystem::path> thumbnailURL(const std::filesystem::path& document);
    static std::uint64_t pathHash(std::string_view path);

    // None stored, not data or not decodable as a whole: no records.
    static std::vector<StoredRecord> loadRecords(const UserDefaults& defaults);
    static void saveRecords(UserDefaults& defaults, const std::vector<StoredRecord>& records);

private:
    UserDefaults& defaults_;
};

// The script's report of the stored records: "<n> stored · <m> resolve",
// then one line per stored record in stored order.
std::string recentDocumentsReport(UserDefaults& defaults);

}  // namespace morvo
