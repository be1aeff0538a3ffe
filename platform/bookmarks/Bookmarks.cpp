#include "platform/bookmarks/Bookmarks.h"

#include <system_error>
#include <unistd.h>

namespace morvo::bookmarks {

namespace fs = std::filesystem;

namespace {

bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error)) && !error;
}

}  // namespace

std::optional<std::string> make(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (error || !somethingAt(absolute)) return std::nullopt;
    return absolute.string();
}

std::optional<fs::path> resolve(std::string_view bytes) {
    // Only a whole absolute path in its normal form counts; anything else
    // was made elsewhere or is not a path at all.
    if (bytes.empty() || bytes.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path path{std::string(bytes)};
    if (!path.is_absolute() || path.lexically_normal() != path) return std::nullopt;
    if (!somethingAt(path)) return std::nullopt;
    return path;
}

bool startAccess(const fs::path& path) { return ::access(path.c_str(), R_OK) == 0; }

void stopAccess(const fs::path&) {}

}  // namespace morvo::bookmarks
