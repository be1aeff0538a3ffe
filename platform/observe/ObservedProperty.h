#pragma once
// One observed property of the document. Views re-render when a property they
// read changes, and the document re-stores unchanged values often (on every
// rebuild), so an equal assignment is stored silently. A value without
// equality (callbacks, records of kernel results) tells on every assignment.
//
// A property may carry an effect that runs after each assignment, told
// whether the value changed and what it was before: the workspace switch,
// the shape generation and the value-input serial hang on it.
#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/observe/Observable.h"

namespace morvo {

// `compared` is false for a value whose equality is not worth asking, or that
// has none (a list of callbacks): every assignment then tells.
template <class T, bool compared = std::equality_comparable<T>>
class ObservedProperty {
public:
    using AfterSet = std::function<void(const T& previous, bool changed)>;

    ObservedProperty() = default;
    explicit ObservedProperty(T initial, AfterSet afterSet = nullptr)
        : value_(std::move(initial)), afterSet_(std::move(afterSet)) {}
    ObservedProperty(const ObservedProperty&) = delete;
    ObservedProperty& operator=(const ObservedProperty&) = delete;

    // Installs the effect where it needs its owner fully made first.
    void setAfterSet(AfterSet afterSet) { afterSet_ = std::move(afterSet); }

    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    void set(T value) {
        bool changed = true;
        if constexpr (compared) changed = !(value == value_);
        T previous = std::exchange(value_, std::move(value));
        if (changed) tell();
        if (afterSet_) afterSet_(previous, changed);
    }

    // A change in place always tells: comparing a large value before and
    // after would cost more than the redraw.
    template <class Edit>
    void edit(Edit&& change) {
        std::forward<Edit>(change)(value_);
        tell();
    }

    Subscription observe(std::function<void()> observer) { return signal_.observe(std::move(observer)); }

    // How many times observers have been told, for tests and diagnostics.
    std::uint64_t notifications() const { return notifications_; }

private:
    void tell() {
        ++notifications_;
        signal_.notify();
    }

    T value_{};
    AfterSet afterSet_;
    ChangeSignal signal_;
    std::uint64_t notifications_ = 0;
};

}  // namespace morvo
