#include "model/sketch/CurveCrossings.h"
#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

Point2D positionOf(const SketchPoint& p) { return {p.x, p.y}; }

// A constraint an edit adds: only the named fields are set.
SketchConstraint editRule(std::int64_t id, MKConstraintKind kind) {
    SketchConstraint rule;
    rule.id = id;
    rule.kind = kind;
    return rule;
}

}  // namespace

std::string Sketch::editErrorMessage(EditError error) {
    switch (error) {
    case EditError::needTwoConnectedLines:
        return "Select two lines that meet at a corner";
    case EditError::cornerTooTight:
        return "Radius is too large for this corner";
    case EditError::notFound:
        return "Nothing to edit";
    case EditError::noIntersection:
        return "Those entities do not cross";
    case EditError::notCollinear:
        return "Those lines are not in line with each other";
    case EditError::notEndToEnd:
        return "Those lines double back rather than continuing";
    }
    return {};
}

std::int64_t Sketch::pointForCut(Point2D at, std::int64_t excludingA, std::int64_t excludingB) {
    for (const auto& p : points.get())
        if (p.id != excludingA && p.id != excludingB && std::hypot(p.x - at.x, p.y - at.y) < 0.001) return p.id;
    return addPoint(at.x, at.y);
}

void Sketch::replaceEndpoint(std::int64_t lineId, std::int64_t oldPoint, std::int64_t newPoint) {
    const auto& all = lines.get();
    const auto it = std::find_if(all.begin(), all.end(), [&](const SketchLine& l) { return l.id == lineId; });
    if (it == all.end()) return;
    const std::ptrdiff_t index = it - all.begin();
    lines.edit([&](auto& records) {
        if (records[index].start == oldPoint) records[index].start = newPoint;
        if (records[index].end == oldPoint) records[index].end = newPoint;
    });
}

void Sketch::dropPointIfOrphaned(std::int64_t pointId) {
    if (referencedPointIds().count(pointId)) return;
    points.edit([&](auto& all) { std::erase_if(all, [&](const SketchPoint& p) { return p.id == pointId; }); });
    dropDanglingConstraints();
}

std::optional<std::int64_t> Sketch::splineNeighbourPoint(std::int64_t splineId, std::int64_t lineId) const {
    const auto s = spline(splineId);
    const auto l = line(lineId);
    if (!s || !l || s->isClosed || s->points.size() < 2) return std::nullopt;
    auto touches = [&](std::int64_t p) { return l->start == p || l->end == p; };
    if (touches(s->points.front())) return s->points[1];
    if (touches(s->points.back())) return s->points[s->points.size() - 2];
    return std::nullopt;
}

std::optional<Sketch::TrimSpan> Sketch::trimSpan(std::int64_t lineId, Point2D at) const {
    const auto l = line(lineId);
    if (!l) return std::nullopt;
    const auto ps = point(l->start), pe = point(l->end);
    if (!ps || !pe) return std::nullopt;
    const Point2D s = positionOf(*ps), e = positionOf(*pe), d{e.x - s.x, e.y - s.y};
    const double lengthSquared = d.x * d.x + d.y * d.y;
    if (std::sqrt(lengthSquared) <= 1e-9) return std::nullopt;

    std::vector<double> cuts;
    for (const auto& other : lines.get()) {
        if (other.id == lineId) continue;
        const auto os = point(other.start), oe = point(other.end);
        if (!os || !oe) continue;
        if (const auto t = segmentCrossingParameter(s, e, positionOf(*os), positionOf(*oe))) cuts.push_back(*t);
    }
    for (double t : arcCrossingParameters(s, e)) cuts.push_back(t);
    cuts.push_back(0);
    cuts.push_back(1);
    std::sort(cuts.begin(), cuts.end());

    const double u = ((at.x - s.x) * d.x + (at.y - s.y) * d.y) / lengthSquared;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        if (cuts[i] <= u && u <= cuts[i + 1]) return TrimSpan{cuts[i], cuts[i + 1], s, e};
    return TrimSpan{0, 1, s, e};
}

void Sketch::trim(std::int64_t lineId, Point2D at) {
    const auto span = trimSpan(lineId, at);
    if (!span) throw EditFailure(EditError::notFound);
    const SketchLine trimmed = *line(lineId);
    const Point2D s = span->start, l{span->end.x - s.x, span->end.y - s.y};
    auto along = [&](double t) { return Point2D{s.x + t * l.x, s.y + t * l.y}; };
    const bool cutBefore = span->lo > 1e-6, cutAfter = span->hi < 0.999999;

    if (cutBefore && !cutAfter) {
        const std::int64_t m = pointForCut(along(span->lo), trimmed.start, trimmed.end);
        replaceEndpoint(lineId, trimmed.end, m);
        dropPointIfOrphaned(trimmed.end);
    } else if (!cutBefore && cutAfter) {
        const std::int64_t m = pointForCut(along(span->hi), trimmed.start, trimmed.end);
        replaceEndpoint(lineId, trimmed.start, m);
        dropPointIfOrphaned(trimmed.start);
    } else if (cutBefore && cutAfter) {
        const std::int64_t a = pointForCut(along(span->lo), trimmed.start, trimmed.end);
        const std::int64_t b = pointForCut(along(span->hi), trimmed.start, trimmed.end);
        replaceEndpoint(lineId, trimmed.end, a);
        const std::int64_t after = addLine(b, trimmed.end);
        lines.edit([&](auto& all) { all.back().isConstruction = trimmed.isConstruction; });
        // Keep the two pieces in line: a copy of the line's own horizontal or
        // vertical rule, else parallel; then the far piece's start on the line.
        const auto& rules = constraints.get();
        const auto axisRule = std::find_if(rules.begin(), rules.end(), [&](const SketchConstraint& c) {
            return (c.kind == MKConstraintKind::horizontal || c.kind == MKConstraintKind::vertical) &&
                   c.entityA == lineId;
        });
        SketchConstraint inLine;
        if (axisRule != rules.end()) {
            inLine = editRule(allocateId(), axisRule->kind);
            inLine.entityA = after;
        } else {
            inLine = editRule(allocateId(), MKConstraintKind::parallel);
            inLine.entityA = lineId;
            inLine.entityB = after;
        }
        constraints.edit([&](auto& all) { all.push_back(inLine); });
        SketchConstraint onLine = editRule(allocateId(), MKConstraintKind::pointOnLine);
        onLine.pointA = b;
        onLine.entityA = lineId;
        constraints.edit([&](auto& all) { all.push_back(onLine); });
    } else {
        deleteSelection({SketchSelection::line(lineId)});
    }
    solve();
}

namespace {

struct Corner {
    std::int64_t corner = 0;
    Point2D c, farA, farB;
};

}  // namespace

// The shared test of fillet and chamfer: two lines that share exactly one end.
static Corner cornerOf(const Sketch& sketch, std::int64_t lineA, std::int64_t lineB, double size) {
    using EditError = Sketch::EditError;
    const auto a = sketch.line(lineA);
    const auto b = a ? sketch.line(lineB) : std::nullopt;
    if (!a || !b || !(size > 1e-9)) throw Sketch::EditFailure(EditError::needTwoConnectedLines);
    std::vector<std::int64_t> shared;
    for (std::int64_t p : std::set<std::int64_t>{a->start, a->end})
        if (p == b->start || p == b->end) shared.push_back(p);
    if (shared.size() != 1) throw Sketch::EditFailure(EditError::needTwoConnectedLines);
    const std::int64_t k = shared[0];
    const auto corner = sketch.point(k);
    const auto farA = sketch.point(a->start == k ? a->end : a->start);
    const auto farB = sketch.point(b->start == k ? b->end : b->start);
    if (!corner || !farA || !farB) throw Sketch::EditFailure(EditError::needTwoConnectedLines);
    return {k, positionOf(*corner), positionOf(*farA), positionOf(*farB)};
}

std::int64_t Sketch::filletCorner(std::int64_t lineA, std::int64_t lineB, double radius) {
    const Corner corner = cornerOf(*this, lineA, lineB, radius);
    const Point2D c = corner.c;
    const Point2D dA{corner.farA.x - c.x, corner.farA.y - c.y}, dB{corner.farB.x - c.x, corner.farB.y - c.y};
    const double lA = std::hypot(dA.x, dA.y), lB = std::hypot(dB.x, dB.y);
    if (!(lA > 1e-9 && lB > 1e-9)) throw EditFailure(EditError::cornerTooTight);
    const Point2D uA{dA.x / lA, dA.y / lA}, uB{dB.x / lB, dB.y / lB};
    const double theta = std::acos(std::clamp(uA.x * uB.x + uA.y * uB.y, -1.0, 1.0));
    if (!(theta > 1e-4 && theta < M_PI - 1e-4)) throw EditFailure(EditError::cornerTooTight);
    const double t = radius / std::tan(theta / 2);
    if (!(t < lA - 1e-9 && t < lB - 1e-9)) throw EditFailure(EditError::cornerTooTight);
    const Point2D bisector{uA.x + uB.x, uA.y + uB.y};
    const double bl = std::hypot(bisector.x, bisector.y);
    const double reach = radius / std::sin(theta / 2);
    const Point2D o{c.x + bisector.x / bl * reach, c.y + bisector.y / bl * reach};

    const std::int64_t ta = addPoint(c.x + t * uA.x, c.y + t * uA.y);
    const std::int64_t tb = addPoint(c.x + t * uB.x, c.y + t * uB.y);
    const std::int64_t centre = addPoint(o.x, o.y);
    replaceEndpoint(lineA, corner.corner, ta);
    replaceEndpoint(lineB, corner.corner, tb);
    // The short way round, counter-clockwise.
    const double alphaA = std::atan2(c.y + t * uA.y - o.y, c.x + t * uA.x - o.x);
    const double alphaB = std::atan2(c.y + t * uB.y - o.y, c.x + t * uB.x - o.x);
    const bool fromA = positiveSweep(alphaB - alphaA) <= M_PI;
    const std::int64_t arcId = fromA ? addArc(centre, ta, tb) : addArc(centre, tb, ta);
    for (const auto& [lineId, tangentPoint] : {std::pair{lineA, ta}, std::pair{lineB, tb}}) {
        SketchConstraint tangent = editRule(allocateId(), MKConstraintKind::lineTangent);
        tangent.entityA = arcId;
        tangent.entityB = lineId;
        tangent.other = (fromA ? ta : tb) == tangentPoint ? 0 : 1;  // which end of the arc sits on the line
        constraints.edit([&](auto& all) { all.push_back(tangent); });
    }
    dropPointIfOrphaned(corner.corner);
    solve();
    return arcId;
}

std::int64_t Sketch::chamferCorner(std::int64_t lineA, std::int64_t lineB, double distance) {
    const Corner corner = cornerOf(*this, lineA, lineB, distance);
    const Point2D c = corner.c;
    const Point2D dA{corner.farA.x - c.x, corner.farA.y - c.y}, dB{corner.farB.x - c.x, corner.farB.y - c.y};
    const double lA = std::hypot(dA.x, dA.y), lB = std::hypot(dB.x, dB.y);
    if (!(lA > 1e-9 && lB > 1e-9 && distance < lA - 1e-9 && distance < lB - 1e-9))
        throw EditFailure(EditError::cornerTooTight);
    const Point2D uA{dA.x / lA, dA.y / lA}, uB{dB.x / lB, dB.y / lB};
    if (!(std::fabs(uA.x * uB.x + uA.y * uB.y) < 0.999999)) throw EditFailure(EditError::cornerTooTight);

    const std::int64_t ea = addPoint(c.x + distance * uA.x, c.y + distance * uA.y);
    const std::int64_t eb = addPoint(c.x + distance * uB.x, c.y + distance * uB.y);
    replaceEndpoint(lineA, corner.corner, ea);
    replaceEndpoint(lineB, corner.corner, eb);
    const std::int64_t chamfer = addLine(ea, eb);
    dropPointIfOrphaned(corner.corner);
    solve();
    return chamfer;
}

}  // namespace morvo
