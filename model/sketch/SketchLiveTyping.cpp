// Typed values at the cursor: the numbers a drawing tool offers for typing,
// and placing the next point or the finished shape from the typed numbers.
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/text/LengthText.h"
#include "platform/ui/core/KeyNames.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace morvo {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }
Point2D midpoint(Point2D a, Point2D b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The heading from a to b in degrees, in [0, 360).
double heading(Point2D a, Point2D b) {
    double degrees = std::atan2(b.y - a.y, b.x - a.x) * kDegrees;
    if (degrees < 0) degrees += 360;
    return degrees;
}

std::string_view unitShortName(LengthTextUnit unit) {
    switch (unit) {
    case LengthTextUnit::millimetres:
        return "mm";
    case LengthTextUnit::centimetres:
        return "cm";
    case LengthTextUnit::metres:
        return "m";
    case LengthTextUnit::inches:
        return "in";
    case LengthTextUnit::feetInches:
        return "";  // the text carries its own marks
    }
    return "mm";
}

}  // namespace

std::string SketchLiveInput::summary() const {
    std::string line;
    for (const Field& field : fields) {
        if (!line.empty()) line += "  ·  ";
        std::string number;
        if (field.text) {
            number = *field.text;
        } else {
            char text[64];
            std::snprintf(text, sizeof text, std::fabs(field.value) < 10 ? "%.2f" : "%.1f", field.value);
            number = text;
        }
        line += field.label + " " + number;
        if (field.unit == "°")
            line += field.unit;
        else if (!field.unit.empty())
            line += " " + field.unit;
    }
    return line;
}

SketchLiveInput::Field SketchController::lengthField(std::string label, double millimetres) const {
    const LengthTextUnit unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    return {std::move(label), std::string(unitShortName(unit)), millimetres, lengthText(unit, millimetres)};
}

std::optional<SketchLiveInput> SketchController::liveInput() const {
    const auto c = snappedCursor();
    if (!c) return std::nullopt;
    const SketchTool active = tool.get();
    const auto& pending = pendingPoints.get();
    if (active == SketchTool::select) return std::nullopt;
    if (pending.empty()) {
        if (active == SketchTool::trim) return std::nullopt;
        return SketchLiveInput{{lengthField("X", c->x), lengthField("Y", c->y)}, *c, false};
    }
    const Point2D last = pending.back();
    const double reach = distance(last, *c);
    auto lengthAndAngle = [&]() -> std::optional<SketchLiveInput> {
        if (!(reach > 1e-6)) return std::nullopt;
        return SketchLiveInput{{lengthField("Length", reach), {"Angle", "°", heading(last, *c), std::nullopt}},
                               midpoint(last, *c),
                               true};
    };
    switch (active) {
    case SketchTool::line:
        return lengthAndAngle();
    case SketchTool::slot: {
        if (pending.size() == 1) return lengthAndAngle();
        const Point2D a = pending[0], b = pending[1];
        if (!(distance(a, b) > 1e-9)) return std::nullopt;
        const double width = slotWidthAt(a, b, *c);
        if (!(width > 1e-6)) return std::nullopt;
        return SketchLiveInput{{lengthField("Width", width)}, midpoint(a, b), true};
    }
    case SketchTool::rectangle: {
        const double w = std::fabs(c->x - last.x), h = std::fabs(c->y - last.y);
        if (!(w > 1e-6 && h > 1e-6)) return std::nullopt;
        return SketchLiveInput{{lengthField("Width", w), lengthField("Height", h)}, midpoint(last, *c), true};
    }
    case SketchTool::circle:
        // A circle begun across its diameter has no centre point that a typed
        // radius could be drawn about, so it is offered no radius to type.
        if (pendingPointIds->empty() || !(reach > 1e-6)) return std::nullopt;
        return SketchLiveInput{{lengthField("R", reach)}, midpoint(last, *c), true};
    case SketchTool::arc:
        if (pending.size() != 1 || !(reach > 1e-6)) return std::nullopt;
        return SketchLiveInput{{lengthField("R", reach)}, midpoint(last, *c), true};
    default:
        return std::nullopt;
    }
}

bool SketchController::applyLiveInput(const std::vector<double>& values) {
    const auto c = snappedCursor();
    if (!c) return false;
    auto valueAt = [&](std::size_t k) -> std::optional<double> {
        if (k >= values.size() || !(values[k] > 1e-6)) return std::nullopt;
        return values[k];
    };
    const auto& pending = pendingPoints.get();

    if (pending.empty()) {
        // Typed coordinates may be any sign; only their presence matters.
        if (values.size() < 2 || !std::isfinite(values[0]) || !std::isfinite(values[1])) return false;
        const Point2D typed{values[0], values[1]};
        const bool grid = snapToGrid.get();
        snapToGrid.set(false);
        drag(typed, 0);
        const bool changed = click(false, typed, 0);
        snapToGrid.set(grid);
        return changed;
    }

    const Point2D last = pending.back();
    auto typedDirection = [&]() {
        if (values.size() >= 2 && std::isfinite(values[1])) return values[1];
        return std::atan2(c->y - last.y, c->x - last.x) * kDegrees;
    };
    auto along = [&](double length, double degrees) {
        const double radians = degrees / kDegrees;
        return Point2D{last.x + length * std::cos(radians), last.y + length * std::sin(radians)};
    };
    Sketch& s = *sketch.get();
    auto appendRule = [&](MKConstraintKind kind, double value, std::int64_t pointA, std::int64_t pointB,
                          std::int64_t entityA) {
        SketchConstraint rule;
        rule.id = s.allocateId();
        rule.kind = kind;
        rule.value = value;
        rule.pointA = pointA;
        rule.pointB = pointB;
        rule.entityA = entityA;
        s.constraints.edit([&](auto& all) { all.push_back(rule); });
    };

    switch (tool.get()) {
    case SketchTool::line: {
        const auto length = valueAt(0);
        if (!length || pendingPointIds->empty()) return false;
        const double direction = typedDirection();
        const Point2D at = along(*length, direction);
        const std::int64_t from = pendingPointIds->back();
        const std::int64_t to = s.addPoint(at.x, at.y);
        const std::int64_t line = s.addLine(from, to);
        appendRule(MKConstraintKind::distance, *length, from, to, -1);
        const double turn = std::fabs(std::fmod(direction, 180.0));
        if (turn < 1e-6)
            appendRule(MKConstraintKind::horizontal, 0, -1, -1, line);
        else if (std::fabs(turn - 90) < 1e-6)
            appendRule(MKConstraintKind::vertical, 0, -1, -1, line);
        s.solve();
        appendPending(at, to);
        statusHint.set(ui::platformKeyText("Click the next point · ⏎ to finish"));
        return true;
    }
    case SketchTool::rectangle: {
        const auto width = valueAt(0), height = valueAt(1);
        if (!width || !height) return false;
        // The rectangle opens towards the cursor's quadrant.
        const Point2D far{last.x + (c->x >= last.x ? *width : -*width),
                          last.y + (c->y >= last.y ? *height : -*height)};
        s.addRectangle(last, far);
        dimensionLastRectangle(*width, *height);
        s.solve();
        resetPendingPoints();
        return true;
    }
    case SketchTool::circle: {
        const auto radius = valueAt(0);
        if (!radius || pendingPointIds->empty()) return false;
        const std::int64_t circle = s.addCircle(pendingPointIds->front(), *radius);
        appendRule(MKConstraintKind::diameter, 2 * *radius, -1, -1, circle);
        s.solve();
        resetPendingPoints();
        return true;
    }
    case SketchTool::arc: {
        const auto radius = valueAt(0);
        if (!radius || pendingPointIds->empty() || !(distance(last, *c) > 1e-9)) return false;
        const Point2D at = along(*radius, std::atan2(c->y - last.y, c->x - last.x) * kDegrees);
        const std::int64_t id = s.addPoint(at.x, at.y);
        chainMadePoints_.insert(id);
        appendPending(at, id);
        statusHint.set("Click the arc's end point");
        return false;
    }
    case SketchTool::slot: {
        if (pending.size() == 1) {
            const auto length = valueAt(0);
            if (!length) return false;
            appendPending(along(*length, typedDirection()), std::nullopt);
            statusHint.set("Type the width, or move out from the centreline and click");
            return false;
        }
        const auto width = valueAt(0);
        if (!width) return false;
        const Point2D a = pending[0], b = pending[1];
        const auto slot = s.addSlot(a, b, *width);
        if (!slot) return false;
        appendRule(MKConstraintKind::diameter, *width, -1, -1, slot->arcs[0]);
        const auto first = s.arc(slot->arcs[0]), second = s.arc(slot->arcs[1]);
        if (first && second) appendRule(MKConstraintKind::distance, distance(a, b), first->center, second->center, -1);
        s.solve();
        resetPendingPoints();
        return true;
    }
    default:
        return false;
    }
}

void SketchController::dimensionLastRectangle(double width, double height) {
    Sketch& s = *sketch.get();
    const auto& lines = s.lines.get();
    if (lines.size() < 4) return;
    const SketchLine alongX = lines[lines.size() - 4], alongY = lines[lines.size() - 3];
    for (const auto& [edge, value] : {std::pair{alongX, width}, std::pair{alongY, height}}) {
        SketchConstraint rule;
        rule.id = s.allocateId();
        rule.kind = MKConstraintKind::distance;
        rule.value = value;
        rule.pointA = edge.start;
        rule.pointB = edge.end;
        s.constraints.edit([&](auto& all) { all.push_back(rule); });
    }
}

double slotWidthAt(Point2D a, Point2D b, Point2D p) {
    const double length = distance(a, b);
    if (length <= 1e-9) return 0;
    return 2 * std::fabs(((p.x - a.x) * -(b.y - a.y) + (p.y - a.y) * (b.x - a.x)) / length);
}

std::vector<std::vector<Point2D>> slotOutline(Point2D a, Point2D b, double width) {
    if (!(distance(a, b) > 1e-9 && width > 1e-9)) return {};
    const double theta = std::atan2(b.y - a.y, b.x - a.x);
    const Point2D h{width / 2 * -std::sin(theta), width / 2 * std::cos(theta)};
    return {{{a.x + h.x, a.y + h.y}, {b.x + h.x, b.y + h.y}},
            {{b.x - h.x, b.y - h.y}, {a.x - h.x, a.y - h.y}},
            slotCapPoints(b, theta - std::numbers::pi / 2, width),
            slotCapPoints(a, theta + std::numbers::pi / 2, width)};
}

}  // namespace morvo
