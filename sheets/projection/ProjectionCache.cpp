#include "sheets/projection/ProjectionCache.h"

#include <cmath>

#include "kernel/MKKernel.h"
#include "platform/dispatch/Dispatch.h"

namespace morvo {

namespace {

// Millionths, halves away from zero; none when it cannot be an Int64.
std::optional<std::int64_t> millionths(double value) {
    double scaled = std::round(value * 1'000'000.0);
    if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

}  // namespace

std::optional<ProjectionKey> ProjectionKey::make(std::string digest, const MKPlane& plane, double deflection) {
    const double numbers[9] = {plane.originX, plane.originY, plane.originZ, plane.normalX, plane.normalY,
                               plane.normalZ, plane.uX,      plane.uY,      plane.uZ};
    ProjectionKey key;
    key.digest = std::move(digest);
    for (int i = 0; i < 9; ++i) {
        auto n = millionths(numbers[i]);
        if (!n) return std::nullopt;
        key.plane[i] = *n;
    }
    auto d = millionths(deflection);
    if (!d) return std::nullopt;
    key.deflection = *d;
    return key;
}

void ProjectionCache::store(const ProjectionKey& key, MKTypedProjectionRef projection) {
    if (projection)
        entries[key] = std::move(projection);
    else
        failed.insert(key);
}

MKTypedProjectionRef ProjectionCache::lookup(const std::shared_ptr<ProjectionCache>& cache, const ProjectionKey& key,
                                             const MKShapeRef& shape, const MKPlane& plane, double deflection,
                                             bool synchronous, std::function<void()> landed) {
    if (auto found = cache->entries.find(key); found != cache->entries.end()) return found->second;
    if (cache->failed.count(key)) return nullptr;
    if (synchronous) {
        ++cache->kernelCalls;
        auto projection = MKKernel::typedProjectionOf(shape, plane, deflection);
        cache->store(key, projection);
        return projection;
    }
    if (cache->inFlight.count(key)) return nullptr;
    cache->inFlight.insert(key);
    ++cache->kernelCalls;
    // The work item hands its own reference to the cache on, so that only the
    // weak hop back holds it once the kernel is done.
    // An init-capture, not a plain one: a plain capture of the const
    // reference would be a const member, which std::move only copies.
    queue().async([shape, plane, deflection, cache = std::shared_ptr<ProjectionCache>(cache), key,
                   landed = std::move(landed)]() mutable {
        projectInBackground(std::move(shape), plane, deflection, std::move(cache), std::move(key), std::move(landed));
    });
    return nullptr;
}

SerialQueue& ProjectionCache::queue() { return SerialQueue::named("com.velkor.morvo.projection"); }

void ProjectionCache::projectInBackground(MKShapeRef shape, MKPlane plane, double deflection,
                                          std::shared_ptr<ProjectionCache> cache, ProjectionKey key,
                                          std::function<void()> landed) {
    auto projection = MKKernel::typedProjectionOf(shape, plane, deflection);
    std::weak_ptr<ProjectionCache> weakCache = cache;
    // Dropped here so a closed document's cache is not kept alive by the hop.
    cache.reset();
    mainQueue().post([weakCache, key = std::move(key), projection, landed = std::move(landed)] {
        auto cache = weakCache.lock();
        if (!cache) return;
        cache->inFlight.erase(key);
        cache->store(key, projection);
        if (landed) landed();
    });
}

}  // namespace morvo
