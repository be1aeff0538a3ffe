#include "exchange/remembered/RememberedExport.h"

#include <array>
#include <utility>

#include "platform/json/IsoDate.h"
#include "platform/text/Base64.h"

namespace morvo {
namespace {

using Kind = RememberedExport::Kind;

constexpr std::array<std::pair<Kind, const char*>, 6> kKindNames{{
    {Kind::stl, "stl"},
    {Kind::step, "step"},
    {Kind::threeMF, "threeMF"},
    {Kind::pdfSheet, "pdfSheet"},
    {Kind::dxfSheet, "dxfSheet"},
    {Kind::gcode, "gcode"},
}};

std::optional<std::string> optionalText(const Json& json, const std::string& key, const std::string& path) {
    const Json* member = jsonMember(json, key);
    if (!member) return std::nullopt;
    return readJsonText(*member, path + "/" + key);
}

std::optional<double> optionalNumber(const Json& json, const std::string& key, const std::string& path) {
    const Json* member = jsonMember(json, key);
    if (!member) return std::nullopt;
    return readJsonNumber(*member, path + "/" + key);
}

std::string requiredText(const Json& json, const std::string& key, const std::string& path) {
    return readJsonText(requiredJsonMember(json, key, path + "/" + key), path + "/" + key);
}

}  // namespace

std::string RememberedExport::kindName(Kind kind) {
    for (const auto& [each, name] : kKindNames)
        if (each == kind) return name;
    return "stl";
}

std::optional<Kind> RememberedExport::kindNamed(const std::string& name) {
    for (const auto& [kind, each] : kKindNames)
        if (name == each) return kind;
    return std::nullopt;
}

std::string RememberedExport::title() const {
    switch (kind) {
    case Kind::stl:
        return "STL";
    case Kind::step:
        return "STEP";
    case Kind::threeMF:
        return "3MF";
    case Kind::pdfSheet:
        return "PDF drawing";
    case Kind::dxfSheet:
        return "DXF sheet";
    case Kind::gcode:
        return post ? "G-code (" + *post + ")" : "G-code";
    }
    return "";
}

Json RememberedExport::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["kind"] = kindName(kind);
    json["path"] = path;
    if (bookmark) json["bookmark"] = base64Encode(*bookmark);
    if (deflection) json["deflection"] = *deflection;
    if (clearance) json["clearance"] = *clearance;
    if (post) json["post"] = *post;
    json["refresh"] = refresh;
    json["lastWritten"] = isoDateText(lastWritten);
    json["digestAtWrite"] = digestAtWrite;
    if (writerId) json["writerId"] = *writerId;
    return json;
}

RememberedExport RememberedExport::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    RememberedExport record;
    record.id = requiredText(json, "id", path);
    const std::string kind = requiredText(json, "kind", path);
    const auto known = kindNamed(kind);
    if (!known) throw JsonError(path + "/kind: unknown export kind \"" + kind + "\"");
    record.kind = *known;
    record.path = requiredText(json, "path", path);
    if (auto text = optionalText(json, "bookmark", path)) {
        record.bookmark = base64Decode(*text);
        if (!record.bookmark) throw JsonError(path + "/bookmark: not Base64");
    }
    record.deflection = optionalNumber(json, "deflection", path);
    record.clearance = optionalNumber(json, "clearance", path);
    record.post = optionalText(json, "post", path);
    record.refresh = readJsonBool(requiredJsonMember(json, "refresh", path + "/refresh"), path + "/refresh");
    const std::string date = requiredText(json, "lastWritten", path);
    const auto written = readIsoDate(date);
    if (!written) throw JsonError(path + "/lastWritten: not a date");
    record.lastWritten = *written;
    record.digestAtWrite = requiredText(json, "digestAtWrite", path);
    record.writerId = optionalText(json, "writerId", path);
    return record;
}

std::optional<std::vector<RememberedExport>> RememberedExport::listFromJson(const std::vector<Json>& records) {
    std::vector<RememberedExport> list;
    try {
        for (std::size_t i = 0; i < records.size(); ++i)
            list.push_back(fromJson(records[i], "/exports/" + std::to_string(i)));
    } catch (const JsonError&) {
        return std::nullopt;
    }
    return list;
}

std::vector<Json> RememberedExport::listToJson(const std::vector<RememberedExport>& records) {
    std::vector<Json> list;
    for (const auto& record : records) list.push_back(record.toJson());
    return list;
}

}  // namespace morvo
