#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

struct Measured {
    Point2D mid;
    Point2D normal;  // the unit normal to the left of A→B
};

// The measured segment of a distance dimension; absent for other kinds,
// missing points or a segment of no length.
std::optional<Measured> measuredSegment(const Sketch& sketch, const SketchConstraint& c) {
    if (c.kind != MKConstraintKind::distance) return std::nullopt;
    const auto a = sketch.point(c.pointA), b = sketch.point(c.pointB);
    if (!a || !b) return std::nullopt;
    const double dx = b->x - a->x, dy = b->y - a->y, d = std::hypot(dx, dy);
    if (!(d > 1e-9)) return std::nullopt;
    return Measured{{(a->x + b->x) / 2, (a->y + b->y) / 2}, {-dy / d, dx / d}};
}

// The index of the first constraint with the identifier, or -1.
std::ptrdiff_t constraintIndex(const Sketch& sketch, std::int64_t constraintId) {
    const auto& all = sketch.constraints.get();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const SketchConstraint& c) { return c.id == constraintId; });
    return it == all.end() ? -1 : it - all.begin();
}

double dot(Point2D a, Point2D b) { return a.x * b.x + a.y * b.y; }
Point2D minus(Point2D a, Point2D b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

std::optional<double> Sketch::dimensionOffset(const SketchConstraint& constraint) const {
    if (constraint.kind != MKConstraintKind::distance) return std::nullopt;
    const auto a = point(constraint.pointA), b = point(constraint.pointB);
    if (!a || !b) return std::nullopt;
    if (constraint.offsetStored) return constraint.offsetStored;
    const auto own = measuredSegment(*this, constraint);
    if (!own) return std::nullopt;
    const double length = std::hypot(b->x - a->x, b->y - a->y);

    Point2D centroid;
    Point2D low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (const SketchPoint& p : points.get()) {
        centroid.x += p.x;
        centroid.y += p.y;
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Both measured points exist, so there is at least one point.
    const double count = static_cast<double>(points->size());
    centroid = {centroid.x / count, centroid.y / count};
    const double diagonal = std::hypot(high.x - low.x, high.y - low.y);

    const double step = std::clamp(std::max(diagonal, length) * 0.12, 4.0, 25.0);
    auto sideOf = [&](const Measured& m) { return dot(m.normal, minus(m.mid, centroid)) >= 0 ? 1 : -1; };
    const int side = sideOf(*own);

    int before = 0;
    for (const SketchConstraint& other : constraints.get()) {
        if (other.offsetStored || other.id >= constraint.id) continue;
        const auto m = measuredSegment(*this, other);
        if (!m) continue;
        if (std::fabs(std::fabs(dot(own->normal, m->normal)) - 1) >= 1e-6) continue;
        if (sideOf(*m) != side) continue;
        if (std::fabs(dot(own->normal, minus(m->mid, own->mid))) >= 1e-6) continue;
        ++before;
    }
    return step * side * (before + 1);
}

void Sketch::setDimensionOffset(std::int64_t constraintId, double offset) {
    const std::ptrdiff_t index = constraintIndex(*this, constraintId);
    if (index < 0) return;
    constraints.edit([&](auto& records) { records[index].offsetStored = offset; });
}

void Sketch::setConstraintDriven(std::int64_t constraintId, bool driven) {
    const std::ptrdiff_t index = constraintIndex(*this, constraintId);
    if (index < 0) return;
    constraints.edit([&](auto& records) { records[index].isDriven = driven; });
    solve();
}

}  // namespace morvo
