#pragma once
// The process-wide pieces between the desktop and the application's window:
// the quit guard, through which the key window decides whether the
// application may quit, and the queue of files opened from outside, which
// waits until a window on screen takes them. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

class QuitGuard {
public:
    static QuitGuard& shared();

    // The last window to install itself wins.
    void install(std::string owner, std::function<bool()> shouldQuit);
    // Clears the closure only when `owner` installed it, so a window that has
    // since taken over keeps its own.
    void release(const std::string& owner);

    const std::optional<std::string>& owner() const { return owner_; }
    bool hasClosure() const { return bool(shouldQuit_); }
    // The answer to a quit request: the closure's, else quit now.
    bool shouldTerminate();

private:
    std::function<bool()> shouldQuit_;
    std::optional<std::string> owner_;
};

class ExternalOpens {
public:
    static ExternalOpens& shared();

    // Replaces every handler with this id, appends the new one, then flushes.
    void registerHandler(std::string id, std::function<bool()> isOnScreen,
                         std::function<void(const std::filesystem::path&)> deliver);
    void unregister(const std::string& id);
    // Appends files in arrival order; they wait for flush.
    void enqueue(const std::vector<std::filesystem::path>& files);
    // Hands the whole queue to the most recently registered handler on
    // screen, taking it before the first delivery so a delivery that queues
    // more cannot loop; with none on screen the queue waits.
    void flush();

    const std::vector<std::filesystem::path>& pending() const { return pending_; }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    struct Handler {
        std::string id;
        std::function<bool()> isOnScreen;
        std::function<void(const std::filesystem::path&)> deliver;
    };
    std::vector<std::filesystem::path> pending_;
    std::vector<Handler> handlers_;
};

}  // namespace morvo
