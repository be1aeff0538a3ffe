#include "model/persistence/checkpoints/CheckpointStore.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/json/IsoDate.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace fs = std::filesystem;
using Record = CheckpointRecord;

namespace {

std::vector<std::int64_t> readIds(const Json& json, const std::string& path) {
    requireJsonArray(json, path);
    std::vector<std::int64_t> ids;
    for (size_t i = 0; i < json.size(); ++i) ids.push_back(readJsonInteger(json[i], path + "/" + std::to_string(i)));
    return ids;
}

std::optional<double> optionalNumber(const Json& object, const std::string& key, const std::string& path) {
    const Json* member = jsonMember(object, key);
    if (!member) return std::nullopt;
    return readJsonNumber(*member, path + "/" + key);
}

// The records, or nothing when the index is missing or does not read.
std::optional<std::vector<Record>> decodeIndex(const fs::path& file) {
    try {
        Json json = readJson(readFile(file));
        requireJsonArray(json, "");
        std::vector<Record> records;
        for (size_t i = 0; i < json.size(); ++i) records.push_back(Record::fromJson(json[i], "/" + std::to_string(i)));
        return records;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The number a file such as "000012.json" or "1234567.png" names, if any.
std::optional<std::int64_t> numberedFile(const std::string& name) {
    auto dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 18) return std::nullopt;
    std::string extension = name.substr(dot);
    if (extension != ".json" && extension != ".png") return std::nullopt;
    std::int64_t number = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

}  // namespace

// ------------------------------------------------------------------ records

const char* Record::kindName(Kind kind) {
    switch (kind) {
    case Kind::automatic:
        return "auto";
    case Kind::milestone:
        return "milestone";
    case Kind::external:
        return "external";
    case Kind::prerestore:
        return "prerestore";
    }
    return "auto";
}

std::optional<Record::Kind> Record::kindNamed(const std::string& name) {
    for (Kind kind : {Kind::automatic, Kind::milestone, Kind::external, Kind::prerestore})
        if (name == kindName(kind)) return kind;
    return std::nullopt;
}

Json Record::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["kind"] = kindName(kind);
    json["date"] = isoDateText(date);
    json["label"] = label;
    if (note) json["note"] = *note;
    json["digest"] = digest;
    if (parentMilestoneId) json["parentMilestoneId"] = *parentMilestoneId;
    Json figures = Json::object();
    figures["features"] = metrics.features;
    if (metrics.volumeMM3) figures["volumeMM3"] = *metrics.volumeMM3;
    if (metrics.massG) figures["massG"] = *metrics.massG;
    if (metrics.bbox) figures["bbox"] = *metrics.bbox;
    json["metrics"] = figures;
    if (health) {
        json["health"] = Json{{"clean", health->clean},
                              {"failedFeatureIds", health->failedFeatureIds},
                              {"lostSketchIds", health->lostSketchIds}};
    }
    json["hasThumbnail"] = hasThumbnail;
    if (writer) json["writer"] = *writer;
    return json;
}

Record Record::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    Record record;
    record.id = readJsonInteger(requiredJsonMember(json, "id", path), path + "/id");
    std::string kindText = readJsonText(requiredJsonMember(json, "kind", path), path + "/kind");
    auto kind = kindNamed(kindText);
    if (!kind) throw JsonError("The checkpoint kind “" + kindText + "” at " + path + "/kind is not known.");
    record.kind = *kind;
    std::string dateText = readJsonText(requiredJsonMember(json, "date", path), path + "/date");
    auto date = readIsoDate(dateText);
    if (!date) throw JsonError("The date at " + path + "/date is not an ISO 8601 date.");
    record.date = *date;
    record.label = readJsonText(requiredJsonMember(json, "label", path), path + "/label");
    if (const Json* note = jsonMember(json, "note")) record.note = readJsonText(*note, path + "/note");
    record.digest = readJsonText(requiredJsonMember(json, "digest", path), path + "/digest");
    if (const Json* parent = jsonMember(json, "parentMilestoneId"))
        record.parentMilestoneId = readJsonInteger(*parent, path + "/parentMilestoneId");

    const Json& figures = requiredJsonMember(json, "metrics", path);
    std::string figuresPath = path + "/metrics";
    requireJsonObject(figures, figuresPath);
    record.metrics.features =
        readJsonInteger(requiredJsonMember(figures, "features", figuresPath), figuresPath + "/features");
    record.metrics.volumeMM3 = optionalNumber(figures, "volumeMM3", figuresPath);
    record.metrics.massG = optionalNumber(figures, "massG", figuresPath);
    if (const Json* bbox = jsonMember(figures, "bbox")) {
        requireJsonArray(*bbox, figuresPath + "/bbox");
        std::vector<double> numbers;
        for (size_t i = 0; i < bbox->size(); ++i)
            numbers.push_back(readJsonNumber((*bbox)[i], figuresPath + "/bbox/" + std::to_string(i)));
        record.metrics.bbox = numbers;
    }

    if (const Json* health = jsonMember(json, "health")) {
        std::string healthPath = path + "/health";
        requireJsonObject(*health, healthPath);
        Health value;
        value.clean = readJsonBool(requiredJsonMember(*health, "clean", healthPath), healthPath + "/clean");
        value.failedFeatureIds =
            readIds(requiredJsonMember(*health, "failedFeatureIds", healthPath), healthPath + "/failedFeatureIds");
        value.lostSketchIds =
            readIds(requiredJsonMember(*health, "lostSketchIds", healthPath), healthPath + "/lostSketchIds");
        record.health = value;
    }
    record.hasThumbnail = readJsonBool(requiredJsonMember(json, "hasThumbnail", path), path + "/hasThumbnail");
    if (const Json* writer = jsonMember(json, "writer")) record.writer = readJsonText(*writer, path + "/writer");
    return record;
}

std::string CheckpointEncoder::encode(const std::vector<Record>& records) const {
    Json json = Json::array();
    for (const auto& record : records) json.push_back(record.toJson());
    return writeJson(json);
}

std::string CheckpointEncoder::encode(const DocumentFile& snapshot) const { return writeJson(snapshot.toJson()); }

// -------------------------------------------------------------------- store

fs::path CheckpointStore::snapshotFile(std::int64_t id) const {
    return folder() / cformat("%06lld.json", static_cast<long long>(id));
}

fs::path CheckpointStore::thumbnailFile(std::int64_t id) const {
    return folder() / cformat("%06lld.png", static_cast<long long>(id));
}

std::vector<Record> CheckpointStore::readIndex() const {
    return decodeIndex(indexFile()).value_or(std::vector<Record>{});
}

void CheckpointStore::writeIndex(const std::vector<Record>& records) const {
    writeFileAtomically(indexFile(), encoder().encode(records));
}

void CheckpointStore::setNote(std::int64_t id, const std::optional<std::string>& note) const {
    auto records = readIndex();
    auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    if (it == records.end()) return;
    it->note = note;
    writeIndex(records);
}

void CheckpointStore::setHealth(const Record::Health& health, const std::string& digest) const {
    auto records = readIndex();
    bool changed = false;
    for (auto& record : records) {
        if (record.digest != digest || record.health == health) continue;
        record.health = health;
        changed = true;
    }
    if (changed) writeIndex(records);
}

std::string CheckpointStore::digest(const DocumentFile& file) {
    DocumentFile copy = file;
    copy.version = 0;
    copy.occtVersion.reset();
    copy.cameraBookmarks.reset();
    if (copy.sheetSet) copy.sheetSet->activeSheetId = 1;
    return copy.digest();
}

CheckpointStore::Appending CheckpointStore::prepareAppend() const {
    Appending appending;
    std::error_code error;
    fs::create_directories(folder(), error);
    if (error) throw FileError("Could not make the folder " + folder().string() + ": " + error.message());

    fs::path index = indexFile();
    if (fs::exists(fs::symlink_status(index))) {
        if (auto records = decodeIndex(index)) {
            appending.records = std::move(*records);
        } else {
            // Keep the records of an index the program cannot read for
            // recovery by hand, rather than writing a new index over them.
            std::string stamp = isoDateText(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
            stamp.erase(std::remove(stamp.begin(), stamp.end(), ':'), stamp.end());
            stamp.erase(std::remove(stamp.begin(), stamp.end(), '-'), stamp.end());
            for (int attempt = 1;; ++attempt) {
                std::string name =
                    "index.unreadable-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "") + ".json";
                if (fs::exists(fs::symlink_status(folder() / name))) continue;
                moveWithoutReplacing(index, folder() / name);
                break;
            }
        }
    }

    std::int64_t highest = appending.records.empty() ? 0 : appending.records.back().id;
    for (const auto& entry : fs::directory_iterator(folder(), error)) {
        if (auto number = numberedFile(entry.path().filename().string())) highest = std::max(highest, *number);
    }
    if (error) throw FileError("Could not list " + folder().string() + ": " + error.message());
    appending.nextId = highest + 1;
    return appending;
}

void CheckpointStore::writeNewFile(const fs::path& file, const std::string& bytes) {
    if (fs::exists(fs::symlink_status(file))) throw FileError("The file " + file.string() + " is there already.");
    writeNewFileAtomically(file, bytes);
}

Record CheckpointStore::append(Record record, const DocumentFile& snapshot,
                               const std::optional<std::string>& thumbnailPng) const {
    std::string snapshotText = encoder().encode(snapshot);
    Appending appending = prepareAppend();
    record.id = appending.nextId;
    writeNewFile(snapshotFile(record.id), snapshotText);
    record.hasThumbnail = false;
    if (thumbnailPng) {
        writeNewFile(thumbnailFile(record.id), *thumbnailPng);
        record.hasThumbnail = true;
    }
    if (record.kind == Record::Kind::milestone) {
        for (auto& earlier : appending.records)
            if (!earlier.parentMilestoneId && earlier.kind != Record::Kind::milestone)
                earlier.parentMilestoneId = record.id;
    }
    appending.records.push_back(record);
    writeIndex(appending.records);
    return record;
}

}  // namespace morvo
