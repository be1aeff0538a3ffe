#pragma once
// Where the program keeps its files on this desktop.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace morvo {

struct PathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The XDG base folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME
// when set to an absolute path, else ~/.config, ~/.local/share, ~/.cache).
// Not created here.
std::filesystem::path configFolder();
std::filesystem::path dataFolder();
std::filesystem::path cacheFolder();

// "Morvo" inside the data folder, or the folder headless runs point every
// store at; created with its intermediate folders. Throws PathError when it
// cannot be made.
std::filesystem::path applicationSupportFolder();

// The folder `name` inside the application's folder (the override while one
// is set), made with its intermediate folders when missing. A folder that
// cannot be made throws the file system's own error unchanged
// (std::filesystem::filesystem_error); nothing is retried.
std::filesystem::path appSupportSubfolder(const std::string& name);

// Headless runs call this before touching any store, so the user's own
// libraries are never changed. An empty path ends the override.
void setApplicationSupportOverride(const std::filesystem::path& folder);

// The private temporary folder of this user: $TMPDIR when set, else
// /tmp/morvo-<uid>, made with mode 0700. A folder there that another user
// owns, that others may write to, or that is not a plain folder is refused
// (PathError), since another local user could have planted it to catch the
// fixed file names written inside.
std::filesystem::path temporaryFolder();
// Its path as text ending in one "/", for fixed file names appended directly.
std::string temporaryFolderText();

// The rule above for a folder "morvo-<uid>" inside `parent` (/tmp).
std::filesystem::path privateFolderIn(const std::filesystem::path& parent);

// The folder `name` inside `parent`, made with mode 0700 when missing. One
// that is a link, is not a folder or belongs to another user is refused
// (PathError) and left as it is: something planted there could read or
// redirect what is written inside.
std::filesystem::path ownedFolderIn(const std::filesystem::path& parent, const std::string& name);

}  // namespace morvo
