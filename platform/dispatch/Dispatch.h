#pragma once
// The main queue (the UI thread) and named serial worker queues. Everything
// the user interface and the document touch runs on the main queue; slow work
// runs on a worker queue and posts its result back with mainQueue().post().
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace morvo {

using Task = std::function<void()>;
using SteadyTime = std::chrono::steady_clock::time_point;

// A delayed task that may still be called off (the autosave debounce).
// Cancelling after the task ran, or twice, does nothing.
class DelayedTask {
public:
    DelayedTask() = default;
    void cancel();
    bool cancelled() const;

private:
    friend class MainQueue;
    explicit DelayedTask(std::shared_ptr<std::atomic<bool>> flag) : cancelled_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

class MainQueue {
public:
    // The clock delayed tasks are measured against; tests inject a manual one
    // so they need not sleep.
    using Clock = std::function<SteadyTime()>;

    MainQueue();
    ~MainQueue();
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    // Both may be called from any thread.
    void post(Task task);
    DelayedTask postAfter(std::chrono::milliseconds delay, Task task);

    // Runs every task that is ready, including ones they post and delayed
    // tasks that have come due, until none is left. Main thread only.
    // Returns how many ran.
    size_t drain();

    // Drains, then waits for more posts, until done() holds or the wait has
    // lasted `timeout` of real time. For headless runs waiting on a worker.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    void setClock(Clock clock);
    SteadyTime now() const;

    // How long until a task is due by the queue's clock: zero when one is
    // ready now, none when nothing waits. An event loop sleeps this long.
    std::optional<std::chrono::nanoseconds> timeUntilNextDue() const;

    // Called (from any thread) whenever a task is posted, so a windowed host
    // can wake its event loop.
    void setWakeHandler(std::function<void()> wake);

private:
    struct Delayed {
        Task task;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    bool takeReady(Task& task);
    std::function<void()> wakeLocked();

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> ready_;
    std::map<std::pair<SteadyTime, uint64_t>, Delayed> delayed_;  // by due time, then order of posting
    uint64_t nextOrder_ = 0;
    Clock clock_;
    std::function<void()> wake_;
};

// The process's main queue; never destroyed, so workers finishing during exit
// can still post to it.
MainQueue& mainQueue();

// A serial queue on a thread of its own, started on first use of its name.
class SerialQueue {
public:
    // The same name always gives the same queue ("com.velkor.morvo.replay").
    static SerialQueue& named(const std::string& name);

    const std::string& name() const { return name_; }
    void async(Task task);

    explicit SerialQueue(std::string name);
    ~SerialQueue();  // finishes the running task, drops the rest, joins
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace morvo
