#pragma once
// View state: values a component keeps between updates, stored in its window
// under the component's identity. A change marks the window for update.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/Environment.h"
#include "platform/observe/Observable.h"

namespace morvo::ui {

class Window;

template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
    explicit operator bool() const { return bool(get); }
    static Binding constant(T v) {
        return {[v] { return v; }, [](const T&) {}};
    }
};

struct StateSlot {
    std::any value;
    unsigned generation = 0;
};

void markNeedsUpdate(Window* window);

template <class T>
class State {
public:
    State(std::shared_ptr<StateSlot> slot, Window* window) : slot_(std::move(slot)), window_(window) {}
    const T& get() const { return *std::any_cast<T>(&slot_->value); }
    void set(T value) const {
        slot_->value = std::move(value);
        markNeedsUpdate(window_);
    }
    Binding<T> binding() const {
        auto self = *this;
        return {[self] { return self.get(); }, [self](const T& v) { self.set(v); }};
    }

private:
    std::shared_ptr<StateSlot> slot_;
    Window* window_;
};

class BuildContext {
public:
    BuildContext(const Environment& env, std::string identity, Window* window)
        : env_(env), identity_(std::move(identity)), window_(window) {}
    const Environment& env() const { return env_; }
    const std::string& identity() const { return identity_; }
    Window* window() const { return window_; }

    // The component's state named `name`, made with `initial` on first use.
    template <class T>
    State<T> state(const std::string& name, T initial) {
        return State<T>(slot(name, [&] { return std::any(std::move(initial)); }), window_);
    }

    // Updates the window whenever `signal` fires, for as long as this
    // component is shown.
    void observe(ChangeSignal& signal);
    // The same for any observed property (anything whose observe(callback)
    // answers a Subscription).
    template <class Property>
    void observeProperty(Property& property) {
        observeWith(&property, [&property](std::function<void()> tell) { return property.observe(std::move(tell)); });
    }
    void observeWith(const void* key, const std::function<Subscription(std::function<void()>)>& subscribe);

private:
    std::shared_ptr<StateSlot> slot(const std::string& name, const std::function<std::any()>& make);
    const Environment& env_;
    std::string identity_;
    Window* window_;
};

}  // namespace morvo::ui
