#include "platform/host/Host.h"

#include <unistd.h>

#include <climits>
#include <fstream>

#ifndef MORVO_APP_VERSION
#define MORVO_APP_VERSION ""
#endif

namespace morvo {
namespace {

// machine-info is a shell-style assignment list; the value may be quoted.
std::optional<std::string> prettyHostName() {
    std::ifstream in("/etc/machine-info");
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "PRETTY_HOSTNAME=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            const char quote = value.front();
            std::string inner;
            for (std::size_t i = 1; i + 1 < value.size(); ++i) {
                if (quote == '"' && value[i] == '\\' && i + 2 < value.size()) ++i;
                inner += value[i];
            }
            value = inner;
        }
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> computerName() {
    if (auto pretty = prettyHostName()) return pretty;
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') return std::string(name);
    return std::nullopt;
}

std::string applicationVersion() {
    const std::string version = MORVO_APP_VERSION;
    return version.empty() ? "dev" : version;
}

}  // namespace morvo
