#pragma once
// Steps the naming proofs share: face counts that read a missing shape as a
// number that fails its check, diagnostic lines, and the texts they print.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"

namespace morvo::namingsteps {

// The face count of the document's shape, −1 without one.
inline std::int64_t faceCount(const Document& document) {
    return document.shape() ? document.shape()->faceCount() : -1;
}

// One diagnostic line on standard output, beside the check lines.
inline void printDiagnostic(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

inline const char* word(bool value) { return value ? "true" : "false"; }

// The error sentence, or "none".
inline std::string errorWord(const Document& document) { return document.messages.errorMessage.get().value_or("none"); }

// ["a", "b"]: each name in straight double quotes, separated by a comma and a blank.
inline std::string bracketedList(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", \"" : "\"") + names[i] + "\"";
    return text + "]";
}

inline bool beginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first feature (from the oldest) that matches.
template <class Match>
std::optional<Feature> firstFeature(const Document& document, Match match) {
    for (const Feature& feature : document.part().features.get())
        if (match(feature)) return feature;
    return std::nullopt;
}

// The last feature (searching from the newest) that matches.
template <class Match>
std::optional<Feature> lastFeature(const Document& document, Match match) {
    const auto& features = document.part().features.get();
    for (auto it = features.rbegin(); it != features.rend(); ++it)
        if (match(*it)) return *it;
    return std::nullopt;
}

// The end cap name of a feature: "F" + its id + "|end".
inline std::string endCapName(int featureId) { return "F" + std::to_string(featureId) + "|end"; }

}  // namespace morvo::namingsteps
