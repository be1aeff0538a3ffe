// The clicks of the line, rectangle, polygon and slot tools, the rules every
// drawing tool shares (how a click becomes a sketch point, the constraints a
// snap implies) and the mode hint of the active tool. A degenerate click is
// ignored without a word, so the user simply clicks elsewhere.
#include "model/sketch/SketchController.h"

#include "model/sketch/Sketch.h"
#include "platform/ui/core/KeyNames.h"

#include <cmath>

namespace morvo {
namespace {

double distance(Point2D a, Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

std::int64_t SketchController::reuseOrCreatePoint(const SketchSnap& at, double pixelSize) {
    Sketch& s = *sketch.get();
    if (at.pointId) return *at.pointId;
    if (const auto near = s.nearestPointId(at.position, 2 * pixelSize)) return *near;
    const std::int64_t made = s.addPoint(at.position.x, at.position.y);
    chainMadePoints_.insert(made);
    return made;
}

std::int64_t SketchController::snapOrCreatePoint(const SketchSnap& at) {
    if (at.pointId) return *at.pointId;
    const std::int64_t made = sketch.get()->addPoint(at.position.x, at.position.y);
    chainMadePoints_.insert(made);
    return made;
}

void SketchController::addToolConstraint(MKConstraintKind kind, std::int64_t pointA, std::int64_t entityA,
                                         std::int64_t entityB) {
    Sketch& s = *sketch.get();
    SketchConstraint rule;
    rule.id = s.allocateId();
    rule.kind = kind;
    rule.pointA = pointA;
    rule.entityA = entityA;
    rule.entityB = entityB;
    s.constraints.edit([&](auto& all) { all.push_back(rule); });
}

void SketchController::appendPending(Point2D position, std::optional<std::int64_t> pointId) {
    pendingPoints.edit([&](auto& all) { all.push_back(position); });
    if (pointId) pendingPointIds.edit([&](auto& all) { all.push_back(*pointId); });
}

void SketchController::resetPendingPoints() {
    chainMadePoints_.clear();
    pendingPoints.set({});
    pendingPointIds.set({});
    statusHint.set({});
}

// The previous click is compared as clicked, not where the solve put it.
void SketchController::constrainHorizontalIfLevel(const SketchSnap& at, std::int64_t lineId) {
    if (pendingPoints->empty()) return;
    if (std::fabs(at.position.y - pendingPoints->back().y) < 1e-9)
        addToolConstraint(MKConstraintKind::horizontal, -1, lineId);
}

void SketchController::constrainVerticalIfPlumb(const SketchSnap& at, std::int64_t lineId) {
    if (pendingPoints->empty()) return;
    if (std::fabs(at.position.x - pendingPoints->back().x) < 1e-9)
        addToolConstraint(MKConstraintKind::vertical, -1, lineId);
}

bool SketchController::clickLine(const SketchSnap& at, double pixelSize) {
    using Kind = SketchSnap::Kind;
    Sketch& s = *sketch.get();
    const std::int64_t p = reuseOrCreatePoint(at, pixelSize);
    const std::vector<std::int64_t> chain = pendingPointIds.get();
    if (!chain.empty() && p == chain.back()) return false;

    // A fresh point keeps the relation its snap showed.
    if (!at.pointId) {
        if (at.kind == Kind::midpoint && at.onLine)
            addToolConstraint(MKConstraintKind::midpoint, p, *at.onLine);
        else if (at.kind == Kind::lineExtension && at.onLine)
            addToolConstraint(MKConstraintKind::pointOnLine, p, *at.onLine);
        else if (at.kind == Kind::quadrant && at.onCircle)
            addToolConstraint(MKConstraintKind::pointOnCircle, p, *at.onCircle);
    }

    if (!chain.empty()) {
        const std::int64_t line = s.addLine(chain.back(), p);
        switch (at.kind) {
        case Kind::horizontal:
        case Kind::alignHorizontal:
            constrainHorizontalIfLevel(at, line);
            break;
        case Kind::vertical:
        case Kind::alignVertical:
            constrainVerticalIfPlumb(at, line);
            break;
        case Kind::alignIntersection:
            constrainHorizontalIfLevel(at, line);
            constrainVerticalIfPlumb(at, line);
            break;
        case Kind::tangent:
            if (at.tangentTo) addToolConstraint(MKConstraintKind::lineTangent, -1, *at.tangentTo, line);
            break;
        case Kind::perpendicular:
            if (at.perpendicularTo) addToolConstraint(MKConstraintKind::perpendicular, -1, line, *at.perpendicularTo);
            break;
        default:
            break;
        }
        s.solve();
        if (p == chain.front()) {
            discardPendingPoints(SketchTool::line);
            statusHint.set("Loop closed");
            return true;
        }
    }
    appendPending(at.position, p);
    statusHint.set(ui::platformKeyText("Click the next point · ⏎ to finish"));
    return true;
}

bool SketchController::clickRectangle(const SketchSnap& at) {
    const bool fromCentre = toolMode.get() == ToolMode::fromCentre;
    if (pendingPoints->empty()) {
        appendPending(at.position, std::nullopt);
        statusHint.set(fromCentre ? "Click a corner" : "Click the opposite corner");
        return false;
    }
    const Point2D f = pendingPoints->front(), a = at.position;
    // From the centre the click is mirrored through it for the first corner.
    const Point2D b = fromCentre ? Point2D{2 * f.x - a.x, 2 * f.y - a.y} : f;
    if (std::fabs(b.x - a.x) <= 1e-6 || std::fabs(b.y - a.y) <= 1e-6) return false;
    Sketch& s = *sketch.get();
    s.addRectangle(b, a);
    s.solve();
    discardPendingPoints(SketchTool::rectangle);
    return true;
}

bool SketchController::clickPolygon(const SketchSnap& at) {
    if (pendingPoints->empty()) {
        appendPending(at.position, std::nullopt);
        statusHint.set("Click a vertex — " + std::to_string(polygonSides.get()) + " sides · digits 3–9 change it");
        return false;
    }
    const Point2D c = pendingPoints->front(), v = at.position;
    const double r = distance(c, v);
    if (r <= 1e-6) return false;
    const int n = polygonSides.get();
    const double start = std::atan2(v.y - c.y, v.x - c.x);
    Sketch& s = *sketch.get();
    std::vector<std::int64_t> corners;
    for (int i = 0; i < n; ++i) {
        const double angle = start + i * 2 * M_PI / n;
        corners.push_back(s.addPoint(c.x + r * std::cos(angle), c.y + r * std::sin(angle)));
    }
    for (int i = 0; i < n; ++i) s.addLine(corners[i], corners[(i + 1) % n]);
    s.solve();
    discardPendingPoints(SketchTool::polygon);
    statusHint.set(std::to_string(n) + "-gon placed");
    return true;
}

bool SketchController::clickSlot(const SketchSnap& at) {
    const std::vector<Point2D> ends = pendingPoints.get();
    if (ends.empty()) {
        appendPending(at.position, std::nullopt);
        statusHint.set("Click the centre of the other end");
        return false;
    }
    if (ends.size() == 1) {
        if (distance(ends[0], at.position) <= 1e-6) return false;
        appendPending(at.position, std::nullopt);
        statusHint.set("Move out from the centreline for the width, then click");
        return false;
    }
    const Point2D c1 = ends[0], c2 = ends[1], w = at.position;
    const Point2D d{c2.x - c1.x, c2.y - c1.y};
    const double length = std::hypot(d.x, d.y);
    if (length <= 1e-9) return false;
    const double width = std::fabs((-d.y * (w.x - c1.x) + d.x * (w.y - c1.y)) / length) * 2;
    if (width <= 1e-6) return false;
    Sketch& s = *sketch.get();
    s.addSlot(c1, c2, width);
    s.solve();
    discardPendingPoints(SketchTool::slot);
    statusHint.set("Slot placed");
    return true;
}

std::string SketchController::modeHint() const {
    const bool fromEdge = toolMode.get() == ToolMode::fromEdge;
    switch (tool.get()) {
    case SketchTool::line:
        return pendingPointIds->size() >= 2 ? ui::platformKeyText("[F close · ⏎ finish]") : std::string();
    case SketchTool::spline:
        return pendingPointIds->size() >= 2 ? ui::platformKeyText("[⏎ finish · ⌥⏎ close]") : std::string();
    // Each names the way of drawing that M switches to.
    case SketchTool::rectangle:
        return fromEdge ? "[M centre-out]" : "[M corner-to-corner]";
    case SketchTool::circle:
        return fromEdge ? "[M two points]" : "[M centre and radius]";
    case SketchTool::arc:
        return fromEdge ? "[M three points]" : "[M centre, start, end]";
    case SketchTool::polygon:
        return "[3–9 sides]";
    default:
        return {};
    }
}

std::vector<Point2D> slotCapPoints(Point2D centre, double startAngle, double width) {
    std::vector<Point2D> cap;
    cap.reserve(25);
    for (int k = 0; k <= 24; ++k) {
        const double theta = startAngle + k * M_PI / 24;
        cap.push_back({centre.x + width / 2 * std::cos(theta), centre.y + width / 2 * std::sin(theta)});
    }
    return cap;
}

}  // namespace morvo
