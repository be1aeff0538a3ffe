#pragma once
// Finding desktop applications and opening a file in one: installed desktop
// entries (distribution packages, Flatpaks) by id, or an AppImage or program
// in an applications folder. A file is handed over as one argument with its
// absolute path; no shell is ever involved.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

struct AppLocation {
    enum class Kind { desktopEntry, executable };
    Kind kind = Kind::executable;
    std::string desktopId;             // desktopEntry: "com.prusa3d.PrusaSlicer.desktop"
    std::filesystem::path executable;  // executable: the program's path
    bool operator==(const AppLocation&) const = default;
};

class AppLauncher {
public:
    // Told why the file would not open, from any thread.
    using Failed = std::function<void(const std::string& reason)>;

    virtual ~AppLauncher() = default;
    // The installed desktop entry of that id, or none.
    virtual std::optional<AppLocation> desktopEntry(const std::string& id) = 0;
    // The home folder's "Applications", then "/opt".
    virtual std::vector<std::filesystem::path> applicationFolders() = 0;
    // Whether a program that may be run lies there.
    virtual bool isProgram(const std::filesystem::path& path) = 0;
    // Starts the application on the file and returns at once.
    virtual void open(const AppLocation& app, const std::filesystem::path& file, Failed failed) = 0;
};

// The desktop's own: GIO for desktop entries, posix_spawn for programs.
AppLauncher& systemAppLauncher();

// The current user's home folder as the user database records it (not
// $HOME, which the environment may point anywhere); none without an entry.
std::optional<std::filesystem::path> homeFolderOfUser();

}  // namespace morvo
