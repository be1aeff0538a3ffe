#include "platform/paths/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace morvo {
namespace fs = std::filesystem;

namespace {

std::mutex overrideMutex;
fs::path supportOverride;

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    throw PathError("The home folder of this user cannot be found.");
}

// The XDG rules ignore a relative value.
fs::path xdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    return homeFolder() / fallback;
}

}  // namespace

fs::path configFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }
fs::path dataFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
fs::path cacheFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

void setApplicationSupportOverride(const fs::path& folder) {
    std::lock_guard lock(overrideMutex);
    supportOverride = folder;
}

namespace {

fs::path supportFolderPath() {
    fs::path folder;
    {
        std::lock_guard lock(overrideMutex);
        folder = supportOverride;
    }
    if (folder.empty()) folder = dataFolder() / "Morvo";
    return folder;
}

}  // namespace

fs::path applicationSupportFolder() {
    const fs::path folder = supportFolderPath();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder))
        throw PathError("The folder “" + folder.string() + "” cannot be created: " + error.message() + ".");
    return folder;
}

fs::path appSupportSubfolder(const std::string& name) {
    fs::path folder = supportFolderPath() / name;
    // The throwing form: its error reaches the caller as the system gave it.
    fs::create_directories(folder);
    if (!fs::is_directory(folder))
        throw fs::filesystem_error("cannot create directory", folder,
                                   std::make_error_code(std::errc::not_a_directory));
    return folder;
}

fs::path temporaryFolder() {
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) return tmpdir;
    return privateFolderIn("/tmp");
}

std::string temporaryFolderText() {
    std::string text = temporaryFolder().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text != "/") text += '/';
    return text;
}

fs::path privateFolderIn(const fs::path& parent) {
    fs::path folder = parent / ("morvo-" + std::to_string(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw PathError("The temporary folder “" + folder.string() + "” cannot be created: " + std::strerror(errno) +
                        ".");
    // lstat, so a planted link is judged as itself and not by what it points to.
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        throw PathError("The temporary folder “" + folder.string() + "” cannot be read: " + std::strerror(errno) + ".");
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw PathError("The temporary folder “" + folder.string() +
                        "” belongs to another user or others may write to it; remove it or set TMPDIR.");
    return folder;
}

fs::path ownedFolderIn(const fs::path& parent, const std::string& name) {
    fs::path folder = parent / name;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw PathError("The folder “" + folder.string() + "” cannot be created: " + std::strerror(errno) + ".");
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        throw PathError("The folder “" + folder.string() + "” cannot be read: " + std::strerror(errno) + ".");
    if (S_ISLNK(info.st_mode))
        throw PathError("The folder “" + folder.string() + "” is a link; remove it and try again.");
    if (!S_ISDIR(info.st_mode))
        throw PathError("“" + folder.string() + "” is not a folder; remove it and try again.");
    if (info.st_uid != getuid())
        throw PathError("The folder “" + folder.string() + "” belongs to another user; remove it and try again.");
    return folder;
}

}  // namespace morvo
