#include "start/recents/RecentProjects.h"

#include <algorithm>
#include <system_error>

#include "platform/bookmarks/Bookmarks.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/text/Base64.h"
#include "platform/text/NormalForm.h"
#include "start/projects/Project.h"

namespace morvo {

namespace fs = std::filesystem;

RecentProjects::RecentProjects(UserDefaults& defaults) : defaults_(defaults) { reload(); }

std::vector<RecentProjects::Stored> RecentProjects::loadRecords(const UserDefaults& defaults) {
    const auto array = loadRecordArray(defaults, defaultsKey);
    if (!array) return {};
    std::vector<Stored> records;
    try {
        for (const Json& item : *array) {
            Stored record;
            const auto bookmark = base64Decode(readJsonText(requiredJsonMember(item, "bookmark", "/bookmark"), ""));
            if (!bookmark) return {};
            record.bookmark = *bookmark;
            record.name = readJsonText(requiredJsonMember(item, "name", "/name"), "/name");
            record.openedAt = fromReferenceSeconds(readJsonNumber(requiredJsonMember(item, "openedAt", ""), ""));
            records.push_back(std::move(record));
        }
    } catch (const std::exception&) {
        return {};
    }
    return records;
}

void RecentProjects::saveRecords(UserDefaults& defaults, const std::vector<Stored>& records) {
    Json array = Json::array();
    for (const auto& record : records)
        array.push_back({{"bookmark", base64Encode(record.bookmark)},
                         {"name", record.name},
                         {"openedAt", referenceSeconds(record.openedAt)}});
    saveRecordArray(defaults, defaultsKey, array);
}

void RecentProjects::reload() {
    std::vector<Stored> kept;
    std::vector<Entry> listed;
    for (const Stored& record : loadRecords(defaults_)) {
        // Tokens never go stale here, and are never renewed.
        const auto folder = bookmarks::resolve(record.bookmark);
        if (!folder) continue;
        if (!scopedURLs->contains(*folder) && bookmarks::startAccess(*folder))
            scopedURLs.edit([&](auto& urls) { urls.insert(*folder); });
        std::error_code error;
        if (!fs::exists(fs::symlink_status(*folder / Project::manifestFileName, error))) continue;
        ProjectManifest manifest;
        try {
            manifest = Project::readManifest(*folder);
        } catch (const Project::Failure&) {
            continue;
        }
        listed.push_back({folder->string(), manifest.name, *folder, Project::summary(manifest, *folder),
                          record.openedAt});
        kept.push_back(record);
    }
    saveRecords(defaults_, kept);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Entry& a, const Entry& b) { return a.openedAt > b.openedAt; });
    entries.set(std::move(listed));
}

void RecentProjects::noteOpened(const fs::path& folder, const std::string& name) {
    const auto bookmark = bookmarks::make(folder);
    if (!bookmark) return;
    auto records = loadRecords(defaults_);
    std::erase_if(records, [&](const Stored& record) {
        const auto resolved = bookmarks::resolve(record.bookmark);
        return resolved && canonicallyEqual(resolved->string(), *bookmark);
    });
    records.insert(records.begin(), Stored{*bookmark, name, recentNow()});
    if (records.size() > capacity) records.resize(capacity);
    saveRecords(defaults_, records);
    reload();
}

void RecentProjects::forget(const Entry& entry) {
    auto records = loadRecords(defaults_);
    std::erase_if(records, [&](const Stored& record) {
        const auto resolved = bookmarks::resolve(record.bookmark);
        return !resolved || canonicallyEqual(resolved->string(), entry.folder.string());
    });
    saveRecords(defaults_, records);
    reload();
}

bool RecentProjects::beginAccess(const fs::path& folder) {
    if (scopedURLs->contains(folder)) return true;
    if (!bookmarks::startAccess(folder)) return false;
    scopedURLs.edit([&](auto& urls) { urls.insert(folder); });
    return true;
}

void RecentProjects::endAllAccess() {
    for (const auto& url : scopedURLs.get()) bookmarks::stopAccess(url);
    scopedURLs.set({});
}

}  // namespace morvo
