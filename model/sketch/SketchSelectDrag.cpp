// The select tool's click (entities, else closed regions) and one step of a
// drag, which re-solves every time so the user sees the constraints hold.
#include "model/sketch/SketchController.h"

#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

double distance(Point2D a, Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point at `radius` from the centre on the ray through `through`.
Point2D onRay(Point2D centre, Point2D through, double radius) {
    const double d = distance(centre, through);
    return {centre.x + (through.x - centre.x) / d * radius, centre.y + (through.y - centre.y) / d * radius};
}

}  // namespace

void SketchController::clickSelect(bool extend, Point2D point, double pixelSize) {
    if (const auto hit = hitTest(point, pixelSize)) {
        if (!extend) {
            setSelection({*hit});
            clickOrder.set({*hit});
            return;
        }
        std::unordered_set<SketchSelection> picked = selection.get();
        std::vector<SketchSelection> order = clickOrder.get();
        if (picked.count(*hit)) {
            picked.erase(*hit);
            std::erase(order, *hit);
        } else {
            picked.insert(*hit);
            order.push_back(*hit);
        }
        setSelection(std::move(picked));
        clickOrder.set(std::move(order));
        return;
    }

    // Empty paper: pick or release the closed region under the click. A
    // region is remembered by its seed alone, since region order shifts as
    // the sketch changes.
    const std::vector<SketchRegion> regions = sketch.get()->regions();
    const auto region =
        std::find_if(regions.begin(), regions.end(), [&](const SketchRegion& r) { return r.contains(point); });
    if (region == regions.end()) {
        if (!extend) setSelection({});
        setPickedRegionSeeds({});
        return;
    }
    std::vector<Vec2> seeds = pickedRegionSeeds.get();
    const auto picked = std::find_if(seeds.begin(), seeds.end(), [&](const Vec2& seed) {
        return region->contains({seed.x, seed.y});
    });
    if (picked != seeds.end()) {
        seeds.erase(picked);
        statusHint.set(seeds.empty() ? std::string("Region released — extrude uses the whole profile")
                                     : "Region released — " + std::to_string(seeds.size()) + " picked");
    } else {
        seeds.push_back({point.x, point.y});
        const std::size_t n = seeds.size();
        statusHint.set(std::to_string(n) + " region" + (n == 1 ? "" : "s") + " picked — Extrude uses just" +
                       (n == 1 ? " it" : " them"));
    }
    setPickedRegionSeeds(std::move(seeds));
    if (!extend) setSelection({});
}

std::set<std::int64_t> SketchController::pointsMovedBy(const DragTarget& target) const {
    const Sketch& s = *sketch.get();
    switch (target.kind) {
    case DragTarget::Kind::point:
        return {target.id};
    case DragTarget::Kind::circleRadius:
        return {};  // a radius drag moves no point
    case DragTarget::Kind::arcRadius:
        if (const auto a = s.arc(target.id)) return {a->start, a->end};
        return {};
    case DragTarget::Kind::lineBody:
        if (const auto l = s.line(target.id)) return {l->start, l->end};
        return {};
    case DragTarget::Kind::group:
        return target.pointIds;
    }
    return {};
}

void SketchController::moveDragTarget(Point2D pointer) {
    const auto& target = dragTarget.get();
    if (!target) return;
    const std::shared_ptr<Sketch> held = sketch.get();
    Sketch& s = *held;
    const Point2D to = snap.get() ? snap.get()->position : pointer;

    const std::set<std::int64_t> moving = pointsMovedBy(*target);
    const std::set<std::int64_t> fixed = s.fixedPointIds();
    if (std::any_of(moving.begin(), moving.end(), [&](std::int64_t id) { return fixed.count(id) > 0; })) {
        statusHint.set("Fixed — remove the Fix constraint to move it");
        return;
    }

    switch (target->kind) {
    case DragTarget::Kind::point:
        s.setPoint(target->id, to);
        s.solve(target->id);
        break;
    case DragTarget::Kind::circleRadius: {
        const auto circle = s.circle(target->id);
        const auto centre = circle ? s.point(circle->center) : std::nullopt;
        if (!centre) return;
        const double r = distance(centre->position(), to);
        if (r <= 1e-6) return;
        s.setCircleRadius(target->id, r);
        statusHint.set(cformat("R %.3g", r));
        break;
    }
    case DragTarget::Kind::arcRadius: {
        const auto arc = s.arc(target->id);
        if (!arc) return;
        const auto c = s.point(arc->center), start = s.point(arc->start), end = s.point(arc->end);
        if (!c || !start || !end) return;
        const double r = distance(c->position(), to);
        if (r <= 1e-6) return;
        // An end lying on the centre has no ray to slide along and stays.
        if (distance(start->position(), c->position()) > 1e-9)
            s.setPoint(arc->start, onRay(c->position(), start->position(), r));
        if (distance(end->position(), c->position()) > 1e-9)
            s.setPoint(arc->end, onRay(c->position(), end->position(), r));
        s.solve();
        statusHint.set(cformat("R %.3g", r));
        break;
    }
    case DragTarget::Kind::lineBody: {
        const auto origin = dragOrigin.get();
        const auto line = s.line(target->id);
        if (!origin || !line) return;
        const Point2D u{to.x - origin->x, to.y - origin->y};
        if (std::hypot(u.x, u.y) <= 1e-9) return;
        for (const std::int64_t id : std::set<std::int64_t>{line->start, line->end})
            if (const auto p = s.point(id)) s.setPoint(id, {p->x + u.x, p->y + u.y});
        dragOrigin.set(to);
        s.solve();
        break;
    }
    case DragTarget::Kind::group: {
        // The raw pointer: snapping one point of a group would jerk the rest.
        const auto origin = dragOrigin.get();
        if (!origin) return;
        const Point2D u{pointer.x - origin->x, pointer.y - origin->y};
        if (std::hypot(u.x, u.y) <= 1e-9) return;
        for (const std::int64_t id : target->pointIds)
            if (const auto p = s.point(id)) s.setPoint(id, {p->x + u.x, p->y + u.y});
        dragOrigin.set(pointer);
        s.solve();
        statusHint.set(cformat("Moving %d points", static_cast<int>(target->pointIds.size())));
        break;
    }
    }
}

}  // namespace morvo
