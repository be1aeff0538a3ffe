#include "ui/app/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace morvo {

namespace {

// Far beyond any real launch; a sender that goes on is cut off.
constexpr std::size_t kMaxMessage = 256 * 1024;
constexpr std::size_t kMaxFiles = 256;
// The first line of a launch's message; a connection without it (another
// instance only checking that this one answers) is no launch.
constexpr std::string_view kHeader = "open\n";

bool address(const std::filesystem::path& socket, sockaddr_un& out) {
    std::memset(&out, 0, sizeof out);
    out.sun_family = AF_UNIX;
    const std::string text = socket.string();
    if (text.empty() || text.size() >= sizeof out.sun_path) return false;
    std::memcpy(out.sun_path, text.c_str(), text.size() + 1);
    return true;
}

int connectTo(const std::filesystem::path& socket, int* error) {
    sockaddr_un addr;
    if (!address(socket, addr)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::filesystem::path> SingleInstance::defaultSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    return std::filesystem::path(runtime) / "morvo.sock";
}

bool SingleInstance::forward(const std::filesystem::path& socket, const std::vector<std::filesystem::path>& files) {
    const int fd = connectTo(socket, nullptr);
    if (fd < 0) return false;
    std::string message(kHeader);
    for (const auto& file : files) {
        std::error_code error;
        const std::string path = std::filesystem::absolute(file, error).string();
        // A line break inside a name would split it in two.
        if (error || path.find('\n') != std::string::npos) continue;
        message += path + "\n";
    }
    const char* at = message.data();
    std::size_t left = message.size();
    while (left > 0) {
        const ssize_t n = ::send(fd, at, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

std::unique_ptr<SingleInstance> SingleInstance::listen(const std::filesystem::path& socket) {
    sockaddr_un addr;
    if (!address(socket, addr)) return nullptr;
    // A socket nobody answers is left over from an instance that ended
    // without tidying up; anything else at that path is not ours to remove.
    int connectError = 0;
    if (const int probe = connectTo(socket, &connectError); probe >= 0) {
        ::close(probe);
        return nullptr;
    }
    std::error_code error;
    if (connectError == ECONNREFUSED && std::filesystem::is_socket(socket, error))
        std::filesystem::remove(socket, error);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(fd, socket));
}

SingleInstance::~SingleInstance() {
    ::close(fd_);
    std::error_code error;
    std::filesystem::remove(socket_, error);
}

std::vector<std::vector<std::filesystem::path>> SingleInstance::take() {
    std::vector<std::vector<std::filesystem::path>> launches;
    for (;;) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        std::string message;
        char buffer[4096];
        for (;;) {
            // The sender writes everything and closes; a silent one is given up on.
            pollfd ready{client, POLLIN, 0};
            if (::poll(&ready, 1, 500) <= 0) break;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            message.append(buffer, static_cast<std::size_t>(n));
            if (message.size() > kMaxMessage) break;
        }
        ::close(client);
        if (!message.starts_with(kHeader)) continue;
        std::vector<std::filesystem::path> files;
        std::size_t start = kHeader.size();
        for (std::size_t end; (end = message.find('\n', start)) != std::string::npos && files.size() < kMaxFiles;
             start = end + 1) {
            const std::filesystem::path file = message.substr(start, end - start);
            std::error_code error;
            const auto status = std::filesystem::status(file, error);
            if (file.is_absolute() && !error &&
                (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)))
                files.push_back(file);
        }
        launches.push_back(std::move(files));
    }
    return launches;
}

}  // namespace morvo
