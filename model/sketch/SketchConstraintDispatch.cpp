// Which constraints and dimensions fit the selection, what the selection
// measures, and adding a constraint with the solve's verdict: kept, kept as a
// reference dimension, or taken back.
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <set>

namespace morvo {

namespace {

using Kind = MKConstraintKind;

// The selection split by kind, each list in the set's own order. Ellipses
// take part in nothing here.
struct SplitSelection {
    std::vector<std::int64_t> points, lines, arcs, circles, splines;

    explicit SplitSelection(const std::unordered_set<SketchSelection>& selection) {
        for (const SketchSelection& member : selection) {
            switch (member.kind) {
            case SketchSelection::Kind::point:
                points.push_back(member.id);
                break;
            case SketchSelection::Kind::line:
                lines.push_back(member.id);
                break;
            case SketchSelection::Kind::arc:
                arcs.push_back(member.id);
                break;
            case SketchSelection::Kind::circle:
                circles.push_back(member.id);
                break;
            case SketchSelection::Kind::spline:
                splines.push_back(member.id);
                break;
            case SketchSelection::Kind::ellipse:
                break;
            }
        }
    }
    // Full circles first, then arcs.
    std::vector<std::int64_t> curved() const {
        std::vector<std::int64_t> all = circles;
        all.insert(all.end(), arcs.begin(), arcs.end());
        return all;
    }
};

bool isDimension(Kind kind) { return kind == Kind::distance || kind == Kind::diameter || kind == Kind::angle; }

bool fitsInt32(std::int64_t id) {
    return id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max();
}

// Whether two arcs meet from inside: their centres lie nearer the
// difference of their radii apart than the sum.
bool touchesFromInside(const Sketch& sketch, std::int64_t arcA, std::int64_t arcB) {
    auto circleOf = [&](std::int64_t id) -> std::optional<std::pair<Point2D, double>> {
        const auto a = sketch.arc(id);
        const auto c = a ? sketch.point(a->center) : std::nullopt, p = a ? sketch.point(a->start) : std::nullopt;
        if (!c || !p) return std::nullopt;
        return std::pair{c->position(), std::hypot(p->x - c->x, p->y - c->y)};
    };
    const auto a = circleOf(arcA), b = circleOf(arcB);
    if (!a || !b) return false;
    const double d = std::hypot(b->first.x - a->first.x, b->first.y - a->first.y);
    return std::fabs(d - std::fabs(a->second - b->second)) < std::fabs(d - (a->second + b->second));
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace

std::vector<MKConstraintKind> SketchController::applicableConstraints() const {
    const Sketch& s = *sketch.get();
    const SplitSelection split(selection.get());
    const std::size_t points = split.points.size(), lines = split.lines.size(), arcs = split.arcs.size(),
                      circles = split.circles.size(), curved = circles + arcs;
    std::vector<Kind> kinds;
    auto add = [&](std::initializer_list<Kind> more) { kinds.insert(kinds.end(), more); };

    if (lines == 1)
        add({Kind::horizontal, Kind::vertical});
    else if (lines == 2)
        add({Kind::perpendicular, Kind::parallel, Kind::equalLength, Kind::angle});
    if (points == 2)
        add({Kind::coincident, Kind::distance});
    else if (points == 1)
        add({Kind::fixed});
    if (circles == 1) add({Kind::diameter});
    if (lines == 1 && points == 1) add({Kind::pointOnLine, Kind::midpoint});
    if (points == 2 && lines == 1) add({Kind::symmetric});
    if (points == 1 && curved == 1) add({Kind::pointOnCircle});
    if (curved == 2) add({Kind::equalRadius});
    if (lines == 1 &&
        (circles == 1 || (arcs >= 1 && s.arcEndTouchingLine(split.arcs.front(), split.lines.front()))))
        add({Kind::lineTangent});
    if (arcs == 2 && s.arcEndTouchingArc(split.arcs[0], split.arcs[1]) &&
        s.arcEndTouchingArc(split.arcs[1], split.arcs[0]))
        add({Kind::circleTangent});
    if (lines == 1 && split.splines.size() == 1 && circles == 0 && arcs == 0 &&
        s.splineNeighbourPoint(split.splines.front(), split.lines.front()))
        add({Kind::lineTangent});
    if (centringPair()) add({Kind::sharedMidpoint});
    return kinds;
}

std::optional<std::int64_t> SketchController::singleSelectedLineId() const {
    const auto& selected = selection.get();
    if (selected.size() != 1 || selected.begin()->kind != SketchSelection::Kind::line) return std::nullopt;
    return selected.begin()->id;
}

std::optional<MKConstraintKind> SketchController::dimensionKindForSelection() const {
    if (singleSelectedLineId()) return Kind::distance;
    const std::vector<Kind> fitting = applicableConstraints();
    for (Kind kind : {Kind::diameter, Kind::angle, Kind::distance})
        if (std::find(fitting.begin(), fitting.end(), kind) != fitting.end()) return kind;
    return std::nullopt;
}

std::optional<double> SketchController::measuredValue(MKConstraintKind kind) const {
    const Sketch& s = *sketch.get();
    const SplitSelection split(selection.get());
    switch (kind) {
    case Kind::angle: {
        if (split.lines.size() != 2) return std::nullopt;
        Point2D direction[2];
        for (int i = 0; i < 2; ++i) {
            const auto l = s.line(split.lines[i]);
            const auto a = l ? s.point(l->start) : std::nullopt, b = l ? s.point(l->end) : std::nullopt;
            if (!a || !b) return std::nullopt;
            direction[i] = {b->x - a->x, b->y - a->y};
            if (!(std::hypot(direction[i].x, direction[i].y) > 1e-12)) return std::nullopt;
        }
        const double cross = direction[0].x * direction[1].y - direction[0].y * direction[1].x;
        const double dot = direction[0].x * direction[1].x + direction[0].y * direction[1].y;
        return std::atan2(cross, dot) * 180 / std::numbers::pi;
    }
    case Kind::diameter: {
        if (split.circles.empty()) return std::nullopt;
        const auto c = s.circle(split.circles.front());
        if (!c) return std::nullopt;
        return c->radius;
    }
    case Kind::distance: {
        if (split.points.size() != 2) return std::nullopt;
        const auto a = s.point(split.points[0]), b = s.point(split.points[1]);
        if (!a || !b) return std::nullopt;
        return std::hypot(b->x - a->x, b->y - a->y);
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> SketchController::defaultDimensionValue() const {
    const auto kind = dimensionKindForSelection();
    if (!kind) return std::nullopt;
    if (*kind == Kind::distance) {
        if (const auto lineId = singleSelectedLineId()) {
            const Sketch& s = *sketch.get();
            const auto l = s.line(*lineId);
            const auto a = l ? s.point(l->start) : std::nullopt, b = l ? s.point(l->end) : std::nullopt;
            if (a && b) return std::hypot(b->x - a->x, b->y - a->y);
        }
    }
    return measuredValue(*kind);
}

bool SketchController::dimensionSelection(double value) {
    const auto kind = dimensionKindForSelection();
    if (!kind) return false;
    if (*kind == Kind::distance) {
        const auto lineId = singleSelectedLineId();
        const auto l = lineId ? sketch.get()->line(*lineId) : std::nullopt;
        if (l) {
            // A line's length is the distance between its ends.
            const auto kept = selection.get();
            setSelection({SketchSelection::point(l->start), SketchSelection::point(l->end)});
            const bool added = addConstraint(Kind::distance, value);
            setSelection(kept);
            return added;
        }
    }
    return addConstraint(*kind, value);
}

bool SketchController::addConstraint(MKConstraintKind kind, double value) {
    announceMutation();
    const bool added = insertConstraint(kind, value);
    if (!added) rejectMutation();
    return added;
}

bool SketchController::insertConstraint(MKConstraintKind kind, double value) {
    Sketch& s = *sketch.get();
    const SplitSelection split(selection.get());
    const std::vector<std::int64_t> curved = split.curved();
    SketchConstraint rule;
    rule.kind = kind;
    std::optional<std::vector<SketchPoint>> pointsBefore;
    switch (kind) {
    case Kind::coincident:
        if (split.points.size() != 2) return false;
        rule.pointA = split.points[0];
        rule.pointB = split.points[1];
        break;
    case Kind::horizontal:
    case Kind::vertical:
        if (split.lines.empty()) return false;
        rule.entityA = split.lines[0];
        break;
    case Kind::distance:
        if (split.points.size() != 2) return false;
        rule.pointA = split.points[0];
        rule.pointB = split.points[1];
        rule.value = value;
        break;
    case Kind::diameter:
        if (split.circles.empty()) return false;
        rule.entityA = split.circles[0];
        rule.value = 2 * value;  // given as a radius
        break;
    case Kind::equalLength:
    case Kind::perpendicular:
    case Kind::parallel:
    case Kind::angle:
        if (split.lines.size() != 2) return false;
        rule.entityA = split.lines[0];
        rule.entityB = split.lines[1];
        if (kind == Kind::angle) rule.value = value;
        break;
    case Kind::pointOnLine:
    case Kind::midpoint:
        if (split.points.empty() || split.lines.empty()) return false;
        rule.pointA = split.points[0];
        rule.entityA = split.lines[0];
        break;
    case Kind::fixed:
        if (split.points.empty()) return false;
        rule.pointA = split.points[0];
        break;
    case Kind::lineTangent: {
        if (split.lines.empty()) return false;
        const std::int64_t lineId = split.lines[0];
        if (!split.circles.empty()) {
            rule.entityA = split.circles[0];
            rule.entityB = lineId;
        } else if (const auto end = split.arcs.empty() ? std::nullopt
                                                       : s.arcEndTouchingLine(split.arcs[0], lineId)) {
            rule.entityA = split.arcs[0];
            rule.entityB = lineId;
            rule.other = *end;
        } else if (const auto beside =
                       split.splines.empty() ? std::nullopt : s.splineNeighbourPoint(split.splines[0], lineId)) {
            // The spline's end runs along the line when its neighbouring
            // point lies on the line too.
            rule.kind = Kind::splineTangent;
            rule.pointA = *beside;
            rule.entityA = lineId;
        } else {
            return false;
        }
        break;
    }
    case Kind::circleTangent: {
        if (split.arcs.size() != 2) return false;
        const auto first = s.arcEndTouchingArc(split.arcs[0], split.arcs[1]);
        const auto second = s.arcEndTouchingArc(split.arcs[1], split.arcs[0]);
        if (!first || !second) return false;
        rule.entityA = split.arcs[0];
        rule.entityB = split.arcs[1];
        // The solver reads `other` as "one arc lies inside the other", not
        // as the shared end: take it from how the arcs touch now, so a
        // tangency never pulls two arcs onto one centre.
        rule.other = touchesFromInside(s, split.arcs[0], split.arcs[1]) ? 1 : 0;
        rule.other2 = *second;
        break;
    }
    case Kind::symmetric:
        if (split.points.size() != 2 || split.lines.empty()) return false;
        rule.pointA = split.points[0];
        rule.pointB = split.points[1];
        rule.entityA = split.lines[0];
        break;
    case Kind::equalRadius:
        if (curved.size() != 2) return false;
        rule.entityA = curved[0];
        rule.entityB = curved[1];
        break;
    case Kind::pointOnCircle:
        if (split.points.empty() || curved.empty()) return false;
        rule.pointA = split.points[0];
        rule.entityA = curved[0];
        break;
    case Kind::sharedMidpoint: {
        const auto pair = centringPair();
        // The larger shape's points travel in the 32-bit fields.
        if (!pair || !fitsInt32(pair->larger.first) || !fitsInt32(pair->larger.second)) return false;
        const auto a = s.point(pair->smaller.first), b = s.point(pair->smaller.second);
        const auto c = s.point(pair->larger.first), d = s.point(pair->larger.second);
        const std::set<std::int64_t> moved = s.pointIds(pair->smallerShape);
        const std::set<std::int64_t> fixed = s.fixedPointIds();
        // A fixed point stays where the user pinned it: the solver decides
        // then whether the shapes can be centred at all.
        const bool pinned = std::any_of(moved.begin(), moved.end(), [&](std::int64_t id) { return fixed.count(id); });
        if (a && b && c && d && !pinned) {
            // Start the solver at the answer: move the smaller shape over,
            // and put it back should the constraint be taken back.
            pointsBefore = s.points.get();
            const Point2D shift{(c->x + d->x) / 2 - (a->x + b->x) / 2, (c->y + d->y) / 2 - (a->y + b->y) / 2};
            for (std::int64_t id : moved)
                if (const auto p = s.point(id)) s.setPoint(id, {p->x + shift.x, p->y + shift.y});
        }
        rule.pointA = pair->smaller.first;
        rule.pointB = pair->smaller.second;
        rule.other = static_cast<std::int32_t>(pair->larger.first);
        rule.other2 = static_cast<std::int32_t>(pair->larger.second);
        break;
    }
    default:
        return false;
    }

    rule.id = s.allocateId();
    s.constraints.edit([&](auto& all) { all.push_back(rule); });

    if (!s.solve()) {
        if (isDimension(kind)) {
            s.setConstraintDriven(rule.id, true);
            if (s.solve()) {
                statusHint.set("Kept as a reference dimension — the sketch was already fixed in that direction");
                return true;
            }
        }
        s.removeConstraint(rule.id);
        if (pointsBefore) s.points.set(*pointsBefore);
        s.solve();
        return false;
    }
    const std::vector<std::string> warnings = s.degeneracyWarnings();
    if (!warnings.empty()) statusHint.set("That solved, but " + joined(warnings, ", "));
    return true;
}

bool SketchController::dimensionClick(Point2D at, double pixelSize) {
    const auto pending = pendingDimensionLine.get();
    if (!pending) {
        const auto hit = hitTest(at, pixelSize);
        if (hit && hit->kind == SketchSelection::Kind::line) {
            pendingDimensionLine.set(hit->id);
            statusHint.set("Pull the dimension out and click to place it");
        }
        return false;
    }

    bool placed = false;
    Sketch& s = *sketch.get();
    const auto l = s.line(*pending);
    const auto start = l ? s.point(l->start) : std::nullopt, end = l ? s.point(l->end) : std::nullopt;
    if (start && end) {
        const Point2D d{end->x - start->x, end->y - start->y};
        const double length = std::hypot(d.x, d.y);
        if (length > 1e-9) {
            const auto kept = selection.get();
            setSelection({SketchSelection::point(start->id), SketchSelection::point(end->id)});
            const bool added = addConstraint(Kind::distance, length);
            setSelection(kept);
            if (added && !s.constraints->empty()) {
                // The label stands off on the side of the click, measured
                // along the line's left-hand normal.
                const Point2D normal{-d.y / length, d.x / length};
                const double offset = (at.x - start->x) * normal.x + (at.y - start->y) * normal.y;
                s.setDimensionOffset(s.constraints->back().id, offset);
                placed = true;
            }
        }
    }
    pendingDimensionLine.set(std::nullopt);
    statusHint.set("");
    return placed;
}

}  // namespace morvo
