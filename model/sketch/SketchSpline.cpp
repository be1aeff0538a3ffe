#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>

namespace morvo {

std::optional<std::int64_t> Sketch::addSpline(const std::vector<std::int64_t>& controlPoints, bool closed) {
    if (controlPoints.size() < 2) return std::nullopt;
    for (std::int64_t pointId : controlPoints)
        if (!point(pointId)) return std::nullopt;
    const std::int64_t splineId = allocateId();
    splines.edit([&](auto& all) { all.push_back({splineId, controlPoints, closed, false}); });
    return splineId;
}

std::optional<SketchSpline> Sketch::spline(std::int64_t splineId) const {
    const auto& all = splines.get();
    auto it = std::find_if(all.begin(), all.end(), [&](const SketchSpline& s) { return s.id == splineId; });
    if (it == all.end()) return std::nullopt;
    return *it;
}

std::vector<std::array<Point2D, 4>> Sketch::splineBeziers(std::int64_t splineId) const {
    const auto s = spline(splineId);
    if (!s) return {};
    std::vector<Point2D> q;
    for (std::int64_t pointId : s->points) {
        const auto p = point(pointId);
        if (!p) return {};
        q.push_back({p->x, p->y});
    }
    const auto n = static_cast<std::ptrdiff_t>(q.size());
    if (n < 2) return {};
    // Closed splines wrap around; open ones repeat their end points.
    auto at = [&](std::ptrdiff_t i) {
        return s->isClosed ? q[((i % n) + n) % n] : q[std::clamp<std::ptrdiff_t>(i, 0, n - 1)];
    };
    std::vector<std::array<Point2D, 4>> pieces;
    const std::ptrdiff_t count = s->isClosed ? n : n - 1;
    for (std::ptrdiff_t j = 0; j < count; ++j) {
        const Point2D p0 = at(j), p3 = at(j + 1), before = at(j - 1), after = at(j + 2);
        pieces.push_back({p0, Point2D{p0.x + (p3.x - before.x) / 6, p0.y + (p3.y - before.y) / 6},
                          Point2D{p3.x - (after.x - p0.x) / 6, p3.y - (after.y - p0.y) / 6}, p3});
    }
    return pieces;
}

std::vector<Point2D> Sketch::splinePolyline(std::int64_t splineId, int samplesPerPiece) const {
    const auto pieces = splineBeziers(splineId);
    if (pieces.empty()) return {};
    const int samples = std::max(samplesPerPiece, 1);
    std::vector<Point2D> points{pieces.front()[0]};
    for (const auto& b : pieces)
        for (int k = 1; k <= samples; ++k)
            points.push_back(bezierPoint(b[0], b[1], b[2], b[3], static_cast<double>(k) / samples));
    return points;
}

std::vector<Sketch::SplineWalkSegment> Sketch::splineWalkSegments() const {
    std::vector<SplineWalkSegment> segments;
    std::int64_t next = -1;
    for (const auto& s : splines.get()) {
        if (s.isConstruction) continue;
        const auto pieces = splineBeziers(s.id);
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const bool wraps = s.isClosed && j + 1 == pieces.size();
            segments.push_back(
                {next--, s.id, s.points[j], wraps ? s.points[0] : s.points[j + 1], {pieces[j][1], pieces[j][2]}});
        }
    }
    return segments;
}

}  // namespace morvo
