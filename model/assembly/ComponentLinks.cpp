#include "model/assembly/ComponentLinks.h"

#include <system_error>
#include <vector>

namespace morvo {

namespace fs = std::filesystem;

fs::path resolvedFilePath(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error) resolved = absolute.lexically_normal();
    // A trailing separator would add an empty component.
    if (resolved.has_relative_path() && resolved.filename().empty()) resolved = resolved.parent_path();
    return resolved;
}

std::optional<std::string> relativeFilePath(const fs::path& file, const fs::path& folder) {
    const fs::path resolvedFile = resolvedFilePath(file);
    const fs::path resolvedFolder = resolvedFilePath(folder);
    const std::vector<fs::path> fileParts(resolvedFile.begin(), resolvedFile.end());
    const std::vector<fs::path> folderParts(resolvedFolder.begin(), resolvedFolder.end());
    std::size_t shared = 0;
    while (shared < fileParts.size() && shared < folderParts.size() &&
           fileParts[shared].native() == folderParts[shared].native())
        ++shared;
    if (shared == 0) return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t i = shared; i < folderParts.size(); ++i) parts.emplace_back("..");
    for (std::size_t i = shared; i < fileParts.size(); ++i) parts.push_back(fileParts[i].string());
    if (parts.empty()) return std::nullopt;
    std::string joined;
    for (const auto& part : parts) {
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return joined;
}

}  // namespace morvo
