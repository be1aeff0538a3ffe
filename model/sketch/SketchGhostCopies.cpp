// Where live mirror and live repeat will copy the element being drawn, for
// the overlay to show before the element lands.
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvo {

std::vector<std::array<float, 3>> SketchController::ghostCopies(
    const std::vector<std::array<float, 3>>& points) const {
    std::vector<std::array<float, 3>> copies;
    if (points.empty()) return copies;
    const Sketch& s = *sketch.get();
    const SketchPlane plane = s.plane.get();
    const MKVec3 origin = plane.origin(), u = plane.uAxis(), v = plane.vAxis();
    std::vector<Point2D> flat;
    flat.reserve(points.size());
    for (const auto& p : points) {
        const double dx = p[0] - origin.x, dy = p[1] - origin.y, dz = p[2] - origin.z;
        flat.push_back({dx * u.x + dy * u.y + dz * u.z, dx * v.x + dy * v.y + dz * v.z});
    }
    auto emit = [&](auto&& map) {
        for (const Point2D& p : flat) {
            const Point2D q = map(p);
            const MKVec3 w = plane.worldPoint(q.x, q.y);
            copies.push_back({static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)});
        }
    };

    if (const auto axisId = liveMirrorAxisId.get()) {
        const auto axis = s.line(*axisId);
        const auto a = axis ? s.point(axis->start) : std::nullopt, b = axis ? s.point(axis->end) : std::nullopt;
        const double length = a && b ? std::hypot(b->x - a->x, b->y - a->y) : 0;
        if (length > 1e-9) {
            const Point2D d{(b->x - a->x) / length, (b->y - a->y) / length};
            emit([&](Point2D p) {
                const Point2D r{p.x - a->x, p.y - a->y};
                const double along = d.x * r.x + d.y * r.y;
                return Point2D{a->x + 2 * d.x * along - r.x, a->y + 2 * d.y * along - r.y};
            });
            return copies;
        }
    }
    const auto& repeat = liveRepeat.get();
    // A count below one would turn by a division by zero; it copies nothing.
    if (!repeat || repeat->count < 1) return copies;
    const int k = std::max(repeat->count - 1, 1);
    for (int i = 1; i <= k; ++i) {
        if (repeat->kind == LiveRepeat::Kind::circular) {
            const double theta = i * 2 * std::numbers::pi / repeat->count;
            const double c = std::cos(theta), sn = std::sin(theta);
            const Point2D centre = repeat->centre;
            emit([&](Point2D p) {
                const double x = p.x - centre.x, y = p.y - centre.y;
                return Point2D{centre.x + x * c - y * sn, centre.y + x * sn + y * c};
            });
        } else {
            const Point2D delta = repeat->delta;
            emit([&](Point2D p) { return Point2D{p.x + i * delta.x, p.y + i * delta.y}; });
        }
    }
    return copies;
}

}  // namespace morvo
