#pragma once
// A measured value as a check label carries it after its " — ", so a failed
// line shows what was found: a double in its shortest round-trip form with a
// fractional part ("10.0"), an integer in decimal, "true" or "false", "nil"
// for an absent value, a text in straight double quotes, a pair as
// "(a, b)", and a list or set as "[", its elements joined by ", ", "]".
#include <concepts>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/NumberText.h"

namespace morvo {

inline std::string labelText(double value) { return shortestText(value); }
inline std::string labelText(bool value) { return value ? "true" : "false"; }
template <std::integral Integer>
requires(!std::same_as<Integer, bool>) std::string labelText(Integer value) { return std::to_string(value); }
inline std::string labelText(std::string_view text) { return "\"" + std::string(text) + "\""; }
inline std::string labelText(const std::string& text) { return labelText(std::string_view(text)); }
inline std::string labelText(const char* text) { return labelText(std::string_view(text)); }

template <class T>
std::string labelText(const std::optional<T>& value);
template <class A, class B>
std::string labelText(const std::pair<A, B>& pair);
template <class T>
std::string labelText(const std::vector<T>& list);
template <class T>
std::string labelText(const std::set<T>& set);

template <class T>
std::string labelText(const std::optional<T>& value) {
    return value ? labelText(*value) : std::string("nil");
}

template <class A, class B>
std::string labelText(const std::pair<A, B>& pair) {
    return "(" + labelText(pair.first) + ", " + labelText(pair.second) + ")";
}

template <class Range>
std::string listLabelText(const Range& range) {
    std::string text = "[";
    bool first = true;
    for (const auto& element : range) {
        if (!first) text += ", ";
        text += labelText(element);
        first = false;
    }
    return text + "]";
}

template <class T>
std::string labelText(const std::vector<T>& list) {
    return listLabelText(list);
}

template <class T>
std::string labelText(const std::set<T>& set) {
    return listLabelText(set);
}

}  // namespace morvo
