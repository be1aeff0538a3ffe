#include "platform/ui/anim/Scheduler.h"

#include <chrono>
#include <cmath>

#include "platform/ui/core/Clock.h"

namespace morvo::ui {

void bindMainQueueClock(std::shared_ptr<Clock> clock) {
    if (!clock) {
        mainQueue().setClock([] { return std::chrono::steady_clock::now(); });
        return;
    }
    mainQueue().setClock([clock] {
        auto since = std::chrono::duration<double>(clock->now());
        return SteadyTime(std::chrono::duration_cast<SteadyTime::duration>(since));
    });
}

DelayedTask runAfter(double seconds, std::function<void()> work) {
    double ms = std::isfinite(seconds) ? std::max(0.0, seconds) * 1000 : 0;
    return mainQueue().postAfter(std::chrono::milliseconds(std::llround(ms)), std::move(work));
}

struct RepeatingTimer::Shared {
    double interval = 0;
    std::function<void()> tick;
    DelayedTask pending;
    bool cancelled = false;
};

namespace {
void schedule(const std::shared_ptr<RepeatingTimer::Shared>& s);
}

RepeatingTimer::RepeatingTimer(double interval, std::function<void()> tick) : shared_(std::make_shared<Shared>()) {
    // A timer that never waits would starve the queue.
    shared_->interval = std::max(0.001, interval);
    shared_->tick = std::move(tick);
    std::weak_ptr<Shared> weak = shared_;
    shared_->pending = runAfter(shared_->interval, [weak] {
        if (auto s = weak.lock()) {
            if (s->cancelled) return;
            s->tick();
            schedule(s);
        }
    });
}

namespace {
void schedule(const std::shared_ptr<RepeatingTimer::Shared>& s) {
    if (s->cancelled) return;
    std::weak_ptr<RepeatingTimer::Shared> weak = s;
    s->pending = runAfter(s->interval, [weak] {
        if (auto t = weak.lock()) {
            if (t->cancelled) return;
            t->tick();
            schedule(t);
        }
    });
}
}  // namespace

RepeatingTimer::~RepeatingTimer() { cancel(); }

void RepeatingTimer::cancel() {
    shared_->cancelled = true;
    shared_->pending.cancel();
}

void TaskContext::cancel() {
    cancelled_ = true;
    pending_.cancel();
}

void TaskContext::sleep(double seconds, Step then) {
    if (cancelled_) return;
    auto self = shared_from_this();
    pending_ = runAfter(seconds, [self, then = std::move(then)] {
        if (!self->cancelled_) then(*self);
    });
}

std::shared_ptr<TaskContext> startTask(TaskContext::Step body) {
    auto task = std::make_shared<TaskContext>();
    mainQueue().post([task, body = std::move(body)] {
        if (!task->isCancelled()) body(*task);
    });
    return task;
}

}  // namespace morvo::ui
