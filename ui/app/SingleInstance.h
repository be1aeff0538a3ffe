#pragma once
// One running application per user session: a second launch hands its files
// to the running one through a socket in the user's runtime folder and ends.
// The folder is the user's own (mode 0700), so only the user's programs can
// reach the socket; what arrives is only ever queued as files to open.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

class SingleInstance {
public:
    // "$XDG_RUNTIME_DIR/morvo.sock"; none without a runtime folder.
    static std::optional<std::filesystem::path> defaultSocket();

    // Hands `files` (made absolute) to the instance listening at `socket`;
    // false when none listens there.
    static bool forward(const std::filesystem::path& socket, const std::vector<std::filesystem::path>& files);

    // Listens at `socket`, replacing a socket no instance answers any more;
    // none when it cannot.
    static std::unique_ptr<SingleInstance> listen(const std::filesystem::path& socket);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Without waiting: each launch that arrived since the last call, as its
    // files. Only absolute paths of existing files or folders are kept.
    std::vector<std::vector<std::filesystem::path>> take();

private:
    SingleInstance(int fd, std::filesystem::path socket) : fd_(fd), socket_(std::move(socket)) {}
    int fd_;
    std::filesystem::path socket_;
};

}  // namespace morvo
