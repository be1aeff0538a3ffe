#include "platform/files/KeepAside.h"

#include <ctime>
#include <string>

#include "platform/files/Files.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace fs = std::filesystem;

namespace {

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    return cformat("%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min, parts.tm_sec);
}

}  // namespace

bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::optional<fs::path> keepUnreadableFileAside(const fs::path& file) {
    if (!somethingAt(file)) return fs::path();
    const std::string base = file.filename().string() + ".unreadable-" + utcStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path aside = file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (somethingAt(aside)) continue;
        try {
            moveWithoutReplacing(file, aside);
        } catch (const FileError&) {
            if (somethingAt(aside)) continue;  // taken meanwhile
            return std::nullopt;
        }
        return aside;
    }
    return std::nullopt;
}

bool writeSettingsFile(const fs::path& file, std::string_view text, bool& unreadableFileInPlace) {
    if (unreadableFileInPlace) {
        if (!keepUnreadableFileAside(file)) return false;
        unreadableFileInPlace = false;
    }
    try {
        writeFileAtomically(file, text);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace morvo
