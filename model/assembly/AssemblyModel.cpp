#include "model/assembly/AssemblyModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/text/Base64.h"

namespace morvo {

namespace {

std::optional<std::string> optionalText(const Json& json, const char* key, const std::string& path) {
    if (const Json* member = jsonMember(json, key)) return readJsonText(*member, path + "/" + key);
    return std::nullopt;
}

// A signed decimal within 64 bits: an optional "+" or "-", then digits only.
std::optional<std::int64_t> signedDecimal(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars takes a minus sign but not a plus.
    std::string_view parsed = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (error != std::errc() || end != parsed.data() + parsed.size()) return std::nullopt;
    return value;
}

// n + 1 in decimal, past the 64-bit range rather than wrapping round.
std::string successorText(std::int64_t n) {
    if (n == std::numeric_limits<std::int64_t>::max()) return "9223372036854775808";
    return std::to_string(n + 1);
}

// A counter that would hand out an id already in use would let two things
// share it, so a damaged file's counter is raised past its largest id.
template <class T>
std::int64_t counterAbove(std::int64_t counter, const std::vector<T>& items, const std::string& place) {
    if (items.empty()) return counter;
    std::int64_t largest = std::numeric_limits<std::int64_t>::min();
    for (const auto& item : items) largest = std::max(largest, item.id);
    if (largest < counter) return counter;
    if (largest == std::numeric_limits<std::int64_t>::max())
        throw JsonError("The ids at " + place + " leave no room for a new one.");
    return largest + 1;
}

}  // namespace

Json Occurrence::toJson() const {
    Json out{{"id", id},
             {"name", name},
             {"path", path},
             {"placement", placement.toJson()},
             {"grounded", grounded},
             {"visible", visible}};
    if (bookmark) out["bookmark"] = base64Encode(*bookmark);
    if (relativePath) out["relativePath"] = *relativePath;
    return out;
}

Occurrence Occurrence::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    const auto member = [&](const char* key) -> const Json& { return requiredJsonMember(json, key, path); };
    const auto at = [&](const char* key) { return path + "/" + key; };
    Occurrence o;
    o.id = readJsonInteger(member("id"), at("id"));
    o.name = readJsonText(member("name"), at("name"));
    if (auto text = optionalText(json, "bookmark", path)) {
        o.bookmark = base64Decode(*text);
        if (!o.bookmark) throw JsonError("The bookmark at " + at("bookmark") + " is not base64 text.");
    }
    o.relativePath = optionalText(json, "relativePath", path);
    o.path = readJsonText(member("path"), at("path"));
    o.placement = Placement::fromJson(member("placement"), at("placement"));
    o.grounded = readJsonBool(member("grounded"), at("grounded"));
    o.visible = readJsonBool(member("visible"), at("visible"));
    return o;
}

std::optional<Occurrence> AssemblyModel::occurrenceWithId(std::int64_t id) const {
    for (const auto& occurrence : occurrences)
        if (occurrence.id == id) return occurrence;
    return std::nullopt;
}

std::string AssemblyModel::nextOccurrenceName(std::string_view base) const {
    const std::string prefix = std::string(base) + ":";
    std::optional<std::int64_t> largest;
    for (const auto& occurrence : occurrences) {
        const std::string_view name = occurrence.name;
        if (name.size() <= prefix.size() || !name.starts_with(prefix)) continue;
        if (auto n = signedDecimal(name.substr(prefix.size()))) largest = largest ? std::max(*largest, *n) : *n;
    }
    return prefix + successorText(largest.value_or(0));
}

Json AssemblyModel::toJson() const {
    Json list = Json::array();
    for (const auto& occurrence : occurrences) list.push_back(occurrence.toJson());
    Json out{{"occurrences", std::move(list)}, {"nextOccurrenceId", nextOccurrenceId}};
    if (!constraints.empty()) {
        Json written = Json::array();
        for (const auto& constraint : constraints) written.push_back(constraint.toJson());
        out["constraints"] = std::move(written);
        out["nextConstraintId"] = nextConstraintId;
    }
    return out;
}

AssemblyModel AssemblyModel::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    AssemblyModel model;
    const std::string occurrencesAt = path + "/occurrences";
    const Json& occurrences = requiredJsonMember(json, "occurrences", path);
    requireJsonArray(occurrences, occurrencesAt);
    model.occurrences.reserve(occurrences.size());
    for (size_t i = 0; i < occurrences.size(); ++i)
        model.occurrences.push_back(Occurrence::fromJson(occurrences[i], occurrencesAt + "/" + std::to_string(i)));
    model.nextOccurrenceId =
        readJsonInteger(requiredJsonMember(json, "nextOccurrenceId", path), path + "/nextOccurrenceId");
    const std::string constraintsAt = path + "/constraints";
    if (const Json* constraints = jsonMember(json, "constraints")) {
        requireJsonArray(*constraints, constraintsAt);
        model.constraints.reserve(constraints->size());
        for (size_t i = 0; i < constraints->size(); ++i)
            model.constraints.push_back(
                AssemblyConstraint::fromJson((*constraints)[i], constraintsAt + "/" + std::to_string(i)));
    }
    if (const Json* counter = jsonMember(json, "nextConstraintId"))
        model.nextConstraintId = readJsonInteger(*counter, path + "/nextConstraintId");
    model.nextOccurrenceId = counterAbove(model.nextOccurrenceId, model.occurrences, occurrencesAt);
    model.nextConstraintId = counterAbove(model.nextConstraintId, model.constraints, constraintsAt);
    return model;
}

}  // namespace morvo
