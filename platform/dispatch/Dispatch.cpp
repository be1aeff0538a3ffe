#include "platform/dispatch/Dispatch.h"

#include <pthread.h>

#include <algorithm>

namespace morvo {

void DelayedTask::cancel() {
    if (cancelled_) cancelled_->store(true);
}

bool DelayedTask::cancelled() const { return cancelled_ && cancelled_->load(); }

MainQueue::MainQueue() : clock_([] { return std::chrono::steady_clock::now(); }) {}

MainQueue::~MainQueue() = default;

void MainQueue::post(Task task) {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(task));
        handler = wakeLocked();
    }
    if (handler) handler();
}

DelayedTask MainQueue::postAfter(std::chrono::milliseconds delay, Task task) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        delayed_.emplace(std::make_pair(clock_() + delay, nextOrder_++), Delayed{std::move(task), flag});
        handler = wakeLocked();
    }
    if (handler) handler();
    return DelayedTask(flag);
}

// Notifies while the lock is held: once the poster lets go of the lock it
// touches no member, so a queue whose last task just ran may be destroyed.
std::function<void()> MainQueue::wakeLocked() {
    posted_.notify_all();
    return wake_;
}

bool MainQueue::takeReady(Task& task) {
    std::lock_guard lock(mutex_);
    // Due delayed tasks join the ready list in the order they fall due, after
    // what was posted before them.
    SteadyTime now = clock_();
    while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
        auto node = delayed_.extract(delayed_.begin());
        if (!node.mapped().cancelled->load()) {
            auto flag = node.mapped().cancelled;
            ready_.push_back([flag, run = std::move(node.mapped().task)] {
                if (!flag->load()) run();
            });
        }
    }
    if (ready_.empty()) return false;
    task = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

std::optional<std::chrono::nanoseconds> MainQueue::timeUntilNextDue() const {
    std::lock_guard lock(mutex_);
    if (!ready_.empty()) return std::chrono::nanoseconds(0);
    for (const auto& [key, delayed] : delayed_) {
        if (delayed.cancelled->load()) continue;
        return std::max(std::chrono::nanoseconds(0), std::chrono::nanoseconds(key.first - clock_()));
    }
    return std::nullopt;
}

size_t MainQueue::drain() {
    size_t count = 0;
    Task task;
    while (takeReady(task)) {
        task();
        task = nullptr;
        ++count;
    }
    return count;
}

bool MainQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        drain();
        if (done()) return true;
        std::unique_lock lock(mutex_);
        auto wakeAt = giveUp;
        if (!delayed_.empty()) {
            // With a manual clock this is only an estimate; waking early just
            // checks again.
            auto untilDue = delayed_.begin()->first.first - clock_();
            wakeAt = std::min(wakeAt, std::chrono::steady_clock::now() +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(untilDue));
        }
        if (ready_.empty()) posted_.wait_until(lock, wakeAt);
        if (std::chrono::steady_clock::now() >= giveUp && ready_.empty()) {
            lock.unlock();
            drain();
            return done();
        }
    }
}

void MainQueue::setClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

SteadyTime MainQueue::now() const {
    std::lock_guard lock(mutex_);
    return clock_();
}

void MainQueue::setWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

MainQueue& mainQueue() {
    static MainQueue* queue = new MainQueue;
    return *queue;
}

SerialQueue& SerialQueue::named(const std::string& name) {
    // Destroyed at exit, which stops and joins every worker thread.
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<SerialQueue>> registry;
    std::lock_guard lock(registryMutex);
    auto& queue = registry[name];
    if (!queue) queue = std::make_unique<SerialQueue>(name);
    return *queue;
}

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { run(); });
    // Thread names hold 15 bytes: keep the most telling end ("morvo.replay").
    std::string shortName = name_.size() > 15 ? name_.substr(name_.size() - 15) : name_;
    pthread_setname_np(thread_.native_handle(), shortName.c_str());
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    posted_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SerialQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

void SerialQueue::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            posted_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace morvo
