#pragma once
// Setting files that cannot be read are not written over: before the first
// save they are moved aside, so whatever they still hold can be recovered.
#include <filesystem>
#include <optional>
#include <string_view>

namespace morvo {

// True when anything, even a dangling link, stands at `path`.
bool somethingAt(const std::filesystem::path& path);

// Moves `file` beside itself as "<name>.unreadable-<UTC time>" (with "-2",
// "-3", … when taken), never replacing anything. Gives where it went, an
// empty path when nothing stood at `file`, or nothing when it could not be
// moved (then the caller must not write over it).
std::optional<std::filesystem::path> keepUnreadableFileAside(const std::filesystem::path& file);

// Writes `text` atomically over a settings file. While `unreadableFileInPlace`
// is set the old file is kept aside first (and the flag cleared); when that
// fails nothing is written. A failed write leaves the old file whole and
// gives false, as does a file that could not be kept aside.
bool writeSettingsFile(const std::filesystem::path& file, std::string_view text, bool& unreadableFileInPlace);

}  // namespace morvo
