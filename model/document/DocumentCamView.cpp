// What the manufacture workspace shows of the operations: the toolpath
// picked from a point on screen, the operation drawn as selected, and the
// one problem each feature shows in the history.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/cam/Toolpath.h"
#include "model/document/Document.h"

namespace morvo {
namespace {

// A segment end in view points, or none at or behind the eye.
std::optional<std::array<float, 2>> projected(const MKVec3& p, const std::array<float, 16>& m, float width,
                                              float height) {
    const float v[4] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1};
    float clip[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) clip[row] += m[static_cast<std::size_t>(column * 4 + row)] * v[column];
    if (clip[3] <= 1e-6f) return std::nullopt;
    const float x = clip[0] / clip[3], y = clip[1] / clip[3];
    return std::array<float, 2>{(x + 1) * 0.5f * width, (1 - y) * 0.5f * height};
}

// From the point to the segment: to its nearer end when the foot of the
// perpendicular falls outside it.
float distanceToSegment(std::array<float, 2> p, std::array<float, 2> a, std::array<float, 2> b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0;
    if (lengthSquared >= 1e-9f) t = std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / lengthSquared, 0.0f, 1.0f);
    return std::hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

}  // namespace

std::optional<int> Document::operationAt(std::array<double, 2> point, std::array<double, 2> viewSize,
                                         const std::array<float, 16>& viewProjection, double tolerance) const {
    if (mode() != Mode::manufacture) return std::nullopt;
    const std::array<float, 2> at{static_cast<float>(point[0]), static_cast<float>(point[1])};
    const auto width = static_cast<float>(viewSize[0]), height = static_cast<float>(viewSize[1]);
    std::optional<int> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& [id, toolpath] : machining.toolpaths.get()) {
        for (const Toolpath::Segment& segment : toolpath.segments(10)) {
            if (segment.role == Toolpath::Role::rapid) continue;
            const auto a = projected(segment.from, viewProjection, width, height);
            const auto b = projected(segment.to, viewProjection, width, height);
            if (!a || !b) continue;
            const float distance = distanceToSegment(at, *a, *b);
            if (distance <= tolerance && distance < bestDistance) {
                bestDistance = distance;
                best = id;
            }
        }
    }
    return best;
}

std::optional<int> Document::shownSelectedOperation() const {
    const auto& selected = selection.selectedOperation.get();
    if (!selected || !machining.toolpaths->count(*selected)) return std::nullopt;
    return selected;
}

std::optional<std::pair<int, std::string>> Document::featureProblem(const Feature& feature) const {
    const int id = feature.id;
    if (auto failed = messages.failedFeatures->find(id); failed != messages.failedFeatures->end())
        return std::pair{id, "Failed — " + failed->second};
    for (const auto* found : {&messages.unbuiltFeatures.get(), &machining.camWarnings.get(),
                              &machining.toolpathErrors.get(), &messages.featureWarnings.get()}) {
        if (auto entry = found->find(id); entry != found->end()) return std::pair{id, entry->second};
    }
    return std::nullopt;
}

}  // namespace morvo
