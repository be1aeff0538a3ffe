#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <cmath>

namespace morvo {
namespace {

// Identifiers for points at the positions, in order; the positions are all
// known before the first point is added.
std::vector<std::int64_t> addPointsAt(Sketch& sketch, const std::vector<Point2D>& positions) {
    std::vector<std::int64_t> added;
    for (const Point2D& at : positions) added.push_back(sketch.addPoint(at.x, at.y));
    return added;
}

}  // namespace

std::optional<Sketch::SlotIds> Sketch::addSlot(Point2D from, Point2D to, double width) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (!(length > 1e-6) || !(width > 1e-6)) return std::nullopt;
    const double c = (to.x - from.x) / length, s = (to.y - from.y) / length;
    const Point2D o{-s * width / 2, c * width / 2};

    const std::int64_t a = addPoint(from.x, from.y);
    const std::int64_t b = addPoint(to.x, to.y);
    const std::int64_t p1 = addPoint(from.x + o.x, from.y + o.y);
    const std::int64_t p2 = addPoint(to.x + o.x, to.y + o.y);
    const std::int64_t p3 = addPoint(to.x - o.x, to.y - o.y);
    const std::int64_t p4 = addPoint(from.x - o.x, from.y - o.y);
    const std::int64_t line1 = addLine(p1, p2);
    const std::int64_t line2 = addLine(p3, p4);
    const std::int64_t arcB = addArc(b, p3, p2);
    const std::int64_t arcA = addArc(a, p1, p4);

    auto rule = [this](MKConstraintKind kind, std::int64_t entityA, std::int64_t entityB, std::int32_t other) {
        SketchConstraint added;
        added.id = allocateId();
        added.kind = kind;
        added.entityA = entityA;
        added.entityB = entityB;
        added.other = other;
        constraints.edit([&](auto& all) { all.push_back(added); });
    };
    rule(MKConstraintKind::lineTangent, arcB, line1, 1);
    rule(MKConstraintKind::lineTangent, arcA, line1, 0);
    rule(MKConstraintKind::lineTangent, arcB, line2, 0);
    rule(MKConstraintKind::lineTangent, arcA, line2, 1);
    rule(MKConstraintKind::equalRadius, arcA, arcB, 0);
    // An axis-parallel slot stays axis-parallel when solved.
    if (std::fabs(s) < 1e-9)
        rule(MKConstraintKind::horizontal, line1, -1, 0);
    else if (std::fabs(c) < 1e-9)
        rule(MKConstraintKind::vertical, line1, -1, 0);
    return SlotIds{{line1, line2}, {arcA, arcB}};
}

std::vector<std::int64_t> Sketch::divideLine(std::int64_t lineId, int parts) {
    const auto l = line(lineId);
    const auto s = l ? point(l->start) : std::nullopt;
    const auto e = l ? point(l->end) : std::nullopt;
    if (!s || !e) return {};
    return addPointsAt(*this, evenDivisionPoints(parts, s->position(), e->position()));
}

std::vector<std::int64_t> Sketch::divideLineEvery(std::int64_t lineId, double spacing) {
    const auto l = line(lineId);
    const auto s = l ? point(l->start) : std::nullopt;
    const auto e = l ? point(l->end) : std::nullopt;
    if (!s || !e) return {};
    return addPointsAt(*this, spacedDivisionPoints(s->position(), e->position(), spacing));
}

}  // namespace morvo
