#include "ui/app/QuitGuard.h"

#include <algorithm>

namespace morvo {

QuitGuard& QuitGuard::shared() {
    static QuitGuard guard;
    return guard;
}

void QuitGuard::install(std::string owner, std::function<bool()> shouldQuit) {
    owner_ = std::move(owner);
    shouldQuit_ = std::move(shouldQuit);
}

void QuitGuard::release(const std::string& owner) {
    if (owner_ != owner) return;
    owner_.reset();
    shouldQuit_ = nullptr;
}

bool QuitGuard::shouldTerminate() {
    if (!shouldQuit_) return true;
    // A copy: the closure may install or release while it runs.
    auto ask = shouldQuit_;
    return ask();
}

ExternalOpens& ExternalOpens::shared() {
    static ExternalOpens opens;
    return opens;
}

void ExternalOpens::registerHandler(std::string id, std::function<bool()> isOnScreen,
                                    std::function<void(const std::filesystem::path&)> deliver) {
    unregister(id);
    handlers_.push_back({std::move(id), std::move(isOnScreen), std::move(deliver)});
    flush();
}

void ExternalOpens::unregister(const std::string& id) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.id == id; });
}

void ExternalOpens::enqueue(const std::vector<std::filesystem::path>& files) {
    pending_.insert(pending_.end(), files.begin(), files.end());
}

void ExternalOpens::flush() {
    if (pending_.empty() || handlers_.empty()) return;
    auto target = std::find_if(handlers_.rbegin(), handlers_.rend(),
                               [](const Handler& h) { return h.isOnScreen && h.isOnScreen(); });
    if (target == handlers_.rend()) return;
    auto deliver = target->deliver;
    auto files = std::move(pending_);
    pending_.clear();
    for (const auto& file : files)
        if (deliver) deliver(file);
}

}  // namespace morvo
