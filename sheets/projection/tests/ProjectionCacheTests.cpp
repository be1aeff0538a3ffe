#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "kernel/MKKernel.h"
#include "platform/dispatch/Dispatch.h"
#include "sheets/projection/ProjectionCache.h"
#include "sheets/projection/ViewPlanes.h"

namespace morvo {
namespace {

using namespace std::chrono_literals;

const MKPlane kFront = viewPlane({0, 1, 0}, {0, 0, 1});

MKShapeRef plate() { return MKKernel::boxFromX(0, 0, 0, 40, 30, 10); }

ProjectionKey keyOf(const std::string& digest, const MKPlane& plane = kFront) {
    return *ProjectionKey::make(digest, plane, 0.05);
}

// Waits until everything queued on the projection queue so far has landed.
void settle() {
    bool done = false;
    ProjectionCache::queue().async([&done] { mainQueue().post([&done] { done = true; }); });
    ASSERT_TRUE(mainQueue().runUntil([&] { return done; }, 60s));
}

TEST(ProjectionKey, RoundsMillionthsHalvesAwayFromZero) {
    MKPlane plane;
    plane.originX = 0.0000015;
    plane.originY = -0.0000015;
    auto key = ProjectionKey::make("d", plane, 0.05);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->plane[0], 2);
    EXPECT_EQ(key->plane[1], -2);
    EXPECT_EQ(key->plane[5], 1'000'000);
    EXPECT_EQ(key->deflection, 50'000);

    MKPlane near = plane;
    near.uX += 1e-8;
    EXPECT_EQ(ProjectionKey::make("d", near, 0.05), key);
    EXPECT_NE(ProjectionKey::make("e", plane, 0.05), key);
}

TEST(ProjectionKey, NumbersThatCannotBeMillionthsGiveNoKey) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e13, -1e13}) {
        MKPlane plane;
        plane.normalY = bad;
        EXPECT_FALSE(ProjectionKey::make("d", plane, 0.05)) << bad;
        EXPECT_FALSE(ProjectionKey::make("d", MKPlane{}, bad)) << bad;
    }
    // A custom direction of zero length.
    MKPlane degenerate = viewPlane({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(ProjectionKey::make("d", degenerate, 0.05));
}

TEST(ProjectionCache, ASynchronousLookupProjectsOnceAndKeepsTheResult) {
    auto cache = std::make_shared<ProjectionCache>();
    auto shape = plate();
    const auto key = keyOf("plate");
    auto first = ProjectionCache::lookup(cache, key, shape, kFront, 0.05, true, nullptr);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->minX, 0, 1e-6);
    EXPECT_NEAR(first->maxX, 40, 1e-6);
    EXPECT_EQ(cache->kernelCalls, 1);
    EXPECT_EQ(ProjectionCache::lookup(cache, key, shape, kFront, 0.05, false, nullptr), first);
    EXPECT_EQ(ProjectionCache::lookup(cache, key, shape, kFront, 0.05, true, nullptr), first);
    EXPECT_EQ(cache->kernelCalls, 1);
}

TEST(ProjectionCache, AFailedKeyIsNeverProjectedAgain) {
    auto cache = std::make_shared<ProjectionCache>();
    const auto key = keyOf("nothing");
    EXPECT_FALSE(ProjectionCache::lookup(cache, key, nullptr, kFront, 0.05, true, nullptr));
    EXPECT_EQ(cache->failed.count(key), 1u);
    for (bool synchronous : {true, false})
        EXPECT_FALSE(ProjectionCache::lookup(cache, key, plate(), kFront, 0.05, synchronous, nullptr));
    EXPECT_EQ(cache->kernelCalls, 1);
    EXPECT_TRUE(cache->inFlight.empty());
}

TEST(ProjectionCache, QueuedRequestsForOneKeyProjectOnceAndLandOnTheMainThread) {
    auto cache = std::make_shared<ProjectionCache>();
    auto shape = plate();
    const auto key = keyOf("queued");
    int landings = 0;
    auto landed = [&landings] { ++landings; };
    EXPECT_FALSE(ProjectionCache::lookup(cache, key, shape, kFront, 0.05, false, landed));
    EXPECT_FALSE(ProjectionCache::lookup(cache, key, shape, kFront, 0.05, false, landed));
    EXPECT_EQ(cache->kernelCalls, 1);
    EXPECT_EQ(cache->inFlight.count(key), 1u);
    EXPECT_TRUE(cache->entries.empty());  // nothing is stored off the main thread

    settle();
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(cache->inFlight.empty());
    auto stored = ProjectionCache::lookup(cache, key, shape, kFront, 0.05, false, landed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(cache->kernelCalls, 1);
}

TEST(ProjectionCache, ASynchronousRequestDoesNotWaitForTheQueuedOne) {
    auto cache = std::make_shared<ProjectionCache>();
    auto shape = plate();
    const auto key = keyOf("both");
    EXPECT_FALSE(ProjectionCache::lookup(cache, key, shape, kFront, 0.05, false, nullptr));
    EXPECT_TRUE(ProjectionCache::lookup(cache, key, shape, kFront, 0.05, true, nullptr));
    EXPECT_EQ(cache->kernelCalls, 2);
    settle();
    EXPECT_TRUE(cache->entries.count(key));
    EXPECT_TRUE(cache->inFlight.empty());

    // A queued failure arriving after a stored projection leaves the entry answering.
    const auto other = keyOf("late failure");
    cache->inFlight.insert(other);
    cache->store(other, std::make_shared<MKTypedProjection>());
    cache->store(other, nullptr);
    EXPECT_TRUE(ProjectionCache::lookup(cache, other, shape, kFront, 0.05, false, nullptr));
}

TEST(ProjectionCache, AResultForAClosedDocumentIsDropped) {
    auto cache = std::make_shared<ProjectionCache>();
    std::weak_ptr<ProjectionCache> watch = cache;
    bool landed = false;
    ProjectionCache::lookup(cache, keyOf("closed"), plate(), kFront, 0.05, false, [&landed] { landed = true; });
    cache.reset();
    settle();
    EXPECT_FALSE(landed);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace morvo
