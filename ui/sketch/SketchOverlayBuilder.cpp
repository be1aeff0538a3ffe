#include "ui/sketch/SketchOverlayBuilder.h"

#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "ui/sketch/SketchPointerFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace morvo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kFullTurn = 96;
constexpr int kSplineSamples = 16;
constexpr double kBlamedPointArm = 1.2;  // mm, the same at every zoom

Point2D onCircle(Point2D centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

void segment(std::vector<Point2D>& lines, Point2D a, Point2D b) {
    lines.push_back(a);
    lines.push_back(b);
}

void closedPolygon(std::vector<Point2D>& lines, const std::vector<Point2D>& polygon) {
    for (std::size_t k = 0; k < polygon.size(); ++k) segment(lines, polygon[k], polygon[(k + 1) % polygon.size()]);
}

// Everything the overlay draws in plane coordinates, layer by layer, before
// the plane maps it into the world.
struct PlaneOverlay {
    std::vector<Point2D> curves, construction, guides, hovered, selectedCurves, preview, points, selectedPoints,
        pickedRegions, blamed, snapMarker, doomed;
};

// One curve's line list; empty when it cannot be drawn.
std::vector<Point2D> lineOf(const Sketch& s, const SketchLine& l) {
    const auto a = s.point(l.start), b = s.point(l.end);
    if (!a || !b) return {};
    return {a->position(), b->position()};
}

std::vector<Point2D> arcOf(const Sketch& s, const SketchArc& a) {
    const auto c = s.point(a.center), p = s.point(a.start), q = s.point(a.end);
    if (!c || !p || !q) return {};
    return arcPolyline(c->position(), p->position(), q->position());
}

std::vector<Point2D> circleOf(const Sketch& s, const SketchCircle& c, bool hatched) {
    const auto centre = s.point(c.center);
    if (!centre) return {};
    std::vector<Point2D> lines = circlePolyline(kFullTurn, centre->position(), c.radius);
    if (hatched && c.isInverted) {
        const std::vector<Point2D> hatch = invertedHatch(centre->position(), c.radius);
        lines.insert(lines.end(), hatch.begin(), hatch.end());
    }
    return lines;
}

std::vector<Point2D> splineOf(const Sketch& s, const SketchSpline& spline) {
    const std::vector<Point2D> samples = s.splinePolyline(spline.id, kSplineSamples);
    std::vector<Point2D> lines;
    if (samples.size() < 2) return lines;
    for (std::size_t k = 0; k + 1 < samples.size(); ++k) segment(lines, samples[k], samples[k + 1]);
    return lines;
}

std::vector<Point2D> ellipseOf(const Sketch& s, const SketchEllipse& e) {
    const auto centre = s.point(e.center);
    if (!centre) return {};
    return ellipsePolyline(e, kFullTurn, centre->position());
}

Point2D rotated(Point2D v, double angle) {
    return {v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle)};
}

void addBlame(const Sketch& s, PlaneOverlay& out) {
    if (s.failedConstraintIds->empty()) return;
    auto append = [&](const std::vector<Point2D>& lines) { out.blamed.insert(out.blamed.end(), lines.begin(), lines.end()); };
    for (std::int64_t id : blamedIds(s)) {
        if (const auto l = s.line(id)) {
            append(lineOf(s, *l));
        } else if (const auto a = s.arc(id)) {
            append(arcOf(s, *a));
        } else if (const auto c = s.circle(id)) {
            append(circleOf(s, *c, false));
        } else if (const auto p = s.point(id)) {
            segment(out.blamed, {p->x - kBlamedPointArm, p->y}, {p->x + kBlamedPointArm, p->y});
            segment(out.blamed, {p->x, p->y - kBlamedPointArm}, {p->x, p->y + kBlamedPointArm});
        }
    }
}

void addCurves(const SketchController& controller, const Sketch& s, PlaneOverlay& out) {
    const auto& selected = controller.selection.get();
    const auto& hover = controller.hovered.get();
    auto place = [&](SketchSelection entity, bool construction, const std::vector<Point2D>& lines) {
        std::vector<Point2D>* layer = &out.curves;
        if (hover == entity && !selected.count(entity))
            layer = &out.hovered;
        else if (selected.count(entity))
            layer = &out.selectedCurves;
        else if (construction)
            layer = &out.construction;
        layer->insert(layer->end(), lines.begin(), lines.end());
    };
    for (const SketchLine& l : s.lines.get()) place(SketchSelection::line(l.id), l.isConstruction, lineOf(s, l));
    for (const SketchArc& a : s.arcs.get()) place(SketchSelection::arc(a.id), a.isConstruction, arcOf(s, a));
    for (const SketchSpline& p : s.splines.get())
        place(SketchSelection::spline(p.id), p.isConstruction, splineOf(s, p));
    for (const SketchCircle& c : s.circles.get())
        place(SketchSelection::circle(c.id), c.isConstruction, circleOf(s, c, true));
    for (const SketchEllipse& e : s.ellipses.get())
        place(SketchSelection::ellipse(e.id), e.isConstruction, ellipseOf(s, e));
}

}  // namespace

Float3 sketchWorldVertex(const SketchPlane& plane, Point2D point) {
    const MKVec3 w = plane.worldPoint(point.x, point.y);
    return {static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)};
}

std::vector<Float3> sketchWorldPoints(const SketchPlane& plane, const std::vector<Point2D>& points) {
    std::vector<Float3> vertices;
    vertices.reserve(points.size());
    for (const Point2D& p : points) vertices.push_back(sketchWorldVertex(plane, p));
    return vertices;
}

std::vector<Point2D> arcPolyline(Point2D centre, Point2D start, Point2D end) {
    const double r = std::hypot(start.x - centre.x, start.y - centre.y);
    if (r <= 1e-9) return {};
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    // Counter-clockwise always; an end at the start's angle is a full turn.
    while (a1 <= a0) a1 += kTwoPi;
    const int n = std::max(6, static_cast<int>((a1 - a0) / kTwoPi * kFullTurn));
    std::vector<Point2D> lines;
    lines.reserve(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        segment(lines, onCircle(centre, r, a0 + (a1 - a0) * i / n), onCircle(centre, r, a0 + (a1 - a0) * (i + 1) / n));
    return lines;
}

std::vector<Point2D> circlePolyline(int segments, Point2D centre, double radius) {
    std::vector<Point2D> lines;
    if (radius <= 1e-9 || segments <= 0) return lines;
    for (int i = 0; i < segments; ++i)
        segment(lines, onCircle(centre, radius, kTwoPi * i / segments),
                onCircle(centre, radius, kTwoPi * (i + 1) / segments));
    return lines;
}

std::vector<Point2D> ellipsePolyline(const SketchEllipse& ellipse, int segments, Point2D centre) {
    std::vector<Point2D> lines;
    if (!(ellipse.majorRadius > 1e-9 && ellipse.minorRadius > 1e-9) || segments <= 0) return lines;
    auto at = [&](double t) {
        const Point2D v =
            rotated({ellipse.majorRadius * std::cos(t), ellipse.minorRadius * std::sin(t)}, ellipse.rotation);
        return Point2D{centre.x + v.x, centre.y + v.y};
    };
    for (int i = 0; i < segments; ++i) segment(lines, at(kTwoPi * i / segments), at(kTwoPi * (i + 1) / segments));
    return lines;
}

std::vector<Point2D> invertedHatch(Point2D centre, double radius) {
    std::vector<Point2D> lines;
    if (radius <= 1e-9) return lines;
    const double k = 1 / std::sqrt(2.0);
    for (double c : {-0.5 * radius, 0.0, 0.5 * radius}) {
        const double h = std::sqrt(radius * radius - c * c);
        if (!(h > 1e-9)) continue;
        const Point2D mid{centre.x - c * k, centre.y + c * k};
        segment(lines, {mid.x - h * k, mid.y - h * k}, {mid.x + h * k, mid.y + h * k});
    }
    return lines;
}

std::set<std::int64_t> blamedIds(const Sketch& sketch) {
    std::set<std::int64_t> ids;
    const auto& failed = sketch.failedConstraintIds.get();
    for (const SketchConstraint& c : sketch.constraints.get()) {
        if (!failed.count(c.id)) continue;
        for (std::int64_t id : {c.pointA, c.pointB, c.entityA, c.entityB})
            if (id > 0) ids.insert(id);
    }
    return ids;
}

bool regionHasSeed(const std::vector<Vec2>& seeds, const SketchRegion& region) {
    return std::any_of(seeds.begin(), seeds.end(), [&](const Vec2& seed) { return region.contains({seed.x, seed.y}); });
}

std::vector<Float3> gripPoints(const SketchController& controller) {
    const Sketch& s = *controller.sketch.get();
    std::vector<Point2D> grips;
    for (const SketchSelection& member : controller.selection.get()) {
        switch (member.kind) {
        case SketchSelection::Kind::line: {
            const auto l = s.line(member.id);
            const auto a = l ? s.point(l->start) : std::nullopt, b = l ? s.point(l->end) : std::nullopt;
            if (a && b) grips.insert(grips.end(), {a->position(), b->position(), {(a->x + b->x) / 2, (a->y + b->y) / 2}});
            break;
        }
        case SketchSelection::Kind::arc: {
            const auto arc = s.arc(member.id);
            const auto c = arc ? s.point(arc->center) : std::nullopt;
            const auto p = arc ? s.point(arc->start) : std::nullopt, q = arc ? s.point(arc->end) : std::nullopt;
            if (c && p && q) grips.insert(grips.end(), {c->position(), p->position(), q->position()});
            break;
        }
        case SketchSelection::Kind::circle: {
            const auto circle = s.circle(member.id);
            const auto c = circle ? s.point(circle->center) : std::nullopt;
            if (!c) break;
            const double r = circle->radius;
            grips.insert(grips.end(),
                         {c->position(), {c->x + r, c->y}, {c->x, c->y + r}, {c->x - r, c->y}, {c->x, c->y - r}});
            break;
        }
        case SketchSelection::Kind::ellipse: {
            const auto e = s.ellipse(member.id);
            const auto c = e ? s.point(e->center) : std::nullopt;
            if (!c) break;
            grips.push_back(c->position());
            for (Point2D axis : {Point2D{e->majorRadius, 0}, Point2D{0, e->minorRadius}, Point2D{-e->majorRadius, 0},
                                 Point2D{0, -e->minorRadius}}) {
                const Point2D v = rotated(axis, e->rotation);
                grips.push_back({c->x + v.x, c->y + v.y});
            }
            break;
        }
        case SketchSelection::Kind::point:
        case SketchSelection::Kind::spline:
            break;
        }
    }
    return sketchWorldPoints(s.plane.get(), grips);
}

double signedLineOffset(Point2D p, Point2D a, Point2D b) {
    const Point2D d{b.x - a.x, b.y - a.y};
    const double length = std::hypot(d.x, d.y);
    if (length <= 1e-9) return 0;
    return ((p.x - a.x) * -d.y + (p.y - a.y) * d.x) / length;
}

std::vector<Point2D> linearDimensionLines(Point2D a, Point2D b, double offset, double arrow) {
    std::vector<Point2D> lines;
    const Point2D d{b.x - a.x, b.y - a.y};
    const double length = std::hypot(d.x, d.y);
    if (length <= 1e-9) return lines;
    const Point2D n{-d.y / length, d.x / length}, t{d.x / length, d.y / length};
    auto along = [](Point2D p, Point2D v, double k) { return Point2D{p.x + v.x * k, p.y + v.y * k}; };
    const Point2D da = along(a, n, offset), db = along(b, n, offset);
    segment(lines, da, db);
    // The extension lines run a little past the dimension line.
    const double overshoot = std::min(0.06 * length, 0.12 * std::fabs(offset));
    const double reach = offset >= 0 ? offset + overshoot : offset - overshoot;
    segment(lines, a, along(a, n, reach));
    segment(lines, b, along(b, n, reach));
    const double head = std::min(arrow, length / 3);
    if (head > 1e-9) {
        for (const auto& [tip, inward] : {std::pair{da, t}, std::pair{db, Point2D{-t.x, -t.y}}}) {
            const Point2D back = along(tip, inward, head);
            segment(lines, tip, along(back, n, 0.35 * head));
            segment(lines, tip, along(back, n, -0.35 * head));
        }
    }
    return lines;
}

SketchOverlay makeOverlay(const SketchController& controller) {
    const Sketch& s = *controller.sketch.get();
    PlaneOverlay out;

    addBlame(s, out);

    if (controller.showsOpenEnds.get()) {
        // Sized with the zoom so the crosses read the same at any scale.
        const double k = 6 * controller.snapScale.get();
        for (std::int64_t id : s.looseEnds()) {
            const auto p = s.point(id);
            if (!p) continue;
            segment(out.blamed, {p->x - k, p->y - k}, {p->x + k, p->y + k});
            segment(out.blamed, {p->x - k, p->y + k}, {p->x + k, p->y - k});
        }
    }

    if (const auto axisId = controller.liveMirrorAxisId.get()) {
        const auto axis = s.line(*axisId);
        const auto a = axis ? s.point(axis->start) : std::nullopt, b = axis ? s.point(axis->end) : std::nullopt;
        const double length = a && b ? std::hypot(b->x - a->x, b->y - a->y) : 0;
        if (length > 1e-9) {
            const Point2D t{(b->x - a->x) / length, (b->y - a->y) / length};
            const double reach = 3 * std::max(length, 1.0);
            out.guides = {{a->x - t.x * reach, a->y - t.y * reach}, {b->x + t.x * reach, b->y + t.y * reach}};
        }
    }

    if (const auto& seeds = controller.pickedRegionSeeds.get(); !seeds.empty()) {
        for (const SketchRegion& region : s.regions()) {
            if (!regionHasSeed(seeds, region)) continue;
            closedPolygon(out.pickedRegions, region.outerPolygon);
            for (const auto& hole : region.holePolygons) closedPolygon(out.pickedRegions, hole);
        }
    }

    addCurves(controller, s, out);

    const auto& selected = controller.selection.get();
    for (const SketchPoint& p : s.points.get())
        (selected.count(SketchSelection::point(p.id)) ? out.selectedPoints : out.points).push_back(p.position());

    const auto boxStart = controller.boxStart.get(), boxCurrent = controller.boxCurrent.get();
    if (boxStart && boxCurrent && std::hypot(boxCurrent->x - boxStart->x, boxCurrent->y - boxStart->y) > 1e-6)
        closedPolygon(out.preview,
                      {*boxStart, {boxCurrent->x, boxStart->y}, *boxCurrent, {boxStart->x, boxCurrent->y}});

    // Only what the pointer step draws is copied by the live modes, never the
    // selection box before it.
    const std::size_t previewStart = out.preview.size();
    const auto target = controller.snappedCursor();
    if (target) {
        PointerFeedback feedback;
        addPointerFeedback(controller, *target, feedback);
        out.preview.insert(out.preview.end(), feedback.preview.begin(), feedback.preview.end());
        out.doomed = std::move(feedback.doomed);
        out.snapMarker = std::move(feedback.snapMarker);
        out.guides.insert(out.guides.end(), feedback.guides.begin(), feedback.guides.end());
    }

    const double arrow = 7 * controller.snapScale.get();
    for (const SketchConstraint& c : s.constraints.get()) {
        if (c.kind != MKConstraintKind::distance) continue;
        const auto a = s.point(c.pointA), b = s.point(c.pointB);
        if (!a || !b) continue;
        const auto offset = s.dimensionOffset(c);
        if (!offset) continue;
        const std::vector<Point2D> lines = linearDimensionLines(a->position(), b->position(), *offset, arrow);
        out.construction.insert(out.construction.end(), lines.begin(), lines.end());
    }

    const SketchPlane plane = s.plane.get();
    SketchOverlay overlay;
    overlay.curves = sketchWorldPoints(plane, out.curves);
    overlay.construction = sketchWorldPoints(plane, out.construction);
    overlay.guides = sketchWorldPoints(plane, out.guides);
    overlay.hovered = sketchWorldPoints(plane, out.hovered);
    overlay.selectedCurves = sketchWorldPoints(plane, out.selectedCurves);
    overlay.preview = sketchWorldPoints(plane, out.preview);
    overlay.points = sketchWorldPoints(plane, out.points);
    overlay.selectedPoints = sketchWorldPoints(plane, out.selectedPoints);
    overlay.pickedRegions = sketchWorldPoints(plane, out.pickedRegions);
    overlay.blamed = sketchWorldPoints(plane, out.blamed);
    overlay.snapMarker = sketchWorldPoints(plane, out.snapMarker);
    overlay.doomed = sketchWorldPoints(plane, out.doomed);
    if (target) appendLiveCopies(controller, overlay, previewStart);
    overlay.grips = gripPoints(controller);
    return overlay;
}

}  // namespace morvo
