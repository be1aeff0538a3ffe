#pragma once
// Encoding and decoding of the document file's records from one list of
// their fields. Each record lists its keys once in a visitFields overload;
// the member's type says how it is read: int is 32-bit, std::int64_t 64-bit,
// an optional member may be absent or null, anything else is required. A Json
// member holds another workspace's model as its saved JSON and must be an
// object.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json/Json.h"

namespace morvo::records {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A record or its const form, for the visitFields overloads.
template <class Self, class R>
concept Either = std::is_same_v<std::remove_const_t<Self>, R>;

template <class R>
concept Record = requires(const R& r, const Json& j, const std::string& p) {
    { r.toJson() } -> std::same_as<Json>;
    { R::fromJson(j, p) } -> std::same_as<R>;
};

template <class T>
Json encodeValue(const T& value) {
    if constexpr (Record<T>) {
        return value.toJson();
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        Json object = Json::object();
        for (const auto& [key, text] : value) object[key] = text;
        return object;
    } else if constexpr (requires {
                             typename T::value_type;
                             value.size();
                         } &&
                         !std::is_same_v<T, std::string>) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(encodeValue(element));
        return array;
    } else {
        return Json(value);
    }
}

template <class T>
void decodeValue(const Json& json, const std::string& path, T& out) {
    if constexpr (Record<T>) {
        out = T::fromJson(json, path);
    } else if constexpr (std::is_same_v<T, Json>) {
        requireJsonObject(json, path);
        out = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = readJsonBool(json, path);
    } else if constexpr (std::is_same_v<T, int>) {
        out = static_cast<int>(
            readJsonInteger(json, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    } else {
        requireJsonArray(json, path);
        out.clear();
        out.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            decodeValue(json[i], path + "/" + std::to_string(i), element);
            out.push_back(std::move(element));
        }
    }
}

struct Writer {
    Json& out;
    template <class T>
    void operator()(const char* key, const T& value) {
        if constexpr (std::is_same_v<T, std::optional<Json>>) {
            // Another model held as null has nothing to store; null is never written.
            if (value && !value->is_null()) out[key] = *value;
        } else if constexpr (IsOptional<T>::value) {
            if (value) out[key] = encodeValue(*value);
        } else {
            out[key] = encodeValue(value);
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
                decodeValue(*member, path + "/" + key, inner);
                value = std::move(inner);
            }
        } else {
            decodeValue(requiredJsonMember(in, key, path), path + "/" + key, value);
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

}  // namespace morvo::records
