#include "model/sketch/Sketch.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

template <class Record>
std::optional<Record> firstWithId(const std::vector<Record>& records, std::int64_t id) {
    auto it = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    if (it == records.end()) return std::nullopt;
    return *it;
}

template <class Record>
std::ptrdiff_t indexOfId(const std::vector<Record>& records, std::int64_t id) {
    auto it = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    return it == records.end() ? -1 : it - records.begin();
}

// Flips the construction flag of the first record with the identifier.
template <class Record>
void flipConstruction(Observable<std::vector<Record>>& property, std::int64_t id) {
    const std::ptrdiff_t index = indexOfId(property.get(), id);
    if (index < 0) return;
    property.edit(
        [index](std::vector<Record>& records) { records[index].isConstruction = !records[index].isConstruction; });
}

}  // namespace

Sketch::Sketch(std::int64_t id, SketchPlane plane) : Sketch(id, PlaneRef::datum(plane.base, plane.offset), plane) {}

Sketch::Sketch(std::int64_t id, PlaneRef ref, SketchPlane plane) : id(id), planeRef(std::move(ref)), plane(plane) {}

std::shared_ptr<Sketch> Sketch::onFace(std::int64_t id, std::string faceName) {
    return std::shared_ptr<Sketch>(new Sketch(id, PlaneRef::face(std::move(faceName)), SketchPlane{}));
}

std::int64_t Sketch::allocateId() {
    const std::int64_t value = nextId.get();
    if (value == std::numeric_limits<std::int64_t>::max())
        throw SketchError("The sketch has no identifiers left to give out");
    nextId.edit([](std::int64_t& next) { ++next; });
    return value;
}

std::int64_t Sketch::addPoint(double x, double y) {
    const std::int64_t pointId = allocateId();
    points.edit([&](auto& all) { all.push_back({pointId, x, y}); });
    return pointId;
}

std::int64_t Sketch::addLine(std::int64_t start, std::int64_t end) {
    const std::int64_t lineId = allocateId();
    lines.edit([&](auto& all) { all.push_back({lineId, start, end, false}); });
    return lineId;
}

std::int64_t Sketch::addCircle(std::int64_t center, double radius) {
    const std::int64_t circleId = allocateId();
    circles.edit([&](auto& all) { all.push_back({circleId, center, radius, false, false}); });
    return circleId;
}

std::int64_t Sketch::addArc(std::int64_t center, std::int64_t start, std::int64_t end) {
    const auto c = point(center), s = point(start), e = point(end);
    if (c && s && e) {
        const double r = std::hypot(s->x - c->x, s->y - c->y);
        const double d = std::hypot(e->x - c->x, e->y - c->y);
        if (r > 1e-9 && d > 1e-9) setPoint(end, {c->x + (e->x - c->x) * r / d, c->y + (e->y - c->y) * r / d});
    }
    const std::int64_t arcId = allocateId();
    arcs.edit([&](auto& all) { all.push_back({arcId, center, start, end, false}); });
    return arcId;
}

void Sketch::addRectangle(Point2D a, Point2D b) {
    const std::int64_t p0 = addPoint(a.x, a.y);
    const std::int64_t p1 = addPoint(b.x, a.y);
    const std::int64_t p2 = addPoint(b.x, b.y);
    const std::int64_t p3 = addPoint(a.x, b.y);
    const std::int64_t bottom = addLine(p0, p1);
    const std::int64_t right = addLine(p1, p2);
    const std::int64_t top = addLine(p2, p3);
    const std::int64_t left = addLine(p3, p0);
    const std::pair<MKConstraintKind, std::int64_t> rules[] = {
        {MKConstraintKind::horizontal, bottom},
        {MKConstraintKind::horizontal, top},
        {MKConstraintKind::vertical, right},
        {MKConstraintKind::vertical, left},
    };
    for (const auto& [kind, lineId] : rules) {
        SketchConstraint rule;
        rule.id = allocateId();
        rule.kind = kind;
        rule.entityA = lineId;
        constraints.edit([&](auto& all) { all.push_back(rule); });
    }
}

void Sketch::setPoint(std::int64_t pointId, Point2D position) {
    const std::ptrdiff_t index = indexOfId(points.get(), pointId);
    if (index < 0) return;
    points.edit([&](auto& all) { all[index].x = position.x; });
    points.edit([&](auto& all) { all[index].y = position.y; });
}

void Sketch::setConstraintValue(std::int64_t constraintId, double value) {
    const std::ptrdiff_t index = indexOfId(constraints.get(), constraintId);
    if (index < 0) return;
    constraints.edit([&](auto& all) { all[index].value = value; });
}

void Sketch::setCircleRadius(std::int64_t circleId, double radius) {
    const std::ptrdiff_t index = indexOfId(circles.get(), circleId);
    if (index < 0) return;
    circles.edit([&](auto& all) { all[index].radius = radius; });
    const auto& rules = constraints.get();
    auto dimension = std::find_if(rules.begin(), rules.end(), [&](const SketchConstraint& c) {
        return c.kind == MKConstraintKind::diameter && c.entityA == circleId;
    });
    if (dimension != rules.end()) setConstraintValue(dimension->id, 2 * radius);
    solve();
}

void Sketch::setArcRadius(std::int64_t arcId, double radius) {
    const auto a = arc(arcId);
    if (!a) return;
    const auto c = point(a->center);
    if (!c) return;
    for (std::int64_t end : {a->start, a->end}) {
        const auto p = point(end);
        if (!p) continue;
        const double d = std::hypot(p->x - c->x, p->y - c->y);
        if (d <= 1e-9) continue;
        setPoint(end, {c->x + (p->x - c->x) * radius / d, c->y + (p->y - c->y) * radius / d});
    }
    solve();
}

void Sketch::removeConstraint(std::int64_t constraintId) {
    constraints.edit(
        [&](auto& all) { std::erase_if(all, [&](const SketchConstraint& c) { return c.id == constraintId; }); });
}

void Sketch::toggleConstruction(const std::unordered_set<SketchSelection>& selection) {
    for (const SketchSelection& member : selection) {
        switch (member.kind) {
        case SketchSelection::Kind::point:
            break;
        case SketchSelection::Kind::line:
            flipConstruction(lines, member.id);
            break;
        case SketchSelection::Kind::arc:
            flipConstruction(arcs, member.id);
            break;
        case SketchSelection::Kind::circle:
            flipConstruction(circles, member.id);
            break;
        case SketchSelection::Kind::ellipse:
            flipConstruction(ellipses, member.id);
            break;
        case SketchSelection::Kind::spline:
            flipConstruction(splines, member.id);
            break;
        }
    }
}

std::optional<SketchPoint> Sketch::point(std::int64_t pointId) const { return firstWithId(points.get(), pointId); }
std::optional<SketchLine> Sketch::line(std::int64_t lineId) const { return firstWithId(lines.get(), lineId); }
std::optional<SketchArc> Sketch::arc(std::int64_t arcId) const { return firstWithId(arcs.get(), arcId); }
std::optional<SketchCircle> Sketch::circle(std::int64_t circleId) const { return firstWithId(circles.get(), circleId); }
std::optional<SketchEllipse> Sketch::ellipse(std::int64_t ellipseId) const {
    return firstWithId(ellipses.get(), ellipseId);
}

std::vector<SketchPoint> Sketch::standalonePoints() const {
    std::set<std::int64_t> used;
    for (const auto& l : lines.get()) used.insert({l.start, l.end});
    for (const auto& a : arcs.get()) used.insert({a.center, a.start, a.end});
    for (const auto& c : circles.get()) used.insert(c.center);
    std::vector<SketchPoint> free;
    for (const auto& p : points.get())
        if (!used.count(p.id)) free.push_back(p);
    return free;
}

bool Sketch::isAllConstruction() const {
    auto all = [](const auto& records) {
        return std::all_of(records.begin(), records.end(), [](const auto& r) { return r.isConstruction; });
    };
    return all(lines.get()) && all(arcs.get()) && all(ellipses.get()) && all(circles.get()) && all(splines.get());
}

std::optional<std::pair<Point2D, Point2D>> Sketch::bounds() const {
    if (points->empty()) return std::nullopt;
    Point2D lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Point2D hi{-lo.x, -lo.y};
    auto widen = [&](double x, double y) {
        lo = {std::min(lo.x, x), std::min(lo.y, y)};
        hi = {std::max(hi.x, x), std::max(hi.y, y)};
    };
    for (const auto& p : points.get()) widen(p.x, p.y);
    for (const auto& c : circles.get()) {
        if (const auto centre = point(c.center)) {
            widen(centre->x - c.radius, centre->y - c.radius);
            widen(centre->x + c.radius, centre->y + c.radius);
        }
    }
    return std::make_pair(lo, hi);
}

std::vector<MKProfileSeg> Sketch::ellipseSegments(std::int64_t ellipseId) const {
    const auto e = ellipse(ellipseId);
    if (!e) return {};
    const auto c = point(e->center);
    if (!c) return {};
    const double a = e->majorRadius, b = e->minorRadius, k = 0.5522847498;
    const double cosR = std::cos(e->rotation), sinR = std::sin(e->rotation);
    auto place = [&](double px, double py) {
        return Point2D{c->x + px * cosR - py * sinR, c->y + px * sinR + py * cosR};
    };
    const double quarters[4][8] = {
        {a, 0, a, k * b, k * a, b, 0, b},
        {0, b, -k * a, b, -a, k * b, -a, 0},
        {-a, 0, -a, -k * b, -k * a, -b, 0, -b},
        {0, -b, k * a, -b, a, -k * b, a, 0},
    };
    std::vector<MKProfileSeg> segments;
    for (const auto& q : quarters) {
        const Point2D s = place(q[0], q[1]), c1 = place(q[2], q[3]), c2 = place(q[4], q[5]), t = place(q[6], q[7]);
        MKProfileSeg seg = profileBezier(s.x, s.y, c1.x, c1.y, c2.x, c2.y, t.x, t.y);
        seg.counterClockwise = 1;
        segments.push_back(seg);
    }
    return segments;
}

}  // namespace morvo
