#pragma once
// Setting files that cannot be read are not written over: before the first
// save they are moved aside, so whatever they still hold can be recovered.
#include <filesystem>
#include <optional>

namespace morvo {

// True when anything, even a dangling link, stands at `path`.
bool somethingAt(const std::filesystem::path& path);

// Moves `file` beside itself as "<name>.unreadable-<UTC time>" (with "-2",
// "-3", … when taken), never replacing anything. Gives where it went, an
// empty path when nothing stood at `file`, or nothing when it could not be
// moved (then the caller must not write over it).
std::optional<std::filesystem::path> keepUnreadableFileAside(const std::filesystem::path& file);

}  // namespace morvo
