#include "model/persistence/autosave/Autosave.h"

#include <algorithm>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

namespace morvo::Autosave {

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds: the older files' date origin.
constexpr double kReferenceEpoch = 978307200.0;

double referenceSeconds(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count() - kReferenceEpoch;
}

Date fromReferenceSeconds(double seconds) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds + kReferenceEpoch)));
}

std::optional<Date> modificationDate(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return std::chrono::time_point_cast<Date::duration>(std::chrono::file_clock::to_sys(written));
}

}  // namespace

Json Sidecar::toJson() const {
    Json json = {{"partName", partName}, {"savedAt", referenceSeconds(savedAt)}};
    if (originalPath) json["originalPath"] = *originalPath;
    return json;
}

Sidecar Sidecar::fromJson(const Json& json) {
    requireJsonObject(json, "");
    Sidecar sidecar;
    if (const auto* path = jsonMember(json, "originalPath"))
        sidecar.originalPath = readJsonText(*path, "/originalPath");
    sidecar.partName = readJsonText(requiredJsonMember(json, "partName", ""), "/partName");
    sidecar.savedAt = fromReferenceSeconds(readJsonNumber(requiredJsonMember(json, "savedAt", ""), "/savedAt"));
    return sidecar;
}

std::filesystem::path folder() { return applicationSupportFolder() / "Autosave"; }

std::filesystem::path url(const std::string& key, const std::string& extension) {
    return folder() / ((key == "legacy" ? std::string("recovery") : "recovery-" + key) + extension);
}

bool write(const DocumentFile& document, const std::optional<std::filesystem::path>& savedFile, const std::string& name,
           const std::string& key) {
    try {
        std::filesystem::create_directories(folder());
        writeFileAtomically(url(key, ".morvo"), writeCompactJson(document.toJson()));
        Sidecar sidecar{savedFile ? std::optional(savedFile->string()) : std::nullopt, name,
                        std::chrono::system_clock::now()};
        writeFileAtomically(url(key, ".json"), writeCompactJson(sidecar.toJson()));
        removeLeftovers(url(key, ".morvo"));
        removeLeftovers(url(key, ".json"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void remove(const std::string& key) {
    std::error_code ignored;
    std::filesystem::remove(url(key, ".morvo"), ignored);
    std::filesystem::remove(url(key, ".json"), ignored);
}

std::vector<Entry> entries() {
    std::vector<Entry> list;
    std::error_code error;
    std::filesystem::directory_iterator it(folder(), error);
    if (error) return list;
    bool legacy = false;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        const auto name = it->path().filename().string();
        const std::string prefix = "recovery-", suffix = ".json";
        if (name == "recovery.json") legacy = true;
        if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        const auto key = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        list.push_back({key, url(key, ".json"), url(key, ".morvo")});
    }
    if (legacy) list.push_back({"legacy", url("legacy", ".json"), url("legacy", ".morvo")});
    return list;
}

std::vector<Pending> pending() {
    std::vector<Pending> list;
    for (const auto& entry : entries()) {
        Sidecar sidecar;
        try {
            sidecar = Sidecar::fromJson(readJson(readFile(entry.sidecarURL)));
        } catch (const std::exception&) {
            continue;
        }
        std::error_code error;
        if (!std::filesystem::exists(entry.copyURL, error)) continue;
        if (sidecar.originalPath) {
            const auto saved = modificationDate(*sidecar.originalPath);
            if (saved && *saved >= sidecar.savedAt) {
                remove(entry.key);
                continue;
            }
        }
        list.push_back({entry.key, entry.copyURL, sidecar.originalPath, sidecar.savedAt, sidecar.partName});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Pending& a, const Pending& b) { return a.savedAt > b.savedAt; });
    return list;
}

}  // namespace morvo::Autosave
