#pragma once
// Fields left at default: which stored fields of a value read the same as in
// a default value of its type. A round trip only proves something for a
// field that differs from its default, since a dropped field comes back at
// its default and still compares equal; the field proofs ask this first.
// The fields are those of the record's own list (forEachStoredField), never
// those its writer knows, so a field the writer forgot is still walked.
#include <concepts>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/text/NumberText.h"

namespace morvo {

// The plain text of a stored value: numbers in their shortest round-trip
// form, texts in double quotes, an absent optional as nil (never the text of
// a present value), lists in brackets, pairs in parentheses, enumeration
// cases by their stored name where they have one, records by their JSON.
template <class T>
std::string storedValueText(const T& value);

namespace fieldtext {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

}  // namespace fieldtext

template <class T>
std::string storedValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        return shortestText(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "\"" + value + "\"";
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { storedName(value); })
            return std::string(storedName(value));
        else
            return std::to_string(static_cast<std::int64_t>(value));
    } else if constexpr (fieldtext::IsOptional<T>::value) {
        return value ? storedValueText(*value) : std::string("nil");
    } else if constexpr (fieldtext::IsPair<T>::value) {
        return "(" + storedValueText(value.first) + ", " + storedValueText(value.second) + ")";
    } else if constexpr (fieldtext::IsVector<T>::value) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + storedValueText(value[i]);
        return text + "]";
    } else {
        static_assert(requires { value.toJson().dump(); }, "no plain text for this field's type");
        return value.toJson().dump();
    }
}

// Each stored field's name and value text, in the record's list order.
template <class R>
std::vector<std::pair<std::string, std::string>> storedFieldTexts(const R& record) {
    std::vector<std::pair<std::string, std::string>> texts;
    forEachStoredField(record, [&](const char* name, const auto& value) {
        texts.emplace_back(name ? name : "", storedValueText(value));
    });
    return texts;
}

// The names, in list order, of the fields whose value text is the same in
// both values; unnamed fields and the exempt names are passed over. The two
// lists are walked in step as far as the shorter reaches.
template <class R>
std::vector<std::string> untouchedFieldNames(const R& value, const R& defaults, const std::set<std::string>& exempt) {
    const auto fields = storedFieldTexts(value);
    const auto baseline = storedFieldTexts(defaults);
    std::vector<std::string> untouched;
    for (std::size_t i = 0; i < fields.size() && i < baseline.size(); ++i) {
        const auto& [name, text] = fields[i];
        if (name.empty() || exempt.count(name)) continue;
        if (text == baseline[i].second) untouched.push_back(name);
    }
    return untouched;
}

}  // namespace morvo
