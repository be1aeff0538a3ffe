#pragma once
// A stop of the printer kept with the part: a pause (to drop something into
// a sealed cavity) or a filament colour change.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace morvo {

struct LayerChange {
    enum class Kind { pause, colour };

    int id = 0;
    Kind kind = Kind::pause;
    // The feature whose top a pause follows.
    std::optional<int> featureId;
    // Millimetres above the part's lowest point (colour changes).
    std::optional<double> height;
    // "#" and six hexadecimal digits, upper case.
    std::optional<std::string> colour;
    std::string note;

    bool operator==(const LayerChange&) const = default;

    // Keys "id", "kind", "featureId", "height", "colour", "note"; the three
    // optional ones only when present.
    Json toJson() const;
    // Throws JsonError naming `path` when a required key is missing or a value
    // is of the wrong kind.
    static LayerChange fromJson(const Json& json, const std::string& path);
};

std::string_view rawValue(LayerChange::Kind kind);

}  // namespace morvo
