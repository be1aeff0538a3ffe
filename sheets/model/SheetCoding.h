#pragma once
// The strict JSON of the sheet set: every value lists its keys once in a
// visitFields overload and is read and written from that list. A required
// member has no default on read; an optional one is written only when it
// holds a value and reads as absent when missing or null; unknown keys are
// ignored. Points are [x, y], vectors [x, y, z], enumerations their case
// names, and an enumeration with payloads an object of exactly one case.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "platform/json/Json.h"

namespace morvo {

// A direction in model space; stored as [x, y, z].
struct SheetVector {
    double x = 0, y = 0, z = 0;
    bool operator==(const SheetVector&) const = default;
};

// The case names of an enumeration stored as text, in declaration order:
// specialise with `static constexpr std::array<std::string_view, N> names`.
template <class E>
struct SheetEnumNames;

template <class E>
concept SheetNamedEnum = std::is_enum_v<E> && requires { SheetEnumNames<E>::names; };

template <SheetNamedEnum E>
std::string_view sheetEnumName(E value) {
    return SheetEnumNames<E>::names[static_cast<std::size_t>(value)];
}

// The case whose name is exactly `text`; nothing for any other text.
template <SheetNamedEnum E>
std::optional<E> sheetEnumFromName(std::string_view text) {
    const auto& names = SheetEnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

// Every case, in declaration order.
template <SheetNamedEnum E>
std::vector<E> sheetEnumCases() {
    std::vector<E> all;
    for (std::size_t i = 0; i < SheetEnumNames<E>::names.size(); ++i) all.push_back(static_cast<E>(i));
    return all;
}

namespace sheetjson {

// The sentence of a case object that does not hold exactly one case.
inline constexpr const char* kOneCaseExpected = "Invalid number of keys found, expected one.";

Json pointJson(Vec2 point);
Vec2 readPoint(const Json& json, const std::string& path);
Json vectorJson(SheetVector vector);
SheetVector readVector(const Json& json, const std::string& path);
[[noreturn]] void unknownName(const std::string& text, const std::string& path);

// A case object: the one member named after the case, its payload an object.
Json caseJson(std::string_view name, Json payload = Json::object());

struct Case {
    std::size_t index = 0;  // position of the case among the names given
    const Json& payload;    // always an object
    std::string path;       // the payload's path
};
// The one member of `json` whose name is one of `names` (others are ignored);
// fails when there is not exactly one, or when its value is not an object.
Case readCase(const Json& json, const std::string& path, std::span<const std::string_view> names);

template <class Self, class R>
concept Either = std::is_same_v<std::remove_const_t<Self>, R>;

template <class R>
concept Record = requires(const R& r, const Json& j, const std::string& p) {
    { r.toJson() } -> std::same_as<Json>;
    { R::fromJson(j, p) } -> std::same_as<R>;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Json encode(const T& value) {
    if constexpr (Record<T>) {
        return value.toJson();
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return pointJson(value);
    } else if constexpr (std::is_same_v<T, SheetVector>) {
        return vectorJson(value);
    } else if constexpr (SheetNamedEnum<T>) {
        return Json(std::string(sheetEnumName(value)));
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        Json object = Json::object();
        for (const auto& [key, text] : value) object[key] = text;
        return object;
    } else if constexpr (std::is_same_v<T, std::map<std::int64_t, bool>>) {
        Json object = Json::object();
        for (const auto& [key, flag] : value) object[std::to_string(key)] = flag;
        return object;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
        return Json(value);
    } else {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(encode(element));
        return array;
    }
}

template <class T>
void decode(const Json& json, const std::string& path, T& out) {
    if constexpr (Record<T>) {
        out = T::fromJson(json, path);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        out = readPoint(json, path);
    } else if constexpr (std::is_same_v<T, SheetVector>) {
        out = readVector(json, path);
    } else if constexpr (SheetNamedEnum<T>) {
        const std::string text = readJsonText(json, path);
        const auto value = sheetEnumFromName<T>(text);
        if (!value) unknownName(text, path);
        out = *value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = readJsonBool(json, path);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        out = readJsonInteger(json, path);
    } else if constexpr (std::is_same_v<T, double>) {
        out = readJsonNumber(json, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = readJsonText(json, path);
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        requireJsonObject(json, path);
        out.clear();
        for (auto it = json.begin(); it != json.end(); ++it)
            out[it.key()] = readJsonText(it.value(), path + "/" + it.key());
    } else if constexpr (std::is_same_v<T, std::map<std::int64_t, bool>>) {
        requireJsonObject(json, path);
        out.clear();
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& name = it.key();
            std::int64_t key = 0;
            const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
            if (name.empty() || error != std::errc() || end != name.data() + name.size())
                throw JsonError("The key “" + name + "” at " + (path.empty() ? "/" : path) +
                                " is not a whole number.");
            out[key] = readJsonBool(it.value(), path + "/" + name);
        }
    } else {
        requireJsonArray(json, path);
        out.clear();
        out.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            decode(json[i], path + "/" + std::to_string(i), element);
            out.push_back(std::move(element));
        }
    }
}

struct Writer {
    Json& out;
    template <class T>
    void operator()(const char* key, const T& value) {
        if constexpr (IsOptional<T>::value) {
            if (value) out[key] = encode(*value);
        } else {
            out[key] = encode(value);
        }
    }
};

struct Reader {
    const Json& in;
    const std::string& path;
    template <class T>
    void operator()(const char* key, T& value) {
        if constexpr (IsOptional<T>::value) {
            value.reset();
            if (const Json* member = jsonMember(in, key)) {
                typename T::value_type inner{};
                decode(*member, path + "/" + key, inner);
                value = std::move(inner);
            }
        } else {
            decode(requiredJsonMember(in, key, path), path + "/" + key, value);
        }
    }
};

// visitFields(record, visitor) must be visible where these are used.
template <class R>
Json encodeRecord(const R& record) {
    Json out = Json::object();
    Writer writer{out};
    visitFields(record, writer);
    return out;
}

template <class R>
R decodeRecord(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    R record;
    Reader reader{json, path};
    visitFields(record, reader);
    return record;
}

// One required payload member of a case object.
template <class T>
T member(const Case& c, const char* key) {
    T value{};
    decode(requiredJsonMember(c.payload, key, c.path), c.path + "/" + key, value);
    return value;
}

}  // namespace sheetjson
}  // namespace morvo
