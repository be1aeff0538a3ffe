#pragma once
// The kernel drawings of a document's sheet views, kept per key for the life
// of the document. A model change gives new keys, so nothing is ever evicted.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kernel/MKTypes.h"
#include "kernel/views/MKProjection.h"

namespace morvo {

class SerialQueue;

// What was projected, onto which plane (millionths, in MKPlane order) and at
// which deflection (millionths of a millimetre).
struct ProjectionKey {
    std::string digest;
    std::array<std::int64_t, 9> plane{};
    std::int64_t deflection = 0;

    // None when a number is not finite or its millionths do not fit in 64
    // bits (a custom direction of zero length gives such a plane): converting
    // those would be undefined, so such a view gets no drawing.
    static std::optional<ProjectionKey> make(std::string digest, const MKPlane& plane, double deflection);

    auto operator<=>(const ProjectionKey&) const = default;
    bool operator==(const ProjectionKey&) const = default;
};

// One per document, made empty with it and never replaced. Main thread only:
// the projection queue never touches it, its results hop back first.
class ProjectionCache {
public:
    std::map<ProjectionKey, MKTypedProjectionRef> entries;
    std::map<std::string, MKShapeRef> derivedShapes;  // section cuts by derived-shape key
    std::set<ProjectionKey> failed;
    std::set<ProjectionKey> inFlight;
    std::int64_t kernelCalls = 0;  // every projection started, never reset

    // Gives the stored projection. Otherwise, unless the key failed before,
    // projects now when `synchronous`, or starts one background projection
    // per key and gives none; `landed` runs on the main thread once that
    // result is stored.
    static MKTypedProjectionRef lookup(const std::shared_ptr<ProjectionCache>& cache, const ProjectionKey& key,
                                       const MKShapeRef& shape, const MKPlane& plane, double deflection,
                                       bool synchronous, std::function<void()> landed);

    // The one serial projection queue of the process.
    static SerialQueue& queue();

    // Runs on the projection queue: projects (the kernel works on a copy, so
    // the shared shape is only read) and hands the result to the main thread,
    // holding the cache weakly there.
    static void projectInBackground(MKShapeRef shape, MKPlane plane, double deflection,
                                    std::shared_ptr<ProjectionCache> cache, ProjectionKey key,
                                    std::function<void()> landed);

    // Stores what the kernel gave: a projection in entries, none in failed.
    void store(const ProjectionKey& key, MKTypedProjectionRef projection);
};

}  // namespace morvo
