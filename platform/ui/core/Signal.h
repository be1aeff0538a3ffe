#pragma once
// A change signal a model raises so that the windows showing it update.
// Connections end when their handle is dropped.

#include <functional>
#include <map>
#include <memory>

namespace morvo::ui {

class Connection {
public:
  Connection() = default;
  explicit Connection(std::function<void()> end) : end_(std::move(end)) {}
  Connection(Connection&& o) noexcept : end_(std::move(o.end_)) { o.end_ = nullptr; }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      end_ = std::move(o.end_);
      o.end_ = nullptr;
    }
    return *this;
  }
  ~Connection() { disconnect(); }
  void disconnect() {
    if (end_) end_();
    end_ = nullptr;
  }

private:
  std::function<void()> end_;
};

class Signal {
public:
  [[nodiscard]] Connection connect(std::function<void()> slot) {
    int id = next_++;
    (*slots_)[id] = std::move(slot);
    std::weak_ptr<Slots> weak = slots_;
    return Connection([weak, id] {
      if (auto s = weak.lock()) s->erase(id);
    });
  }
  void emit() {
    auto copy = *slots_;  // a slot may connect or disconnect while we run
    for (auto& [id, slot] : copy) slot();
  }

private:
  using Slots = std::map<int, std::function<void()>>;
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
  int next_ = 0;
};

}  // namespace morvo::ui
