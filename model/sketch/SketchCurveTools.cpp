// The clicks of the circle, ellipse, arc, three-point arc and spline tools.
// They share the drawing tools' rules: the unfinished shape lives in the
// pending lists, and a degenerate click is ignored without a word.
#include "model/sketch/SketchController.h"

#include "model/sketch/Sketch.h"
#include "platform/ui/core/KeyNames.h"

#include <cmath>

namespace morvo {
namespace {

double distance(Point2D a, Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The angle of p about o counter-clockwise from `from`, in (0, 2π].
double sweepFrom(Point2D o, Point2D from, Point2D p) {
    double d = std::atan2(p.y - o.y, p.x - o.x) - std::atan2(from.y - o.y, from.x - o.x);
    while (d <= 0) d += 2 * M_PI;
    return d;
}

}  // namespace

bool SketchController::clickCircle(const SketchSnap& at) {
    const bool acrossDiameter = toolMode.get() == ToolMode::fromCentre;
    if (pendingPoints->empty()) {
        appendPending(at.position, acrossDiameter ? std::nullopt : std::optional(snapOrCreatePoint(at)));
        statusHint.set("Click to set the radius");
        return false;
    }
    const Point2D f = pendingPoints->front(), a = at.position;
    const Point2D centre = acrossDiameter ? Point2D{(f.x + a.x) / 2, (f.y + a.y) / 2} : f;
    const double radius = acrossDiameter ? distance(f, a) / 2 : distance(f, a);
    if (radius <= 1e-6) return false;
    Sketch& s = *sketch.get();
    const std::int64_t centreId =
        !acrossDiameter && !pendingPointIds->empty() ? pendingPointIds->front() : s.addPoint(centre.x, centre.y);
    const std::int64_t circle = s.addCircle(centreId, radius);
    if (at.kind == SketchSnap::Kind::equalRadius && at.matchesCircle)
        addToolConstraint(MKConstraintKind::equalRadius, -1, circle, *at.matchesCircle);
    s.solve();
    resetPendingPoints();
    return true;
}

bool SketchController::clickEllipse(const SketchSnap& at) {
    const std::vector<Point2D> clicks = pendingPoints.get();
    if (clicks.empty()) {
        appendPending(at.position, snapOrCreatePoint(at));
        statusHint.set("Click the end of the long axis");
        return false;
    }
    if (clicks.size() == 1) {
        if (distance(clicks[0], at.position) <= 1e-6) return false;
        appendPending(at.position, std::nullopt);
        statusHint.set("Click how wide");
        return false;
    }
    const Point2D c = clicks[0], e = clicks[1], w = at.position;
    const Point2D v{e.x - c.x, e.y - c.y};
    const double a = std::hypot(v.x, v.y);
    const double h = std::fabs((w.x - c.x) * (-v.y / a) + (w.y - c.y) * (v.x / a));
    if (h <= 1e-6 || pendingPointIds->empty()) return false;
    // Whichever click gave the larger half-axis makes it the major one.
    const double theta = std::atan2(v.y, v.x);
    Sketch& s = *sketch.get();
    SketchEllipse ellipse;
    ellipse.id = s.allocateId();
    ellipse.center = pendingPointIds->front();
    ellipse.majorRadius = a >= h ? a : h;
    ellipse.minorRadius = a >= h ? h : a;
    ellipse.rotation = a >= h ? theta : theta + M_PI / 2;
    s.ellipses.edit([&](auto& all) { all.push_back(ellipse); });
    s.solve();
    resetPendingPoints();
    return true;
}

bool SketchController::clickArc(const SketchSnap& at, double pixelSize) {
    if (toolMode.get() == ToolMode::fromCentre) return clickThreePointArc(at, pixelSize);
    const std::vector<Point2D> clicks = pendingPoints.get();
    if (clicks.empty()) {
        appendPending(at.position, snapOrCreatePoint(at));
        statusHint.set("Click the arc's start point");
        return false;
    }
    if (clicks.size() == 1) {
        appendPending(at.position, reuseOrCreatePoint(at, pixelSize));
        statusHint.set("Click the arc's end point (sweeps counter-clockwise)");
        return false;
    }
    // A start on the centre gives no radius: no end click can finish it.
    if (distance(at.position, clicks[0]) <= 1e-6 || distance(clicks[1], clicks[0]) <= 1e-6) return false;
    const std::vector<std::int64_t> ids = pendingPointIds.get();
    if (ids.size() < 2) return false;
    Sketch& s = *sketch.get();
    const std::int64_t end = reuseOrCreatePoint(at, pixelSize);
    s.addArc(ids[0], ids[1], end);
    s.solve();
    resetPendingPoints();
    return true;
}

bool SketchController::clickThreePointArc(const SketchSnap& at, double pixelSize) {
    const std::vector<Point2D> clicks = pendingPoints.get();
    if (clicks.size() < 2) {
        appendPending(at.position, reuseOrCreatePoint(at, pixelSize));
        statusHint.set(clicks.empty() ? "Click a point the arc passes through" : "Click the arc's end");
        return false;
    }
    const std::vector<std::int64_t> ids = pendingPointIds.get();
    if (ids.size() < 2) return false;
    const Point2D start = clicks[0], middle = clicks[1], end = at.position;
    // Checked before the end point is made, so a refused click leaves no point behind.
    const auto centre = circumcentre(start, middle, end);
    if (!centre) {
        statusHint.set("Those three points are in a line — no arc passes through them");
        return false;
    }
    Sketch& s = *sketch.get();
    const std::int64_t endId = reuseOrCreatePoint(at, pixelSize);
    const std::int64_t centreId = s.addPoint(centre->x, centre->y);
    // Counter-clockwise from the start, meeting the middle first means the
    // arc runs start to end; otherwise it runs the other way round.
    if (sweepFrom(*centre, start, end) > sweepFrom(*centre, start, middle))
        s.addArc(centreId, ids[0], endId);
    else
        s.addArc(centreId, endId, ids[0]);
    // A point made only to steer the arc does not stay behind; one the user
    // placed before and snapped to stays.
    if (chainMadePoints_.count(ids[1])) s.dropPointIfOrphaned(ids[1]);
    s.solve();
    resetPendingPoints();
    return true;
}

bool SketchController::clickSpline(const SketchSnap& at, double pixelSize) {
    const std::int64_t p = reuseOrCreatePoint(at, pixelSize);
    const std::vector<std::int64_t> ids = pendingPointIds.get();
    if (ids.size() > 1 && p == ids.front()) {
        finishSpline(true);
        return true;
    }
    if (!ids.empty() && p == ids.back()) return false;
    appendPending(at.position, p);
    statusHint.set(pendingPointIds->size() < 2
                       ? std::string("Click the next point the curve runs through")
                       : ui::platformKeyText("Click to extend · ⏎ to finish · click the first point to close"));
    return true;
}

}  // namespace morvo
