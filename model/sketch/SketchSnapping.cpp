// Where the pointer snaps. The stages run in a fixed order and the first one
// that finds something ends the search; within a stage, entities are examined
// in the order of the sketch's arrays and the first of equally near
// candidates wins, so that order is part of the behaviour.
#include "model/sketch/SketchController.h"

#include "model/sketch/CurveCrossings.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchPlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

constexpr double degrees = 180.0 / M_PI;

Point2D operator+(Point2D a, Point2D b) { return {a.x + b.x, a.y + b.y}; }
Point2D operator-(Point2D a, Point2D b) { return {a.x - b.x, a.y - b.y}; }
Point2D operator*(Point2D a, double k) { return {a.x * k, a.y * k}; }
double dot(Point2D a, Point2D b) { return a.x * b.x + a.y * b.y; }
double length(Point2D a) { return std::hypot(a.x, a.y); }
double distance(Point2D a, Point2D b) { return length(a - b); }
double angleOf(Point2D p, Point2D centre) { return std::atan2(p.y - centre.y, p.x - centre.x); }

// The nearest of the candidates offered, strictly within the tolerance; a
// later candidate replaces the best only when strictly nearer.
class NearestSearch {
public:
    NearestSearch(Point2D pointer, double tolerance) : pointer_(pointer), best_(tolerance) {}

    void offer(Point2D position, SketchSnap snap) {
        const double d = distance(position, pointer_);
        if (!(d < best_)) return;
        best_ = d;
        snap.position = position;
        found_ = std::move(snap);
    }
    const std::optional<SketchSnap>& found() const { return found_; }

private:
    Point2D pointer_;
    double best_;
    std::optional<SketchSnap> found_;
};

SketchSnap snapOf(SketchSnap::Kind kind) {
    SketchSnap snap;
    snap.kind = kind;
    return snap;
}

// A circle, an arc or a segment whose ends and centre resolved.
struct Resolved {
    Point2D start, end, centre;
    double radius = 0;
};

std::optional<Resolved> resolvedLine(const Sketch& sketch, const SketchLine& line) {
    const auto s = sketch.point(line.start), e = sketch.point(line.end);
    if (!s || !e) return std::nullopt;
    return Resolved{s->position(), e->position(), {}, 0};
}

std::optional<Resolved> resolvedCircle(const Sketch& sketch, const SketchCircle& circle) {
    const auto c = sketch.point(circle.center);
    if (!c) return std::nullopt;
    return Resolved{{}, {}, c->position(), circle.radius};
}

// An arc's radius is the distance of its start from its centre.
std::optional<Resolved> resolvedArc(const Sketch& sketch, const SketchArc& arc) {
    const auto c = sketch.point(arc.center), s = sketch.point(arc.start), e = sketch.point(arc.end);
    if (!c || !s || !e) return std::nullopt;
    return Resolved{s->position(), e->position(), c->position(), distance(s->position(), c->position())};
}

bool onArc(const Resolved& arc, Point2D p) {
    return arcContainsAngle(arc.start, arc.end, arc.centre, angleOf(p, arc.centre));
}

bool contains(const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

double SketchController::gridRounded(double value) const {
    // A spacing that is not a positive number would put NaN into the sketch.
    const double spacing = gridSpacing.get();
    if (!snapToGrid.get() || !(spacing > 0) || !std::isfinite(spacing)) return value;
    return std::round(value / spacing) * spacing;
}

SketchSnap SketchController::computeSnap(Point2D c, double pixelSize) {
    snapScale.set(pixelSize);
    const double catchDistance = 10 * pixelSize;
    const double near = 8 * pixelSize;
    const ObjectSnaps bits = objectSnaps.get();
    const auto& pendingIds = pendingPointIds.get();
    const auto& pending = pendingPoints.get();

    auto freeOrGrid = [&] {
        SketchSnap snap = snapOf(snapToGrid.get() ? SketchSnap::Kind::grid : SketchSnap::Kind::free);
        snap.position = {gridRounded(c.x), gridRounded(c.y)};
        return snap;
    };
    const std::shared_ptr<Sketch> held = sketch.get();
    if (!held) return freeOrGrid();
    const Sketch& s = *held;

    // Stage 1: an existing point, distance inclusive. The point just placed
    // does not catch, but the start of a longer chain does, so it can close.
    if (bits.contains(ObjectSnaps::endpoints)) {
        if (const auto id = s.nearestPointId(c, catchDistance)) {
            if (!(contains(pendingIds, *id) && pendingIds.size() < 2)) {
                SketchSnap snap = snapOf(SketchSnap::Kind::existingPoint);
                snap.position = s.point(*id)->position();
                snap.pointId = *id;
                return snap;
            }
        }
    }

    // Stage 2: midpoints, centres, quadrants and crossings, all in one search.
    {
        NearestSearch search(c, catchDistance);
        if (bits.contains(ObjectSnaps::midpoint)) {
            for (const SketchLine& line : s.lines.get()) {
                const auto r = resolvedLine(s, line);
                if (!r) continue;
                SketchSnap snap = snapOf(SketchSnap::Kind::midpoint);
                snap.onLine = line.id;
                search.offer((r->start + r->end) * 0.5, snap);
            }
        }
        auto offerRound = [&](const Resolved& r, std::int64_t id, bool partial) {
            if (bits.contains(ObjectSnaps::centre)) search.offer(r.centre, snapOf(SketchSnap::Kind::center));
            if (!bits.contains(ObjectSnaps::quadrant)) return;
            for (int quarter = 0; quarter < 4; ++quarter) {
                const double theta = quarter * M_PI / 2;
                if (partial && !arcContainsAngle(r.start, r.end, r.centre, theta)) continue;
                SketchSnap snap = snapOf(SketchSnap::Kind::quadrant);
                snap.onCircle = id;
                search.offer(r.centre + Point2D{std::cos(theta), std::sin(theta)} * r.radius, snap);
            }
        };
        for (const SketchCircle& circle : s.circles.get())
            if (const auto r = resolvedCircle(s, circle)) offerRound(*r, circle.id, false);
        for (const SketchArc& arc : s.arcs.get())
            if (const auto r = resolvedArc(s, arc)) offerRound(*r, arc.id, true);
        if (bits.contains(ObjectSnaps::intersection))
            for (const Point2D& crossing : intersectionsNear(c, catchDistance))
                search.offer(crossing, snapOf(SketchSnap::Kind::intersection));
        if (search.found()) return *search.found();
    }

    // Stage 3: centred between two parallel lines, the pointer moved square
    // onto their midline.
    if (bits.contains(ObjectSnaps::centredBetween)) {
        struct Directed {
            Point2D start, end, unit;
        };
        std::vector<Directed> segments;
        for (const SketchLine& line : s.lines.get()) {
            const auto r = resolvedLine(s, line);
            if (!r) continue;
            const double l = distance(r->end, r->start);
            if (l > 1e-9) segments.push_back({r->start, r->end, (r->end - r->start) * (1 / l)});
        }
        std::optional<SketchSnap> best;
        double bestDistance = catchDistance;
        auto withinExtent = [&](const Directed& line, Point2D along) {
            const double l = dot(along, line.end - line.start);
            const double w = dot(along, c - line.start);
            const double low = l >= 0 ? -1e-6 : l - 1e-6;
            return w >= low && w <= std::max(l, 0.0) + 1e-6;
        };
        for (std::size_t i = 0; i < segments.size(); ++i) {
            for (std::size_t j = i + 1; j < segments.size(); ++j) {
                const Directed& a = segments[i];
                const Directed& b = segments[j];
                if (!(std::fabs(dot(a.unit, b.unit)) > 0.999)) continue;
                const Point2D n{-a.unit.y, a.unit.x};
                const double oi = dot(n, a.start), oj = dot(n, b.start);
                if (std::fabs(oi - oj) <= 1e-6) continue;
                const double across = dot(n, c);
                if (!(across > std::min(oi, oj) && across < std::max(oi, oj))) continue;
                if (!withinExtent(a, a.unit) || !withinExtent(b, a.unit)) continue;
                const double middle = (oi + oj) / 2;
                const double d = std::fabs(across - middle);
                if (!(d < bestDistance)) continue;
                bestDistance = d;
                SketchSnap snap = snapOf(SketchSnap::Kind::centred);
                snap.position = c + n * (middle - across);
                snap.alignedWith = a.start;
                snap.alignedWithSecond = b.start;
                best = snap;
            }
        }
        if (best) return *best;
    }

    // Stage 4: the circle tool matching the radius of a circle or arc.
    if (bits.contains(ObjectSnaps::equalRadius) && tool.get() == SketchTool::circle && pending.size() == 1) {
        const Point2D centre = pending.front();
        const double r0 = distance(c, centre);
        if (r0 > 1e-9) {
            std::optional<SketchSnap> best;
            double bestDifference = catchDistance;
            auto offer = [&](std::int64_t centreId, double r, std::int64_t id) {
                if (contains(pendingIds, centreId) || !(r > 1e-9)) return;
                const double difference = std::fabs(r - r0);
                if (!(difference < bestDifference)) return;
                bestDifference = difference;
                SketchSnap snap = snapOf(SketchSnap::Kind::equalRadius);
                snap.position = centre + (c - centre) * (r / r0);
                snap.matchesCircle = id;
                best = snap;
            };
            for (const SketchCircle& circle : s.circles.get())
                if (const auto r = resolvedCircle(s, circle)) offer(circle.center, r->radius, circle.id);
            for (const SketchArc& arc : s.arcs.get())
                if (const auto r = resolvedArc(s, arc)) offer(arc.center, r->radius, arc.id);
            if (best) return *best;
        }
    }

    // Stage 5: points level or plumb with the pointer, used further down.
    std::optional<Point2D> level, plumb;
    if (bits.contains(ObjectSnaps::alignment)) {
        double bestLevel = near, bestPlumb = near;
        for (const SketchPoint& q : s.points.get()) {
            const double dy = std::fabs(q.y - c.y), dx = std::fabs(q.x - c.x);
            if (dy < near && dx > near && dy < bestLevel) {
                bestLevel = dy;
                level = q.position();
            }
            if (dx < near && dy > near && dx < bestPlumb) {
                bestPlumb = dx;
                plumb = q.position();
            }
        }
    }

    // Stage 6: tangent and perpendicular from the last pending point.
    if (!pending.empty()) {
        const Point2D from = pending.back();
        const std::optional<std::int64_t> lastId =
            pendingIds.empty() ? std::nullopt : std::optional<std::int64_t>(pendingIds.back());
        NearestSearch search(c, near);
        if (bits.contains(ObjectSnaps::tangent)) {
            for (const SketchCircle& circle : s.circles.get()) {
                const auto r = resolvedCircle(s, circle);
                if (!r) continue;
                for (const Point2D& touch : tangentPoints(from, r->centre, r->radius)) {
                    SketchSnap snap = snapOf(SketchSnap::Kind::tangent);
                    snap.tangentTo = circle.id;
                    search.offer(touch, snap);
                }
            }
            for (const SketchArc& arc : s.arcs.get()) {
                const auto r = resolvedArc(s, arc);
                if (!r) continue;
                for (const Point2D& touch : tangentPoints(from, r->centre, r->radius)) {
                    if (!onArc(*r, touch)) continue;
                    SketchSnap snap = snapOf(SketchSnap::Kind::tangent);
                    snap.tangentTo = arc.id;
                    search.offer(touch, snap);
                }
            }
        }
        if (bits.contains(ObjectSnaps::perpendicular)) {
            for (const SketchLine& line : s.lines.get()) {
                if (lastId && (line.start == *lastId || line.end == *lastId)) continue;
                const auto r = resolvedLine(s, line);
                if (!r) continue;
                if (const auto foot = segmentFoot(from, r->start, r->end)) {
                    SketchSnap snap = snapOf(SketchSnap::Kind::perpendicular);
                    snap.perpendicularTo = line.id;
                    search.offer(*foot, snap);
                }
            }
        }
        if (auto found = search.found()) {
            found->alignedWith = from;
            return *found;
        }
    }

    // Stage 7: level with one point and plumb with another.
    if (level && plumb) {
        SketchSnap snap = snapOf(SketchSnap::Kind::alignIntersection);
        snap.position = {plumb->x, level->y};
        snap.alignedWith = level;
        snap.alignedWithSecond = plumb;
        return snap;
    }

    // Stage 8: where the line tool's rubber band, half as long again past the
    // pointer, crosses a curve.
    if (bits.contains(ObjectSnaps::intersection) && tool.get() == SketchTool::line && !pending.empty()) {
        const Point2D from = pending.back();
        const Point2D far = c + (c - from) * 0.5;
        NearestSearch search(c, catchDistance);
        auto at = [&](double t) { return from + (far - from) * t; };
        for (const SketchLine& line : s.lines.get()) {
            if (contains(pendingIds, line.start) || contains(pendingIds, line.end)) continue;
            const auto r = resolvedLine(s, line);
            if (!r) continue;
            if (const auto t = segmentCrossingParameter(from, far, r->start, r->end))
                search.offer(at(*t), snapOf(SketchSnap::Kind::intersection));
        }
        for (const SketchCircle& circle : s.circles.get())
            if (const auto r = resolvedCircle(s, circle))
                for (double t : lineCircleParameters(from, far, r->centre, r->radius))
                    search.offer(at(t), snapOf(SketchSnap::Kind::intersection));
        for (const SketchArc& arc : s.arcs.get())
            if (const auto r = resolvedArc(s, arc))
                for (double t : lineCircleParameters(from, far, r->centre, r->radius))
                    if (onArc(*r, at(t))) search.offer(at(t), snapOf(SketchSnap::Kind::intersection));
        if (search.found()) return *search.found();
    }

    // Stage 9: polar tracking from the last pending point.
    if (polarTracking.get() && !pending.empty() && polarIncrement.get() > 0) {
        const Point2D anchor = pending.back();
        const Point2D v = c - anchor;
        const double reach = length(v);
        const double step = polarIncrement.get();
        const double a = std::atan2(v.y, v.x) * degrees;
        const double m = std::round(a / step) * step;
        if (reach > near && std::fabs(reach * std::sin((a - m) / degrees)) < near) {
            const double cosM = std::cos(m / degrees), sinM = std::sin(m / degrees);
            Point2D position = anchor + Point2D{cosM, sinM} * reach;
            if (snapToGrid.get()) {
                const Point2D g{gridRounded(position.x), gridRounded(position.y)};
                const Point2D w = g - anchor;
                if (std::fabs(sinM * w.x - cosM * w.y) < 1e-6 && cosM * w.x + sinM * w.y > 0) {
                    position = g;
                } else {
                    SketchSnap snap = snapOf(SketchSnap::Kind::grid);
                    snap.position = g;
                    return snap;
                }
            }
            const double k = std::fmod(std::fmod(m, 180.0) + 180.0, 180.0);
            SketchSnap snap = snapOf(std::fabs(k) < 1e-6        ? SketchSnap::Kind::horizontal
                                     : std::fabs(k - 90) < 1e-6 ? SketchSnap::Kind::vertical
                                                                : SketchSnap::Kind::polar);
            snap.position = position;
            snap.alignedWith = anchor;
            snap.polarAngle = m;
            return snap;
        }
    }

    // Stage 10: a line continued past one of its ends.
    if (bits.contains(ObjectSnaps::extension)) {
        const std::optional<std::int64_t> lastId =
            pendingIds.empty() ? std::nullopt : std::optional<std::int64_t>(pendingIds.back());
        std::optional<SketchSnap> best;
        double bestDistance = near;
        for (const SketchLine& line : s.lines.get()) {
            if (lastId && (line.start == *lastId || line.end == *lastId)) continue;
            const auto r = resolvedLine(s, line);
            if (!r) continue;
            const Point2D w = r->end - r->start;
            const double ww = dot(w, w);
            if (!(ww > 1e-12)) continue;
            const double t = dot(c - r->start, w) / ww;
            if (t >= 0 && t <= 1) continue;
            const Point2D foot = r->start + w * t;
            const double d = distance(foot, c);
            if (!(d < bestDistance)) continue;
            bestDistance = d;
            SketchSnap snap = snapOf(SketchSnap::Kind::lineExtension);
            snap.position = foot;
            snap.alignedWith = t < 0 ? r->start : r->end;
            snap.onLine = line.id;
            best = snap;
        }
        if (best) return *best;
    }

    // Stage 11: level or plumb with one point.
    if (level) {
        SketchSnap snap = snapOf(SketchSnap::Kind::alignHorizontal);
        snap.position = {gridRounded(c.x), level->y};
        snap.alignedWith = level;
        return snap;
    }
    if (plumb) {
        SketchSnap snap = snapOf(SketchSnap::Kind::alignVertical);
        snap.position = {plumb->x, gridRounded(c.y)};
        snap.alignedWith = plumb;
        return snap;
    }

    // Stage 12.
    return freeOrGrid();
}

std::vector<Point2D> SketchController::intersectionsNear(Point2D c, double t) const {
    std::vector<Point2D> crossings;
    const std::shared_ptr<Sketch> held = sketch.get();
    if (!held) return crossings;
    const Sketch& s = *held;

    struct Primitive {
        enum class Kind { segment, circle, arc } kind;
        Resolved geometry;
    };
    auto nearBox = [&](double minX, double minY, double maxX, double maxY) {
        return c.x >= minX - t && c.x <= maxX + t && c.y >= minY - t && c.y <= maxY + t;
    };
    std::vector<Primitive> kept;
    for (const SketchLine& line : s.lines.get()) {
        const auto r = resolvedLine(s, line);
        if (r && nearBox(std::min(r->start.x, r->end.x), std::min(r->start.y, r->end.y), std::max(r->start.x, r->end.x),
                         std::max(r->start.y, r->end.y)))
            kept.push_back({Primitive::Kind::segment, *r});
    }
    auto keepRound = [&](const Resolved& r, Primitive::Kind kind) {
        if (nearBox(r.centre.x - r.radius, r.centre.y - r.radius, r.centre.x + r.radius, r.centre.y + r.radius))
            kept.push_back({kind, r});
    };
    for (const SketchCircle& circle : s.circles.get())
        if (const auto r = resolvedCircle(s, circle)) keepRound(*r, Primitive::Kind::circle);
    for (const SketchArc& arc : s.arcs.get())
        if (const auto r = resolvedArc(s, arc)) keepRound(*r, Primitive::Kind::arc);

    auto onCurve = [](const Primitive& curve, Point2D p) {
        return curve.kind != Primitive::Kind::arc || onArc(curve.geometry, p);
    };
    auto curveAndSegment = [&](const Primitive& curve, const Primitive& segment) {
        const Resolved& g = segment.geometry;
        for (double u : lineCircleParameters(g.start, g.end, curve.geometry.centre, curve.geometry.radius)) {
            const Point2D p = g.start + (g.end - g.start) * u;
            if (onCurve(curve, p)) crossings.push_back(p);
        }
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            const Primitive& a = kept[i];
            const Primitive& b = kept[j];
            const bool aSegment = a.kind == Primitive::Kind::segment;
            const bool bSegment = b.kind == Primitive::Kind::segment;
            if (aSegment && bSegment) {
                const Resolved &ga = a.geometry, &gb = b.geometry;
                if (const auto u = segmentCrossingParameter(ga.start, ga.end, gb.start, gb.end))
                    crossings.push_back(ga.start + (ga.end - ga.start) * *u);
            } else if (aSegment) {
                curveAndSegment(b, a);
            } else if (bSegment) {
                curveAndSegment(a, b);
            } else {
                const Point2D ci = a.geometry.centre, cj = b.geometry.centre;
                const double ri = a.geometry.radius, rj = b.geometry.radius;
                const Point2D between = cj - ci;
                const double d = length(between);
                // Tangent contact gives no crossing.
                if (!(d > 1e-9 && d < ri + rj - 1e-9 && std::fabs(ri - rj) + 1e-9 < d)) continue;
                const double along = (ri * ri - rj * rj + d * d) / (2 * d);
                const double h = std::sqrt(std::max(ri * ri - along * along, 0.0));
                const Point2D base = ci + between * (along / d);
                const Point2D across{-between.y / d, between.x / d};
                for (const Point2D& p : {base + across * h, base - across * h})
                    if (onCurve(a, p) && onCurve(b, p)) crossings.push_back(p);
            }
        }
    }
    return crossings;
}

}  // namespace morvo
