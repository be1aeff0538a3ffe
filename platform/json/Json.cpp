#include "platform/json/Json.h"

#include <cmath>

namespace morvo {
namespace {

void checkFinite(const Json& value, const std::string& path) {
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>()))
            throw JsonError("Cannot write a number that is not finite at " + (path.empty() ? "/" : path) + ".");
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) checkFinite(it.value(), path + "/" + it.key());
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) checkFinite(value[i], path + "/" + std::to_string(i));
    }
}

std::string place(const std::string& path) { return path.empty() ? "/" : path; }

[[noreturn]] void wrongType(const std::string& path, const char* expected) {
    throw JsonError("The value at " + place(path) + " is not " + expected + ".");
}

}  // namespace

std::string writeJson(const Json& value) {
    checkFinite(value, "");
    return value.dump(2);
}

std::string writeCompactJson(const Json& value) {
    checkFinite(value, "");
    return value.dump();
}

Json readJson(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        throw JsonError(error.what());
    }
}

const Json* jsonMember(const Json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

const Json& requiredJsonMember(const Json& object, const std::string& key, const std::string& path) {
    const Json* member = jsonMember(object, key);
    if (!member) throw JsonError("The key “" + key + "” is missing at " + place(path) + ".");
    return *member;
}

std::int64_t readJsonInteger(const Json& value, const std::string& path, std::int64_t low, std::int64_t high) {
    std::int64_t whole = 0;
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (high < 0 || u > static_cast<std::uint64_t>(high))
            throw JsonError("The whole number at " + place(path) + " is out of range.");
        whole = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) wrongType(path, "a whole number");
        // 2^63 itself does not fit; everything below it converts exactly.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            throw JsonError("The whole number at " + place(path) + " is out of range.");
        whole = static_cast<std::int64_t>(d);
    } else {
        wrongType(path, "a whole number");
    }
    if (whole < low || whole > high) throw JsonError("The whole number at " + place(path) + " is out of range.");
    return whole;
}

double readJsonNumber(const Json& value, const std::string& path) {
    if (!value.is_number()) wrongType(path, "a number");
    return value.get<double>();
}

bool readJsonBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) wrongType(path, "true or false");
    return value.get<bool>();
}

std::string readJsonText(const Json& value, const std::string& path) {
    if (!value.is_string()) wrongType(path, "a text");
    return value.get<std::string>();
}

void requireJsonObject(const Json& value, const std::string& path) {
    if (!value.is_object()) wrongType(path, "an object");
}

void requireJsonArray(const Json& value, const std::string& path) {
    if (!value.is_array()) wrongType(path, "a list");
}

}  // namespace morvo
