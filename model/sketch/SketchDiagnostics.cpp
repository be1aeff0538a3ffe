#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

// The same collapse tolerance the solve's degenerate-geometry check uses.
constexpr double kCollapsed = 1e-4;
// How far a probed point is pushed on each axis, and how far it has to stay
// away (half the push) to count as free.
constexpr double kNudge = 0.37;
constexpr double kFreeDistance = 0.185;

double distanceBetween(const SketchPoint& a, const SketchPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

std::vector<std::string> Sketch::degeneracyWarnings() const {
    int collapsedLines = 0;
    for (const SketchLine& l : lines.get()) {
        if (l.isConstruction) continue;
        const auto s = point(l.start), e = point(l.end);
        if (s && e && distanceBetween(*s, *e) < kCollapsed) ++collapsedLines;
    }
    int noRadius = 0;
    for (const SketchCircle& c : circles.get())
        if (!c.isConstruction && c.radius < kCollapsed) ++noRadius;
    for (const SketchArc& a : arcs.get()) {
        if (a.isConstruction) continue;
        const auto c = point(a.center), s = point(a.start);
        if (c && s && distanceBetween(*c, *s) < kCollapsed) ++noRadius;
    }

    std::vector<std::string> phrases;
    if (collapsedLines == 1) phrases.push_back("a line has collapsed to a point");
    if (collapsedLines > 1) phrases.push_back(std::to_string(collapsedLines) + " lines have collapsed to points");
    if (noRadius == 1) phrases.push_back("a circle has no radius");
    if (noRadius > 1) phrases.push_back(std::to_string(noRadius) + " circles have no radius");
    return phrases;
}

std::vector<std::int64_t> Sketch::freePointIds() {
    if (degreesOfFreedom.get() < 1) return {};

    // Each probe solve also rewrites radii, driven values and the solve
    // state; a question about the sketch must leave all of it as it was.
    const auto keptPoints = points.get();
    const auto keptCircles = circles.get();
    const auto keptEllipses = ellipses.get();
    const auto keptConstraints = constraints.get();
    const auto keptFreedom = degreesOfFreedom.get();
    const auto keptSucceeded = solveSucceeded.get();
    const auto keptFailed = failedConstraintIds.get();
    const auto keptInvalid = solveInvalidReason.get();
    auto restore = [&] {
        points.set(keptPoints);
        circles.set(keptCircles);
        ellipses.set(keptEllipses);
        constraints.set(keptConstraints);
        degreesOfFreedom.set(keptFreedom);
        solveSucceeded.set(keptSucceeded);
        failedConstraintIds.set(keptFailed);
        solveInvalidReason.set(keptInvalid);
    };

    const std::set<std::int64_t> fixed = fixedPointIds();
    std::vector<std::int64_t> free;
    for (const SketchPoint& p : keptPoints) {
        if (fixed.count(p.id)) continue;
        setPoint(p.id, {p.x + kNudge, p.y + kNudge});
        solve();
        // The first point with the identifier, as every lookup takes it.
        const auto before =
            std::find_if(keptPoints.begin(), keptPoints.end(), [&](const SketchPoint& q) { return q.id == p.id; });
        const auto solved = point(p.id);
        if (solved && distanceBetween(*solved, *before) > kFreeDistance) free.push_back(p.id);
        // Every probe starts from the sketch as it was.
        restore();
    }
    restore();
    return free;
}

std::set<std::int64_t> Sketch::fixedPointIds() const {
    std::set<std::int64_t> fixed;
    for (const SketchConstraint& c : constraints.get())
        if (c.kind == MKConstraintKind::fixed) fixed.insert(c.pointA);
    return fixed;
}

}  // namespace morvo
