#include "platform/dispatch/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace morvo;
using namespace std::chrono_literals;

namespace {

// A main queue whose clock only moves when the test says so.
struct ManualClockQueue : ::testing::Test {
    MainQueue queue;
    SteadyTime time{};
    void SetUp() override {
        queue.setClock([this] { return time; });
    }
};

}  // namespace

TEST_F(ManualClockQueue, RunsTasksInOrderIncludingOnesPostedWhileDraining) {
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(3); });
    });
    queue.post([&] { ran.push_back(2); });
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST_F(ManualClockQueue, DelayedTasksWaitForTheClockAndCanBeCancelled) {
    std::vector<std::string> ran;
    queue.postAfter(2000ms, [&] { ran.push_back("late"); });
    queue.postAfter(500ms, [&] { ran.push_back("early"); });
    DelayedTask autosave = queue.postAfter(1000ms, [&] { ran.push_back("cancelled"); });
    queue.postAfter(500ms, [&] { ran.push_back("early, posted second"); });

    queue.drain();
    EXPECT_TRUE(ran.empty());

    time += 999ms;
    autosave.cancel();
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "early, posted second"}));
    EXPECT_TRUE(autosave.cancelled());

    time += 1001ms;
    queue.drain();
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(ran.size(), 3u);
    autosave.cancel();  // long gone: harmless
}

TEST_F(ManualClockQueue, CancellingADueTaskBeforeTheDrainStopsIt) {
    int ran = 0;
    DelayedTask task = queue.postAfter(10ms, [&] { ++ran; });
    // Cancelled by an earlier task of the same drain, after it fell due.
    queue.post([&] { task.cancel(); });
    time += 10ms;
    queue.drain();
    EXPECT_EQ(ran, 0);
}

TEST_F(ManualClockQueue, TellsHowLongUntilTheNextTaskIsDue) {
    EXPECT_FALSE(queue.timeUntilNextDue());
    DelayedTask early = queue.postAfter(30ms, [] {});
    queue.postAfter(80ms, [] {});
    time += 10ms;
    EXPECT_EQ(queue.timeUntilNextDue(), std::chrono::nanoseconds(20ms));
    early.cancel();  // a called-off task does not keep the loop awake
    EXPECT_EQ(queue.timeUntilNextDue(), std::chrono::nanoseconds(70ms));
    queue.post([] {});
    EXPECT_EQ(queue.timeUntilNextDue(), std::chrono::nanoseconds(0));
    time += 100ms;
    queue.drain();
    EXPECT_FALSE(queue.timeUntilNextDue());
}

TEST(SerialQueue, OneQueuePerNameRunningInOrderOffTheMainThread) {
    SerialQueue& replay = SerialQueue::named("com.velkor.morvo.test-replay");
    EXPECT_EQ(&replay, &SerialQueue::named("com.velkor.morvo.test-replay"));
    EXPECT_NE(&replay, &SerialQueue::named("com.velkor.morvo.test-projection"));

    MainQueue main;
    std::vector<int> results;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ranOnMain{false};
    for (int generation = 1; generation <= 20; ++generation) {
        replay.async([&, generation] {
            if (running.fetch_add(1) != 0) overlapped = true;
            if (std::this_thread::get_id() == mainThread) ranOnMain = true;
            std::this_thread::sleep_for(100us);
            running.fetch_sub(1);
            main.post([&, generation] { results.push_back(generation); });
        });
    }
    EXPECT_TRUE(main.runUntil([&] { return results.size() == 20; }, 10s));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(ranOnMain);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(results[i], i + 1);
}

TEST(MainQueue, RunUntilGivesUpAfterItsTimeout) {
    MainQueue main;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(main.runUntil([] { return false; }, 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_EQ(&mainQueue(), &mainQueue());
}
