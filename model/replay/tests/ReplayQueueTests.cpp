#include "model/replay/ReplayQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "model/testing/ReplayTestShapes.h"
#include "platform/dispatch/Dispatch.h"

namespace morvo {

TEST(ReplayQueue, OneNamedQueueForTheProcess) {
    EXPECT_EQ(&replayQueue(), &replayQueue());
    EXPECT_EQ(replayQueue().name(), "com.velkor.morvo.replay");
}

// Three requests queued behind a running item: the two overtaken ones return
// without replaying, only the newest is delivered.
TEST(ReplayQueue, OvertakenRequestsDoNotReplay) {
    auto box = std::make_shared<GenerationBox>();
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    replayQueue().async([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return go; });
    });

    std::vector<std::int64_t> delivered;
    std::vector<std::size_t> stepCounts;
    for (std::int64_t generation = 1; generation <= 3; ++generation) {
        box->setStored(generation);
        ReplayRequest request;
        request.steps = {test::extrudeStep(1, {test::rectangleLoop(0, 0, 4, 4)}, generation)};
        enqueueReplay(box, generation, request, [&](std::int64_t g, ReplayResult result) {
            delivered.push_back(g);
            stepCounts.push_back(result.stepShapes.size());
            EXPECT_NEAR(test::extentZ(result.shape), 3, 1e-6);
        });
    }
    {
        std::lock_guard lock(mutex);
        go = true;
    }
    released.notify_all();
    ASSERT_TRUE(mainQueue().runUntil([&] { return !delivered.empty(); }, std::chrono::milliseconds(20000)));
    // Anything overtaken would have been posted before the newest one.
    EXPECT_EQ(delivered, std::vector<std::int64_t>{3});
    EXPECT_EQ(stepCounts, std::vector<std::size_t>{1});
}

}  // namespace morvo
