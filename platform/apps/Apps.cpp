#include "platform/apps/Apps.h"

#include <cerrno>
#include <cstring>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace morvo {

namespace {

class SystemAppLauncher : public AppLauncher {
public:
    std::optional<AppLocation> desktopEntry(const std::string& id) override {
        GDesktopAppInfo* info = g_desktop_app_info_new(id.c_str());
        if (!info) return std::nullopt;
        g_object_unref(info);
        return AppLocation{AppLocation::Kind::desktopEntry, id, {}};
    }

    std::vector<std::filesystem::path> applicationFolders() override {
        std::vector<std::filesystem::path> folders;
        if (auto home = homeFolderOfUser()) folders.push_back(*home / "Applications");
        folders.push_back("/opt");
        return folders;
    }

    bool isProgram(const std::filesystem::path& path) override {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
    }

    void open(const AppLocation& app, const std::filesystem::path& file, Failed failed) override {
        const std::string absolute = std::filesystem::absolute(file).string();
        if (app.kind == AppLocation::Kind::desktopEntry) {
            GDesktopAppInfo* info = g_desktop_app_info_new(app.desktopId.c_str());
            if (!info) {
                failed("it is no longer installed");
                return;
            }
            GFile* target = g_file_new_for_path(absolute.c_str());
            GList* files = g_list_append(nullptr, target);
            GError* error = nullptr;
            if (!g_app_info_launch(G_APP_INFO(info), files, nullptr, &error)) {
                failed(error ? error->message : "the desktop would not start it");
                if (error) g_error_free(error);
            }
            g_list_free(files);
            g_object_unref(target);
            g_object_unref(info);
            return;
        }
        // The file is one argument of its own, so a name that starts with
        // "-" is never read as an option, and no shell sees it.
        const std::string program = app.executable.string();
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(absolute.c_str()), nullptr};
        pid_t pid = 0;
        const int result = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
        if (result != 0) {
            failed(std::strerror(result));
            return;
        }
        // Reaped when it ends, so no zombie is left behind.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
};

}  // namespace

AppLauncher& systemAppLauncher() {
    static SystemAppLauncher launcher;
    return launcher;
}

std::optional<std::filesystem::path> homeFolderOfUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}  // namespace morvo
