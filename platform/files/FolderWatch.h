#pragma once
// Hears of entries written, moved in, created or deleted directly inside one
// folder (not in its sub-folders), whoever did it: this process, another copy
// of the program, or a sync service.
#include <filesystem>
#include <functional>
#include <memory>

namespace morvo {

class FolderWatch {
public:
    // `changed` runs on the watch's own thread with the entry's path, or the
    // folder's own path for a change to the folder itself. A folder that
    // cannot be watched gives a watch that reports nothing.
    FolderWatch(std::filesystem::path folder, std::function<void(const std::filesystem::path&)> changed);
    // Stops the thread; no call to `changed` runs after this returns, unless
    // the watch is dropped from inside `changed` itself, when the thread ends
    // after that call.
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool watching() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace morvo
