#pragma once
// Time-based work of the interface, all on the main queue (no second queue):
// one-shot delayed work items, repeating timers and tasks that sleep and can
// be cancelled. Delays are measured by the main queue's clock; tests bind it
// to the same virtual clock as the window (bindMainQueueClock), so one
// advance moves both.

#include <functional>
#include <memory>

#include "platform/dispatch/Dispatch.h"

namespace morvo::ui {

class Clock;

// The main queue measures its delays by `clock` from now on; none puts the
// steady system clock back.
void bindMainQueueClock(std::shared_ptr<Clock> clock);

// Runs `work` on the main queue after `seconds` (at once for 0 or less).
// Cancel the answer to call it off; cancelling after it ran does nothing.
DelayedTask runAfter(double seconds, std::function<void()> work);

// Calls `tick` every `interval` seconds until cancelled or destroyed.
class RepeatingTimer {
public:
    RepeatingTimer(double interval, std::function<void()> tick);
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;
    void cancel();
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// A piece of work that runs in steps on the main queue: each step may sleep
// and name the step that follows. Once cancelled, no later step runs; a task
// cancelled while it sleeps never runs its continuation.
class TaskContext : public std::enable_shared_from_this<TaskContext> {
public:
    using Step = std::function<void(TaskContext&)>;
    bool isCancelled() const { return cancelled_; }
    void cancel();
    void sleep(double seconds, Step then);

private:
    bool cancelled_ = false;
    DelayedTask pending_;
};

// Starts `body` on the next turn of the main queue.
std::shared_ptr<TaskContext> startTask(TaskContext::Step body);

}  // namespace morvo::ui
