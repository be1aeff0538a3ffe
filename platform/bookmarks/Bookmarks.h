#pragma once
// Lasting links to files the user chose. Here a link is the file's absolute,
// normalised path as UTF-8 bytes: it never goes stale, and access needs no
// grant beyond the file being readable. Bytes made by another system do not
// resolve, so callers fall back to the paths they keep beside them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvo::bookmarks {

// None when nothing exists at the path.
std::optional<std::string> make(const std::filesystem::path& path);

// The path the bytes name, when they are such a path and something exists
// there; none otherwise.
std::optional<std::filesystem::path> resolve(std::string_view bytes);

// Whether the path can be read; pair each true answer with stopAccess.
bool startAccess(const std::filesystem::path& path);
void stopAccess(const std::filesystem::path& path);

}  // namespace morvo::bookmarks
