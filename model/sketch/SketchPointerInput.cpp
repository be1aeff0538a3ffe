// Pointer events on the sketch plane turned into sketch edits: the select
// tool's press, drag and release with the rubber-band box, the click of every
// tool, and the keys that end a tool's click chain.
#include "model/sketch/SketchController.h"

#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

// Pixels from the pointer within which a point is grabbed, and how far a
// press must travel before it counts as a drag.
constexpr double pointGrabPixels = 10;
constexpr double dragThresholdPixels = 3;

double distance(Point2D a, Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void SketchController::announceMutation() {
    if (willMutate) willMutate();
}

void SketchController::rejectMutation() {
    if (didRejectMutation) didRejectMutation();
}

bool SketchController::press(bool extend, Point2D point, double pixelSize) {
    if (tool.get() != SketchTool::select) return false;
    pressPoint.set(point);
    pressWorldPerPixel.set(pixelSize);
    pressMoved.set(false);
    const std::shared_ptr<Sketch> held = sketch.get();
    Sketch& s = *held;
    auto dragWholeSelection = [&] {
        dragTarget.set(DragTarget::group(s.pointIds(selection.get())));
        dragOrigin.set(point);
    };
    auto insideMultiSelection = [&](const SketchSelection& entity) {
        return selection->size() >= 2 && selection->count(entity) > 0;
    };

    if (!extend) {
        // A point wins over the curves around it, and over a larger
        // selection it belongs to.
        if (const auto id = s.nearestPointId(point, pointGrabPixels * pixelSize)) {
            announceMutation();
            draggingPointId.set(*id);
            dragTarget.set(DragTarget::point(*id));
            setSelection({SketchSelection::point(*id)});
            return true;
        }
        if (const auto hit = hitTest(point, pixelSize)) {
            announceMutation();
            if (insideMultiSelection(*hit)) {
                dragWholeSelection();
                return true;
            }
            switch (hit->kind) {
            case SketchSelection::Kind::line:
                dragTarget.set(DragTarget::lineBody(hit->id));
                break;
            case SketchSelection::Kind::arc:
                dragTarget.set(DragTarget::arcRadius(hit->id));
                break;
            case SketchSelection::Kind::circle:
                dragTarget.set(DragTarget::circleRadius(hit->id));
                break;
            default:  // ellipses and splines are picked but not dragged
                break;
            }
            setSelection({*hit});
            dragOrigin.set(point);
            return true;
        }
        boxStart.set(point);
        boxCurrent.set(point);
        return true;
    }

    std::optional<SketchSelection> entity = hitTest(point, pixelSize);
    if (!entity)
        if (const auto id = s.nearestPointId(point, pointGrabPixels * pixelSize)) entity = SketchSelection::point(*id);
    if (entity && insideMultiSelection(*entity)) {
        announceMutation();
        dragWholeSelection();
        return true;
    }
    // The release then arrives as a click that extends the selection.
    pressPoint.set(std::nullopt);
    return false;
}

void SketchController::drag(Point2D point, double pixelSize) {
    cursor.set(point);
    snap.set(computeSnap(point, pixelSize));
    hovered.set(hitTest(point, pixelSize));
    if (!dragTarget.get()) return;
    if (!pressMoved.get()) {
        // Measured at the press's zoom, so zooming mid-press cannot start a drag.
        const auto& pressedAt = pressPoint.get();
        if (pressedAt && distance(*pressedAt, point) < dragThresholdPixels * pressWorldPerPixel.get()) return;
        pressMoved.set(true);
    }
    moveDragTarget(point);
}

bool SketchController::endDrag() {
    if (!dragTarget.get()) return false;
    const bool moved = pressMoved.get();
    dragTarget.set(std::nullopt);
    draggingPointId.set(std::nullopt);
    dragOrigin.set(std::nullopt);
    pressPoint.set(std::nullopt);
    pressMoved.set(false);
    statusHint.set({});
    if (moved) {
        sketch.get()->solve();
        return true;
    }
    // A press and release in place was a click: the press's undo step goes.
    if (selection->size() == 1) clickOrder.set({*selection->begin()});
    rejectMutation();
    return false;
}

bool SketchController::endBoxSelection(bool extend) {
    const auto start = boxStart.get(), current = boxCurrent.get();
    if (!start || !current) return false;
    boxStart.set(std::nullopt);
    boxCurrent.set(std::nullopt);
    const Point2D a = *start, b = *current;

    if (distance(a, b) <= 1e-6) {
        clickSelect(extend, a, pressWorldPerPixel.get());
        pressPoint.set(std::nullopt);
        return true;
    }

    // Dragged leftwards: a crossing box, which also takes what it only touches.
    const bool crossing = b.x < a.x;
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    auto inside = [&](Point2D p) { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; };
    auto squareInside = [&](Point2D c, double r) { return inside({c.x - r, c.y - r}) && inside({c.x + r, c.y + r}); };
    auto squareOverlaps = [&](Point2D c, double r) {
        return c.x + r >= minX && c.x - r <= maxX && c.y + r >= minY && c.y - r <= maxY;
    };

    const std::shared_ptr<Sketch> held = sketch.get();
    const Sketch& s = *held;
    std::unordered_set<SketchSelection> picked = extend ? selection.get() : std::unordered_set<SketchSelection>{};
    for (const SketchPoint& p : s.points.get())
        if (inside(p.position())) picked.insert(SketchSelection::point(p.id));
    for (const SketchLine& line : s.lines.get()) {
        const auto p = s.point(line.start), q = s.point(line.end);
        if (!p || !q) continue;
        const bool pIn = inside(p->position()), qIn = inside(q->position());
        if ((pIn && qIn) || (crossing && (pIn || qIn || segmentCrossesBox(p->position(), q->position(), a, b))))
            picked.insert(SketchSelection::line(line.id));
    }
    for (const SketchArc& arc : s.arcs.get()) {
        const auto c = s.point(arc.center), p = s.point(arc.start), q = s.point(arc.end);
        if (!c || !p || !q) continue;
        // Only the two ends decide a window box; the bulge is not tested.
        if ((inside(p->position()) && inside(q->position())) ||
            (crossing && squareOverlaps(c->position(), distance(p->position(), c->position()))))
            picked.insert(SketchSelection::arc(arc.id));
    }
    for (const SketchCircle& circle : s.circles.get()) {
        const auto c = s.point(circle.center);
        if (!c) continue;
        if (squareInside(c->position(), circle.radius) || (crossing && squareOverlaps(c->position(), circle.radius)))
            picked.insert(SketchSelection::circle(circle.id));
    }
    setSelection(std::move(picked));
    return true;
}

bool SketchController::click(bool extend, Point2D point, double pixelSize) {
    const SketchSnap snapped = computeSnap(point, pixelSize);
    snap.set(snapped);
    showsOpenEnds.set(false);
    const SketchTool active = tool.get();
    if (active == SketchTool::select) {
        lastPick.set(point);
        clickSelect(extend, point, pixelSize);
        return false;
    }

    // Everything this click creates gets a larger identifier.
    const std::int64_t mark = sketch.get()->nextId.get() - 1;
    if (active == SketchTool::text) {
        // The text tool records its own undo step, and none for a click that
        // lettered nothing.
        if (placeText(snapped.position) == 0) return false;
        applyLiveModes(mark);
        return true;
    }
    announceMutation();
    bool placed = false;
    switch (active) {
    case SketchTool::line:
        placed = clickLine(snapped, pixelSize);
        break;
    case SketchTool::rectangle:
        placed = clickRectangle(snapped);
        break;
    case SketchTool::circle:
        placed = clickCircle(snapped);
        break;
    case SketchTool::ellipse:
        placed = clickEllipse(snapped);
        break;
    case SketchTool::arc:
        placed = clickArc(snapped, pixelSize);
        break;
    case SketchTool::point: {
        // Always a new point, even on an existing one.
        Sketch& s = *sketch.get();
        s.addPoint(snapped.position.x, snapped.position.y);
        s.solve();
        statusHint.set("Point placed");
        placed = true;
        break;
    }
    case SketchTool::polygon:
        placed = clickPolygon(snapped);
        break;
    case SketchTool::slot:
        placed = clickSlot(snapped);
        break;
    case SketchTool::spline:
        placed = clickSpline(snapped, pixelSize);
        break;
    case SketchTool::text:
        break;
    case SketchTool::trim:
        return clickTrim(point, pixelSize);
    case SketchTool::dimension:
        return dimensionClick(snapped.position, pixelSize);
    case SketchTool::select:
        break;
    }
    // The undo step stays either way: a click that placed nothing may still
    // have made a point for the chain.
    if (!placed) return false;
    applyLiveModes(mark);
    return true;
}

void SketchController::clearCursor() {
    cursor.set(std::nullopt);
    snap.set(std::nullopt);
    hovered.set(std::nullopt);
}

void SketchController::toolDidChange(SketchTool previous) {
    discardPendingPoints(previous);
    if (tool.get() != previous && toolMode.get() != ToolMode::fromEdge) toolMode.set(ToolMode::fromEdge);
}

void SketchController::discardPendingPoints(SketchTool ofTool) {
    const std::shared_ptr<Sketch> held = sketch.get();
    Sketch& s = *held;
    const std::vector<std::int64_t> ids = pendingPointIds.get();
    const std::size_t positions = pendingPoints->size();
    auto dropIfStray = [&](std::int64_t id) {
        if (chainMadePoints_.count(id) && s.point(id) && s.isPointUnreferenced(id))
            s.deleteSelection({SketchSelection::point(id)});
    };
    auto dropAllStray = [&] {
        for (const std::int64_t id : ids) dropIfStray(id);
    };
    switch (ofTool) {
    case SketchTool::line:
    case SketchTool::rectangle:
        // Earlier points of a chain carry its lines; only a lone last point strays.
        if (!ids.empty()) dropIfStray(ids.back());
        break;
    case SketchTool::circle:
        if (positions == 1) dropAllStray();
        break;
    case SketchTool::ellipse:
    case SketchTool::arc:
        if (positions <= 2) dropAllStray();
        break;
    case SketchTool::spline:
        // Two or more clicked points stay as free points.
        if (ids.size() <= 1) dropAllStray();
        break;
    default:
        break;
    }
    chainMadePoints_.clear();
    pendingPoints.set({});
    pendingPointIds.set({});
    statusHint.set({});
}

bool SketchController::swapToolMode() {
    const SketchTool active = tool.get();
    if (!active.hasSecondWay()) return false;
    const bool nowFromCentre = toolMode.get() == ToolMode::fromEdge;
    toolMode.set(nowFromCentre ? ToolMode::fromCentre : ToolMode::fromEdge);
    discardPendingPoints(active);
    switch (active) {
    case SketchTool::rectangle:
        statusHint.set(nowFromCentre ? "Out from the centre · M to swap" : "Corner to corner · M to swap");
        break;
    case SketchTool::circle:
        statusHint.set(nowFromCentre ? "Across the diameter · M to swap" : "Centre, then radius · M to swap");
        break;
    default:  // arc
        statusHint.set(nowFromCentre ? "Through three points · M to swap" : "Centre, start, end · M to swap");
        break;
    }
    return true;
}

bool SketchController::closeLoop() {
    const std::vector<std::int64_t> ids = pendingPointIds.get();
    if (tool.get() != SketchTool::line || ids.size() <= 1 || ids.front() == ids.back()) return false;
    announceMutation();
    Sketch& s = *sketch.get();
    s.addLine(ids.back(), ids.front());
    s.solve();
    discardPendingPoints(SketchTool::line);
    statusHint.set("Loop closed");
    return true;
}

void SketchController::finishSpline(bool closed) {
    if (tool.get() == SketchTool::spline && pendingPointIds->size() > 1) {
        announceMutation();
        Sketch& s = *sketch.get();
        s.addSpline(pendingPointIds.get(), closed);
        s.solve();
        resetPendingPoints();
        statusHint.set(closed ? "Closed spline placed" : "Spline placed");
        return;
    }
    discardPendingPoints(tool.get());
}

void SketchController::selectRecordingOrder(SketchSelection entity) {
    std::unordered_set<SketchSelection> picked = selection.get();
    picked.insert(entity);
    setSelection(std::move(picked));
    std::vector<SketchSelection> order = clickOrder.get();
    std::erase(order, entity);
    order.push_back(entity);
    clickOrder.set(std::move(order));
}

}  // namespace morvo
