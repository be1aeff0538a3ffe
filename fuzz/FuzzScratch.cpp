#include "fuzz/FuzzScratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace morvo::fuzz {

namespace {

fs::path& folder() {
    static fs::path path;
    return path;
}

void removeScratch() {
    std::error_code ignored;
    if (!folder().empty()) fs::remove_all(folder(), ignored);
}

}  // namespace

const fs::path& scratch(std::string_view target) {
    if (!folder().empty()) return folder();
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / ("morvo-fuzz-" + std::string(target) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) fault("cannot make a scratch folder in " + base.string());
    folder() = pattern;
    std::atexit(removeScratch);
    for (const char* name : {"config", "data", "cache", "home"}) fs::create_directories(folder() / name);
    ::setenv("HOME", (folder() / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder() / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder() / "cache").c_str(), 1);
    return folder();
}

void put(const fs::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fault("cannot write " + file.string());
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put <= 0) fault("cannot write " + file.string());
        bytes.remove_prefix(std::size_t(put));
    }
    ::close(fd);
}

void fault(std::string_view what) {
    std::fprintf(stderr, "fuzz fault: %.*s\n", int(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace morvo::fuzz
