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

}  // namespace

std::string writeJson(const Json& value) {
    checkFinite(value, "");
    return value.dump(2);
}

Json readJson(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        throw JsonError(error.what());
    }
}

}  // namespace morvo
