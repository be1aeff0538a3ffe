#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

double cross(Point2D a, Point2D b) { return a.x * b.y - a.y * b.x; }
double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void Sketch::extendLine(std::int64_t lineId, Point2D toward) {
    const auto l = line(lineId);
    const auto ps = l ? point(l->start) : std::nullopt, pe = l ? point(l->end) : std::nullopt;
    if (!ps || !pe) throw EditFailure(EditError::notFound);
    const Point2D s{ps->x, ps->y}, e{pe->x, pe->y};
    const bool movesEnd = distance(toward, e) < distance(toward, s);
    const Point2D fixed = movesEnd ? s : e, moving = movesEnd ? e : s;
    const Point2D d{moving.x - fixed.x, moving.y - fixed.y};
    if (std::hypot(d.x, d.y) <= 1e-9) throw EditFailure(EditError::notFound);

    double best = std::numeric_limits<double>::infinity();
    for (const auto& other : lines.get()) {
        if (other.id == lineId) continue;
        const auto q1 = point(other.start), q2 = point(other.end);
        if (!q1 || !q2) continue;
        const Point2D e2{q2->x - q1->x, q2->y - q1->y}, f{q1->x - fixed.x, q1->y - fixed.y};
        const double den = cross(d, e2);
        if (std::fabs(den) <= 1e-12) continue;
        const double k = cross(f, e2) / den, m = cross(f, d) / den;
        if (k > 1.000001 && m >= -1e-6 && m <= 1.000001) best = std::min(best, k);
    }
    // Circles and arcs count up to a thousand line lengths ahead.
    for (double q : arcCrossingParameters(fixed, {fixed.x + 1000 * d.x, fixed.y + 1000 * d.y}))
        if (1000 * q > 1.000001) best = std::min(best, 1000 * q);
    if (!std::isfinite(best)) throw EditFailure(EditError::noIntersection);
    setPoint(movesEnd ? l->end : l->start, {fixed.x + best * d.x, fixed.y + best * d.y});
    solve();
}

void Sketch::extendLineToLine(std::int64_t lineId, std::int64_t boundaryId) {
    const auto a = line(lineId), b = line(boundaryId);
    if (!a || !b) throw EditFailure(EditError::notFound);
    const auto sa = point(a->start), ea = point(a->end), sb = point(b->start), eb = point(b->end);
    if (!sa || !ea || !sb || !eb) throw EditFailure(EditError::notFound);
    const Point2D dA{ea->x - sa->x, ea->y - sa->y}, dB{eb->x - sb->x, eb->y - sb->y};
    const double den = cross(dA, dB);
    if (std::fabs(den) <= 1e-12) throw EditFailure(EditError::noIntersection);
    const double w = cross({sb->x - sa->x, sb->y - sa->y}, dB) / den;
    const Point2D x{sa->x + w * dA.x, sa->y + w * dA.y};
    const bool movesEnd = distance(x, {ea->x, ea->y}) < distance(x, {sa->x, sa->y});
    setPoint(movesEnd ? a->end : a->start, x);
    solve();
}

std::int64_t Sketch::splitLine(std::int64_t lineId, Point2D at) {
    const auto l = line(lineId);
    const auto ps = l ? point(l->start) : std::nullopt, pe = l ? point(l->end) : std::nullopt;
    if (!ps || !pe) throw EditFailure(EditError::notFound);
    const Point2D s{ps->x, ps->y}, d{pe->x - ps->x, pe->y - ps->y};
    const double len = std::hypot(d.x, d.y);
    if (len <= 1e-9) throw EditFailure(EditError::notFound);
    const double margin = 1e-6 / len + 0.001;
    const double u = ((at.x - s.x) * d.x + (at.y - s.y) * d.y) / (len * len);
    const bool allowed = margin < 0.02 ? (u > margin && u < 1 - margin) : (u > 0.02 && u < 0.98);
    if (!allowed) throw EditFailure(EditError::notFound);

    const std::int64_t m = addPoint(s.x + u * d.x, s.y + u * d.y);
    replaceEndpoint(lineId, l->end, m);
    const std::int64_t second = addLine(m, l->end);
    SketchConstraint inLine;
    inLine.id = allocateId();
    inLine.kind = MKConstraintKind::parallel;
    inLine.entityA = lineId;
    inLine.entityB = second;
    constraints.edit([&](auto& all) { all.push_back(inLine); });
    solve();
    return second;
}

std::int64_t Sketch::splitArc(std::int64_t arcId, Point2D at) {
    const auto a = arc(arcId);
    const auto pc = a ? point(a->center) : std::nullopt, ps = a ? point(a->start) : std::nullopt,
               pe = a ? point(a->end) : std::nullopt;
    if (!pc || !ps || !pe) throw EditFailure(EditError::notFound);
    const Point2D c{pc->x, pc->y};
    const double r = distance(c, {ps->x, ps->y}), reach = distance(c, at);
    if (!(r > 1e-9 && reach > 1e-9)) throw EditFailure(EditError::notFound);
    const double a0 = std::atan2(ps->y - c.y, ps->x - c.x);
    double sweep = std::atan2(pe->y - c.y, pe->x - c.x) - a0;
    while (sweep < 0) sweep += 2 * M_PI;
    const Point2D q{c.x + r * (at.x - c.x) / reach, c.y + r * (at.y - c.y) / reach};
    double angle = std::atan2(q.y - c.y, q.x - c.x) - a0;
    while (angle < 0) angle += 2 * M_PI;
    if (!(sweep > 1e-6 && angle > 1e-4 && angle < sweep - 1e-4)) throw EditFailure(EditError::notFound);

    const std::int64_t m = addPoint(q.x, q.y);
    const std::int64_t oldEnd = a->end;
    const std::ptrdiff_t index =
        std::find_if(arcs->begin(), arcs->end(), [&](const SketchArc& r2) { return r2.id == arcId; }) - arcs->begin();
    arcs.edit([&](auto& all) { all[index].end = m; });
    const std::int64_t second = addArc(a->center, m, oldEnd);
    solve();
    return second;
}

void Sketch::joinLines(std::int64_t lineA, std::int64_t lineB) {
    if (lineA == lineB || lines->empty()) throw EditFailure(EditError::notFound);
    const auto keep = line(std::min(lineA, lineB)), drop = line(std::max(lineA, lineB));
    if (!keep || !drop) throw EditFailure(EditError::notFound);
    auto onDrop = [&](std::int64_t p) { return p == drop->start || p == drop->end; };
    std::int64_t shared;
    if (onDrop(keep->end))
        shared = keep->end;
    else if (onDrop(keep->start))
        shared = keep->start;
    else
        throw EditFailure(EditError::needTwoConnectedLines);
    const std::int64_t farKeep = keep->end == shared ? keep->start : keep->end;
    const std::int64_t farDrop = drop->end == shared ? drop->start : drop->end;
    if (farKeep == farDrop) throw EditFailure(EditError::notEndToEnd);
    const auto h = point(shared), fk = point(farKeep), fd = point(farDrop);
    if (!h || !fk || !fd) throw EditFailure(EditError::notFound);
    const double lk = std::hypot(fk->x - h->x, fk->y - h->y), ld = std::hypot(fd->x - h->x, fd->y - h->y);
    if (!(lk > 1e-9 && ld > 1e-9)) throw EditFailure(EditError::notFound);
    const Point2D uk{(fk->x - h->x) / lk, (fk->y - h->y) / lk}, ud{(fd->x - h->x) / ld, (fd->y - h->y) / ld};
    if (std::fabs(cross(uk, ud)) > 0.00873) throw EditFailure(EditError::notCollinear);
    if (uk.x * ud.x + uk.y * ud.y >= 0) throw EditFailure(EditError::notEndToEnd);

    const std::set<std::int64_t> referencedBefore = referencedPointIds();
    replaceEndpoint(keep->id, shared, farDrop);
    lines.edit([&](auto& all) { std::erase_if(all, [&](const SketchLine& l) { return l.id == drop->id; }); });
    constraints.edit([&](auto& all) {
        std::erase_if(all, [&](const SketchConstraint& c) {
            return c.entityA == drop->id || c.entityB == drop->id || c.pointA == shared || c.pointB == shared;
        });
    });
    dropOrphanedPoints(referencedBefore);
    dropDanglingConstraints();
    solve();
}

}  // namespace morvo
