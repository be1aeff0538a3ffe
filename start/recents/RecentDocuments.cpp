#include "start/recents/RecentDocuments.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/bookmarks/Bookmarks.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/paths/Paths.h"
#include "platform/text/Base64.h"
#include "platform/text/NormalForm.h"

namespace morvo {

namespace fs = std::filesystem;

namespace {

// A picture bigger than this is no thumbnail of ours.
constexpr std::uintmax_t thumbnailReadLimit = settingsReadLimit;

std::string thumbnailName(const fs::path& document) {
    char name[24];
    std::snprintf(name, sizeof name, "%llx.png",
                  static_cast<unsigned long long>(RecentDocuments::pathHash(document.string())));
    return name;
}

// The cached picture of the document at `path` in `folder`, read through
// the guarded reader: a FIFO or device there reads as no picture.
std::shared_ptr<const gfx::Image> cachedPicture(const std::optional<fs::path>& folder, const fs::path& path) {
    if (!folder) return nullptr;
    try {
        auto image = gfx::Image::decodePng(readFile(*folder / thumbnailName(path), thumbnailReadLimit));
        if (image) return std::make_shared<const gfx::Image>(std::move(*image));
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace

RecentDocuments::RecentDocuments(UserDefaults& defaults) : defaults_(defaults) { reload(); }

std::vector<RecentDocuments::StoredRecord> RecentDocuments::loadRecords(const UserDefaults& defaults) {
    const auto array = loadRecordArray(defaults, defaultsKey);
    if (!array) return {};
    std::vector<StoredRecord> records;
    try {
        for (const Json& item : *array) {
            StoredRecord record;
            const auto bookmark = base64Decode(readJsonText(requiredJsonMember(item, "bookmark", "/bookmark"), ""));
            if (!bookmark) return {};
            record.bookmark = *bookmark;
            record.name = readJsonText(requiredJsonMember(item, "name", "/name"), "/name");
            record.openedAt = fromReferenceSeconds(readJsonNumber(requiredJsonMember(item, "openedAt", ""), ""));
            if (const Json* path = jsonMember(item, "path")) record.path = readJsonText(*path, "/path");
            records.push_back(std::move(record));
        }
    } catch (const std::exception&) {
        // One bad record spoils the whole value.
        return {};
    }
    return records;
}

void RecentDocuments::saveRecords(UserDefaults& defaults, const std::vector<StoredRecord>& records) {
    Json array = Json::array();
    for (const auto& record : records) {
        Json item = {{"bookmark", base64Encode(record.bookmark)},
                     {"name", record.name},
                     {"openedAt", referenceSeconds(record.openedAt)}};
        if (record.path) item["path"] = *record.path;
        array.push_back(std::move(item));
    }
    saveRecordArray(defaults, defaultsKey, array);
}

void RecentDocuments::reload() {
    std::vector<StoredRecord> kept;
    std::vector<Entry> listed;
    const auto folder = thumbnailFolder();
    for (StoredRecord record : loadRecords(defaults_)) {
        Entry entry;
        if (const auto resolved = bookmarks::resolve(record.bookmark)) {
            record.path = resolved->string();
            entry.url = *resolved;
            entry.needsPermission = false;
        } else if (record.path) {
            entry.url = fs::path(*record.path);
            entry.needsPermission = true;
        } else {
            continue;
        }
        entry.id = entry.url.string();
        entry.name = record.name;
        entry.openedAt = record.openedAt;
        entry.thumbnail = cachedPicture(folder, entry.url);
        listed.push_back(std::move(entry));
        kept.push_back(std::move(record));
    }
    saveRecords(defaults_, kept);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Entry& a, const Entry& b) { return a.openedAt > b.openedAt; });
    entries.set(std::move(listed));
}

void RecentDocuments::noteOpened(const fs::path& document) {
    const auto bookmark = bookmarks::make(document);
    if (!bookmark) return;
    const std::string path = *bookmark;  // the absolute, normal path
    auto records = loadRecords(defaults_);
    std::erase_if(records, [&](const StoredRecord& record) {
        if (record.path && canonicallyEqual(*record.path, path)) return true;
        const auto resolved = bookmarks::resolve(record.bookmark);
        return resolved && canonicallyEqual(resolved->string(), path);
    });
    records.insert(records.begin(), StoredRecord{*bookmark, fs::path(path).stem().string(), recentNow(), path});
    if (records.size() > capacity) records.resize(capacity);
    saveRecords(defaults_, records);
    reload();
}

void RecentDocuments::forget(const Entry& entry) {
    const std::string path = entry.url.string();
    auto records = loadRecords(defaults_);
    std::erase_if(records, [&](const StoredRecord& record) {
        if (record.path && canonicallyEqual(*record.path, path)) return true;
        if (const auto resolved = bookmarks::resolve(record.bookmark))
            return canonicallyEqual(resolved->string(), path);
        return !record.path;
    });
    saveRecords(defaults_, records);
    reload();
}

bool RecentDocuments::beginAccess(const fs::path& url) {
    if (scopedURLs->contains(url)) return true;
    if (!bookmarks::startAccess(url)) return false;
    scopedURLs.edit([&](auto& urls) { urls.insert(url); });
    return true;
}

void RecentDocuments::endAllAccess() {
    for (const auto& url : scopedURLs.get()) bookmarks::stopAccess(url);
    scopedURLs.set({});
}

std::optional<fs::path> RecentDocuments::thumbnailFolder() {
    fs::path folder;
    try {
        // The user's own data folder, also in headless runs: the pictures
        // belong with the recent list the user sees.
        folder = dataFolder() / "Morvo" / "Thumbnails";
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (folder.empty()) return std::nullopt;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

std::optional<fs::path> RecentDocuments::thumbnailURL(const fs::path& document) {
    const auto folder = thumbnailFolder();
    if (!folder) return std::nullopt;
    return *folder / thumbnailName(document);
}

std::uint64_t RecentDocuments::pathHash(std::string_view path) { return unicodeScalarHash(path); }

std::string recentDocumentsReport(UserDefaults& defaults) {
    const auto records = RecentDocuments::loadRecords(defaults);
    const RecentDocuments list(defaults);
    std::string report =
        std::to_string(records.size()) + " stored · " + std::to_string(list.entries->size()) + " resolve";
    for (const auto& record : records) {
        const auto resolved = bookmarks::resolve(record.bookmark);
        // Bookmarks here never go stale, so no line says so.
        report += "\n  " + record.name + " · " + utcStampText(record.openedAt) + " · " +
                  (resolved ? resolved->string() : std::string("does not resolve"));
    }
    return report;
}

}  // namespace morvo
