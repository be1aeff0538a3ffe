#pragma once
// The one JSON dialect of our files: nlohmann-json objects (keys sorted),
// two-space pretty printing, and no NaN or infinity, which would come out as
// null and make the file unreadable.
#include <cstdint>
#include <limits>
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

// The same without any white space, for digests and small side files.
std::string writeCompactJson(const Json& value);

// Parses text; throws JsonError with the parser's sentence on bad input.
Json readJson(const std::string& text);

// Strict reads for decoding records. `path` names the place in the file
// ("/features/3/op") in the JsonError each throws when the value is not of
// the expected type.

// The member under key, or nullptr when it is absent or null: both mean
// that nothing is stored there.
const Json* jsonMember(const Json& object, const std::string& key);
// The member under key; throws when it is absent or null.
const Json& requiredJsonMember(const Json& object, const std::string& key, const std::string& path);

// A whole number between low and high; a number written with a fraction
// part of zero ("3.0") counts as whole.
std::int64_t readJsonInteger(const Json& value, const std::string& path,
                             std::int64_t low = std::numeric_limits<std::int64_t>::min(),
                             std::int64_t high = std::numeric_limits<std::int64_t>::max());
double readJsonNumber(const Json& value, const std::string& path);
bool readJsonBool(const Json& value, const std::string& path);
std::string readJsonText(const Json& value, const std::string& path);
void requireJsonObject(const Json& value, const std::string& path);
void requireJsonArray(const Json& value, const std::string& path);

}  // namespace morvo
