#pragma once
// Observable properties for long-lived models and controllers. Each property
// tells its own observers when it changes; observers run on the main thread
// right after the change.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace morvo {

// Ends an observation when destroyed (or reset), so a view that goes away
// is never called again.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    explicit operator bool() const { return static_cast<bool>(end_); }

private:
    std::function<void()> end_;
};

// The observer list behind one property. Observers may subscribe, end their
// subscription or change the property while a change is being told.
class ChangeSignal {
public:
    ChangeSignal() = default;
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    Subscription observe(std::function<void()> observer);
    void notify() const;

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<std::function<void()>> call;
    };
    struct Observers {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
    };
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

template <std::equality_comparable T>
class Observable {
public:
    Observable() = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    // Silent when the value is unchanged, so a redraw is not asked for nothing.
    void set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        signal_.notify();
    }

    // An edit in place always tells the observers: comparing a large model
    // before and after would cost more than a needless redraw.
    template <class Edit>
    void edit(Edit&& change) {
        std::forward<Edit>(change)(value_);
        signal_.notify();
    }

    Subscription observe(std::function<void()> observer) { return signal_.observe(std::move(observer)); }

private:
    T value_{};
    ChangeSignal signal_;
};

// The hook by which a change marks a window for redraw later: changes only
// set the mark (telling the host once, so it can schedule a frame); the host
// takes the mark when it draws.
class RedrawMark {
public:
    explicit RedrawMark(std::function<void()> onMarked = nullptr) : onMarked_(std::move(onMarked)) {}

    void mark() {
        if (marked_) return;
        marked_ = true;
        if (onMarked_) onMarked_();
    }
    bool take() { return std::exchange(marked_, false); }
    bool marked() const { return marked_; }

    // Marks this window whenever the property changes.
    template <class T>
    Subscription follow(Observable<T>& property) {
        return property.observe([this] { mark(); });
    }

private:
    std::function<void()> onMarked_;
    bool marked_ = false;
};

}  // namespace morvo
