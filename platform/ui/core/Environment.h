#pragma once
// Values that flow down the view tree: a writer sets a value for its
// subtree, the nearest writer wins, and a key's default applies elsewhere.
// Keys are objects; their address is their identity.

#include <any>
#include <map>

namespace morvo::ui {

template <class T>
struct EnvironmentKey {
    T defaultValue;
};

class Environment {
public:
    template <class T>
    const T& get(const EnvironmentKey<T>& key) const {
        auto it = values_.find(&key);
        return it == values_.end() ? key.defaultValue : *std::any_cast<T>(&it->second);
    }
    template <class T>
    void set(const EnvironmentKey<T>& key, T value) {
        values_[&key] = std::move(value);
    }
    // Whether a writer above set the key (else its default applies).
    template <class T>
    bool contains(const EnvironmentKey<T>& key) const {
        return values_.count(&key) > 0;
    }
    // Takes a written value away again, so the key's default applies below.
    template <class T>
    void remove(const EnvironmentKey<T>& key) {
        values_.erase(&key);
    }

private:
    std::map<const void*, std::any> values_;
};

}  // namespace morvo::ui
