#include "sheets/model/SheetCoding.h"

namespace morvo::sheetjson {
namespace {

std::string place(const std::string& path) { return path.empty() ? "/" : path; }

double numberAt(const Json& array, std::size_t index, const std::string& path) {
    return readJsonNumber(array[index], path + "/" + std::to_string(index));
}

}  // namespace

Json pointJson(Vec2 point) { return Json::array({point.x, point.y}); }

Vec2 readPoint(const Json& json, const std::string& path) {
    if (!json.is_array() || json.size() != 2)
        throw JsonError("The value at " + place(path) + " is not a point [x, y].");
    return {numberAt(json, 0, path), numberAt(json, 1, path)};
}

Json vectorJson(SheetVector vector) { return Json::array({vector.x, vector.y, vector.z}); }

SheetVector readVector(const Json& json, const std::string& path) {
    if (!json.is_array() || json.size() != 3)
        throw JsonError("The value at " + place(path) + " is not a vector [x, y, z].");
    return {numberAt(json, 0, path), numberAt(json, 1, path), numberAt(json, 2, path)};
}

void unknownName(const std::string& text, const std::string& path) {
    throw JsonError("The name “" + text + "” at " + place(path) + " is not one this program knows.");
}

Json caseJson(std::string_view name, Json payload) {
    Json out = Json::object();
    out[std::string(name)] = std::move(payload);
    return out;
}

Case readCase(const Json& json, const std::string& path, std::span<const std::string_view> names) {
    requireJsonObject(json, path);
    const Json* found = nullptr;
    std::size_t index = 0;
    int count = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto it = json.find(std::string(names[i]));
        if (it == json.end()) continue;
        ++count;
        found = &*it;
        index = i;
    }
    if (count != 1) throw JsonError("At " + place(path) + ": " + kOneCaseExpected);
    std::string payloadPath = path + "/" + std::string(names[index]);
    requireJsonObject(*found, payloadPath);
    return {index, *found, std::move(payloadPath)};
}

}  // namespace morvo::sheetjson
