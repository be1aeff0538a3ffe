#include "platform/host/Host.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <fstream>

#ifndef MORVO_APP_VERSION
#define MORVO_APP_VERSION ""
#endif
#ifndef MORVO_APP_BUILD
#define MORVO_APP_BUILD ""
#endif

namespace morvo {
namespace {

// machine-info and os-release are shell-style assignment lists; the value
// may be quoted.
std::optional<std::string> assignedValue(const char* file, std::string_view name) {
    std::ifstream in(file);
    std::string line;
    const std::string key = std::string(name) + "=";
    while (std::getline(in, line)) {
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
    if (auto pretty = assignedValue("/etc/machine-info", "PRETTY_HOSTNAME")) return pretty;
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') return std::string(name);
    return std::nullopt;
}

std::string applicationVersion() {
    const std::string version = MORVO_APP_VERSION;
    return version.empty() ? "dev" : version;
}

std::optional<std::string> applicationBuildNumber() {
    const std::string build = MORVO_APP_BUILD;
    if (build.empty()) return std::nullopt;
    return build;
}

std::string operatingSystemDescription() {
    std::optional<std::string> name = assignedValue("/etc/os-release", "PRETTY_NAME");
    if (!name) name = assignedValue("/usr/lib/os-release", "PRETTY_NAME");
    std::string text = name.value_or("Linux");
    struct utsname system {};
    if (::uname(&system) == 0) text += std::string(", ") + system.sysname + " " + system.release;
    return text;
}

}  // namespace morvo
