#include "platform/files/FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>

namespace fs = std::filesystem;

namespace morvo {

struct FolderWatch::State {
    fs::path folder;
    std::function<void(const fs::path&)> changed;
    int inotify = -1;
    int stop = -1;
    bool watching = false;
    std::thread thread;

    ~State() {
        if (inotify >= 0) ::close(inotify);
        if (stop >= 0) ::close(stop);
    }

    void run() {
        alignas(inotify_event) char buffer[8192];
        pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) {
                if (fds[0].revents) return;  // the descriptor broke
                continue;
            }
            const ssize_t got = ::read(inotify, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                return;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_IGNORED) continue;
                if (event->len > 0 && event->name[0] != '\0')
                    changed(folder / event->name);
                else
                    changed(folder);
            }
        }
    }
};

FolderWatch::FolderWatch(fs::path folder, std::function<void(const fs::path&)> changed)
    : state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
    state_->changed = std::move(changed);
    state_->inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    state_->stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (state_->inotify < 0 || state_->stop < 0) return;
    const std::uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ONLYDIR;
    if (::inotify_add_watch(state_->inotify, state_->folder.c_str(), mask) < 0) return;
    state_->watching = true;
    // The thread shares the state, so a watch dropped from inside its own
    // callback can let the thread finish on its own.
    state_->thread = std::thread([state = state_] { state->run(); });
}

FolderWatch::~FolderWatch() {
    if (!state_->thread.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(state_->stop, &one, sizeof one);
    if (state_->thread.get_id() == std::this_thread::get_id())
        state_->thread.detach();
    else
        state_->thread.join();
}

bool FolderWatch::watching() const { return state_->watching; }

}  // namespace morvo
