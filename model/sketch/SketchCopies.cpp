#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>

namespace morvo {

namespace {

void markLastConstruction(auto& property, bool isConstruction) {
    if (isConstruction) property.edit([](auto& all) { all.back().isConstruction = true; });
}

}  // namespace

void Sketch::mirror(const std::unordered_set<SketchSelection>& selection, std::int64_t axisLineId) {
    const auto axis = line(axisLineId);
    const auto ps = axis ? point(axis->start) : std::nullopt, pe = axis ? point(axis->end) : std::nullopt;
    if (!ps || !pe) throw EditFailure(EditError::notFound);
    const Point2D s{ps->x, ps->y};
    const double len = std::hypot(pe->x - ps->x, pe->y - ps->y);
    if (len <= 1e-9) throw EditFailure(EditError::notFound);
    const Point2D u{(pe->x - ps->x) / len, (pe->y - ps->y) / len};
    const double alpha = std::atan2(u.y, u.x);

    std::map<std::int64_t, std::int64_t> images;
    // A point's image reuses any point already there (one on the axis maps to itself).
    auto image = [&](std::int64_t pointId) -> std::optional<std::int64_t> {
        if (auto it = images.find(pointId); it != images.end()) return it->second;
        const auto p = point(pointId);
        if (!p) return std::nullopt;
        const Point2D rel{p->x - s.x, p->y - s.y};
        const double along = u.x * rel.x + u.y * rel.y;
        const Point2D mirrored{s.x + 2 * u.x * along - rel.x, s.y + 2 * u.y * along - rel.y};
        std::optional<std::int64_t> found;
        for (const auto& q : points.get()) {
            if (std::hypot(q.x - mirrored.x, q.y - mirrored.y) < 0.001) {
                found = q.id;
                break;
            }
        }
        const std::int64_t result = found ? *found : addPoint(mirrored.x, mirrored.y);
        images[pointId] = result;
        return result;
    };

    for (const SketchSelection& member : selection) {
        switch (member.kind) {
        case SketchSelection::Kind::point:
            break;
        case SketchSelection::Kind::line: {
            const auto l = line(member.id);
            if (!l) break;
            const auto a = image(l->start);
            const auto b = a ? image(l->end) : std::nullopt;
            if (!a || !b) break;
            addLine(*b, *a);
            markLastConstruction(lines, l->isConstruction);
            break;
        }
        case SketchSelection::Kind::arc: {
            const auto a = arc(member.id);
            if (!a) break;
            const auto o = image(a->center);
            const auto start = o ? image(a->start) : std::nullopt;
            const auto end = start ? image(a->end) : std::nullopt;
            if (!end) break;
            addArc(*o, *end, *start);
            break;
        }
        case SketchSelection::Kind::circle: {
            const auto c = circle(member.id);
            const auto o = c ? image(c->center) : std::nullopt;
            if (o) addCircle(*o, c->radius);
            break;
        }
        case SketchSelection::Kind::ellipse: {
            const auto e = ellipse(member.id);
            const auto o = e ? image(e->center) : std::nullopt;
            if (!o) break;
            double rotation = 2 * alpha - e->rotation;
            if (e->majorRadius < e->minorRadius) rotation += M_PI / 2;
            const SketchEllipse copy{
                allocateId(), *o,   std::max(e->majorRadius, e->minorRadius), std::min(e->majorRadius, e->minorRadius),
                rotation,     false};
            ellipses.edit([&](auto& all) { all.push_back(copy); });
            break;
        }
        case SketchSelection::Kind::spline: {
            const auto sp = spline(member.id);
            if (!sp) break;
            std::vector<std::int64_t> mirrored;
            for (std::int64_t p : sp->points) {
                const auto i = image(p);
                if (!i) break;
                mirrored.push_back(*i);
            }
            if (mirrored.size() != sp->points.size()) break;
            std::reverse(mirrored.begin(), mirrored.end());
            addSpline(mirrored, sp->isClosed);
            break;
        }
        }
    }
    solve();
}

void Sketch::offsetLines(const std::unordered_set<SketchSelection>& selection, double distance) {
    bool any = false;
    for (const SketchSelection& member : selection) {
        if (member.kind != SketchSelection::Kind::line) continue;
        const auto l = line(member.id);
        const auto ps = l ? point(l->start) : std::nullopt, pe = l ? point(l->end) : std::nullopt;
        if (!ps || !pe) continue;
        const double len = std::hypot(pe->x - ps->x, pe->y - ps->y);
        if (len <= 1e-9) continue;
        const Point2D o{distance * -(pe->y - ps->y) / len, distance * (pe->x - ps->x) / len};
        const std::int64_t a = addPoint(ps->x + o.x, ps->y + o.y);
        const std::int64_t b = addPoint(pe->x + o.x, pe->y + o.y);
        addLine(a, b);
        markLastConstruction(lines, l->isConstruction);
        any = true;
    }
    if (!any) throw EditFailure(EditError::notFound);
    solve();
}

std::optional<std::int64_t> Sketch::copyPoint(std::int64_t pointId, std::map<std::int64_t, std::int64_t>& pointMap,
                                              const std::function<Point2D(Point2D)>& transform) {
    if (auto it = pointMap.find(pointId); it != pointMap.end()) return it->second;
    const auto p = point(pointId);
    if (!p) return std::nullopt;
    const Point2D moved = transform({p->x, p->y});
    const std::int64_t copy = addPoint(moved.x, moved.y);
    pointMap[pointId] = copy;
    return copy;
}

namespace {

void addCopy(Sketch& sketch, const std::unordered_set<SketchSelection>& selection,
             const std::function<Point2D(Point2D)>& transform) {
    std::map<std::int64_t, std::int64_t> map;
    auto copy = [&](std::int64_t id) { return sketch.copyPoint(id, map, transform); };
    for (const SketchSelection& member : selection) {
        switch (member.kind) {
        case SketchSelection::Kind::point:
            copy(member.id);
            break;
        case SketchSelection::Kind::line: {
            const auto l = sketch.line(member.id);
            if (!l) break;
            const auto a = copy(l->start);
            const auto b = a ? copy(l->end) : std::nullopt;
            if (!b) break;
            sketch.addLine(*a, *b);
            markLastConstruction(sketch.lines, l->isConstruction);
            break;
        }
        case SketchSelection::Kind::arc: {
            const auto a = sketch.arc(member.id);
            if (!a) break;
            const auto o = copy(a->center);
            const auto s = o ? copy(a->start) : std::nullopt;
            const auto e = s ? copy(a->end) : std::nullopt;
            if (!e) break;
            sketch.addArc(*o, *s, *e);
            markLastConstruction(sketch.arcs, a->isConstruction);
            break;
        }
        case SketchSelection::Kind::circle: {
            const auto c = sketch.circle(member.id);
            const auto o = c ? copy(c->center) : std::nullopt;
            if (!o) break;
            sketch.addCircle(*o, c->radius);
            markLastConstruction(sketch.circles, c->isConstruction);
            break;
        }
        case SketchSelection::Kind::ellipse: {
            const auto e = sketch.ellipse(member.id);
            const auto centre = e ? sketch.point(e->center) : std::nullopt;
            const auto o = centre ? copy(e->center) : std::nullopt;
            if (!o) break;
            const Point2D c{centre->x, centre->y};
            const Point2D tc = transform(c);
            const Point2D tr = transform({c.x + std::cos(e->rotation), c.y + std::sin(e->rotation)});
            double rotation = std::atan2(tr.y - tc.y, tr.x - tc.x);
            if (e->majorRadius < e->minorRadius) rotation += M_PI / 2;
            const SketchEllipse added{sketch.allocateId(),
                                      *o,
                                      std::max(e->majorRadius, e->minorRadius),
                                      std::min(e->majorRadius, e->minorRadius),
                                      rotation,
                                      e->isConstruction};
            sketch.ellipses.edit([&](auto& all) { all.push_back(added); });
            break;
        }
        case SketchSelection::Kind::spline: {
            const auto sp = sketch.spline(member.id);
            if (!sp) break;
            std::vector<std::int64_t> copies;
            for (std::int64_t p : sp->points)
                if (const auto c = copy(p)) copies.push_back(*c);
            if (copies.size() != sp->points.size()) break;
            if (sketch.addSpline(copies, sp->isClosed)) markLastConstruction(sketch.splines, sp->isConstruction);
            break;
        }
        }
    }
}

}  // namespace

void Sketch::addTranslatedCopy(const std::unordered_set<SketchSelection>& selection, Point2D offset) {
    addCopy(*this, selection, [offset](Point2D p) { return Point2D{p.x + offset.x, p.y + offset.y}; });
}

void Sketch::addRotatedCopy(const std::unordered_set<SketchSelection>& selection, Point2D centre, double cos,
                            double sin) {
    addCopy(*this, selection, [=](Point2D p) {
        return Point2D{centre.x + cos * (p.x - centre.x) - sin * (p.y - centre.y),
                       centre.y + sin * (p.x - centre.x) + cos * (p.y - centre.y)};
    });
}

void Sketch::linearRepeat(const std::unordered_set<SketchSelection>& selection, int count, Point2D step) {
    if (count <= 1 || std::hypot(step.x, step.y) <= 1e-9 || selection.empty()) throw EditFailure(EditError::notFound);
    for (int k = 1; k < count; ++k) addTranslatedCopy(selection, {step.x * k, step.y * k});
    solve();
}

}  // namespace morvo
