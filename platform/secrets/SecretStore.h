#pragma once
// Secrets kept per (service, account) outside every file the program writes:
// the desktop's keyring in the program, memory in tests. Calls may block
// while the keyring asks to be unlocked, so callers on the UI thread run
// them on a worker. A store that cannot reach its keyring finds nothing and
// keeps nothing; it never falls back to a file.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace morvo {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual std::optional<std::string> lookup(const std::string& service, const std::string& account) = 0;
    virtual void clear(const std::string& service, const std::string& account) = 0;
    virtual void store(const std::string& service, const std::string& account, const std::string& secret) = 0;
};

// Held in memory for the life of the store.
class MemorySecretStore : public SecretStore {
public:
    std::optional<std::string> lookup(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        auto found = items_.find({service, account});
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }
    void clear(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        items_.erase({service, account});
    }
    void store(const std::string& service, const std::string& account, const std::string& secret) override {
        std::lock_guard lock(mutex_);
        items_[{service, account}] = secret;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

}  // namespace morvo
