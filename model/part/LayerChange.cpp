#include "model/part/LayerChange.h"

#include <limits>

namespace morvo {

std::string_view rawValue(LayerChange::Kind kind) { return kind == LayerChange::Kind::pause ? "pause" : "colour"; }

Json LayerChange::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["kind"] = std::string(rawValue(kind));
    if (featureId) json["featureId"] = *featureId;
    if (height) json["height"] = *height;
    if (colour) json["colour"] = *colour;
    json["note"] = note;
    return json;
}

LayerChange LayerChange::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    constexpr auto low = std::numeric_limits<int>::min();
    constexpr auto high = std::numeric_limits<int>::max();
    LayerChange change;
    change.id = static_cast<int>(readJsonInteger(requiredJsonMember(json, "id", path), path + "/id", low, high));
    const std::string kind = readJsonText(requiredJsonMember(json, "kind", path), path + "/kind");
    if (kind == "pause") {
        change.kind = Kind::pause;
    } else if (kind == "colour") {
        change.kind = Kind::colour;
    } else {
        throw JsonError("The layer change kind at " + path + "/kind is not one this build knows: " + kind);
    }
    if (const Json* feature = jsonMember(json, "featureId"))
        change.featureId = static_cast<int>(readJsonInteger(*feature, path + "/featureId", low, high));
    if (const Json* height = jsonMember(json, "height")) change.height = readJsonNumber(*height, path + "/height");
    if (const Json* colour = jsonMember(json, "colour")) change.colour = readJsonText(*colour, path + "/colour");
    change.note = readJsonText(requiredJsonMember(json, "note", path), path + "/note");
    return change;
}

}  // namespace morvo
