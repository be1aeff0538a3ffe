#pragma once
// The one JSON dialect of our files: nlohmann-json objects (keys sorted),
// two-space pretty printing, and no NaN or infinity, which would come out as
// null and make the file unreadable.
#include <nlohmann/json.hpp>
#include <string>

namespace morvo {

using Json = nlohmann::json;

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pretty text with sorted keys; throws JsonError naming the first key path
// that holds a non-finite number.
std::string writeJson(const Json& value);

// Parses text; throws JsonError with the parser's sentence on bad input.
Json readJson(const std::string& text);

}  // namespace morvo
