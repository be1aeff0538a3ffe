#include "model/sketch/Sketch.h"

#include <algorithm>

namespace morvo {

std::set<std::int64_t> Sketch::referencedPointIds() const {
    std::set<std::int64_t> ids;
    for (const auto& l : lines.get()) ids.insert({l.start, l.end});
    for (const auto& a : arcs.get()) ids.insert({a.center, a.start, a.end});
    for (const auto& c : circles.get()) ids.insert(c.center);
    for (const auto& e : ellipses.get()) ids.insert(e.center);
    for (const auto& s : splines.get()) ids.insert(s.points.begin(), s.points.end());
    return ids;
}

void Sketch::dropOrphanedPoints(const std::set<std::int64_t>& referencedBefore) {
    const std::set<std::int64_t> referenced = referencedPointIds();
    points.edit([&](auto& all) {
        std::erase_if(all,
                      [&](const SketchPoint& p) { return referencedBefore.count(p.id) && !referenced.count(p.id); });
    });
}

void Sketch::dropDanglingConstraints() {
    std::set<std::int64_t> pointIds, entityIds;
    for (const auto& p : points.get()) pointIds.insert(p.id);
    for (const auto& l : lines.get()) entityIds.insert(l.id);
    for (const auto& a : arcs.get()) entityIds.insert(a.id);
    for (const auto& c : circles.get()) entityIds.insert(c.id);
    for (const auto& e : ellipses.get()) entityIds.insert(e.id);
    for (const auto& s : splines.get()) entityIds.insert(s.id);
    auto missing = [](std::int64_t ref, const std::set<std::int64_t>& known) { return ref > 0 && !known.count(ref); };
    constraints.edit([&](auto& all) {
        std::erase_if(all, [&](const SketchConstraint& c) {
            if (missing(c.pointA, pointIds) || missing(c.pointB, pointIds) || missing(c.entityA, entityIds) ||
                missing(c.entityB, entityIds))
                return true;
            return c.kind == MKConstraintKind::sharedMidpoint &&
                   (missing(c.other, pointIds) || missing(c.other2, pointIds));
        });
    });
}

void Sketch::deleteSelection(const std::unordered_set<SketchSelection>& selection) {
    const std::set<std::int64_t> referencedBefore = referencedPointIds();
    auto dropConstraintsOn = [&](const std::set<std::int64_t>& entities, std::int64_t pointId) {
        constraints.edit([&](auto& all) {
            std::erase_if(all, [&](const SketchConstraint& c) {
                return entities.count(c.entityA) || entities.count(c.entityB) ||
                       (pointId > 0 && (c.pointA == pointId || c.pointB == pointId));
            });
        });
    };
    // True when something had the identifier: an identifier that names
    // nothing of that kind leaves the constraints alone.
    auto removeById = [](auto& property, std::int64_t id) {
        const auto& all = property.get();
        if (std::none_of(all.begin(), all.end(), [&](const auto& r) { return r.id == id; })) return false;
        property.edit([&](auto& records) { std::erase_if(records, [&](const auto& r) { return r.id == id; }); });
        return true;
    };

    for (const SketchSelection& member : selection) {
        const std::int64_t id = member.id;
        bool removed = false;
        switch (member.kind) {
        case SketchSelection::Kind::line:
            removed = removeById(lines, id);
            break;
        case SketchSelection::Kind::arc:
            removed = removeById(arcs, id);
            break;
        case SketchSelection::Kind::circle:
            removed = removeById(circles, id);
            break;
        case SketchSelection::Kind::ellipse:
            removed = removeById(ellipses, id);
            break;
        case SketchSelection::Kind::spline:
            removed = removeById(splines, id);
            break;
        case SketchSelection::Kind::point: {
            if (!point(id)) continue;
            std::set<std::int64_t> curves;
            for (const auto& l : lines.get())
                if (l.start == id || l.end == id) curves.insert(l.id);
            for (const auto& a : arcs.get())
                if (a.center == id || a.start == id || a.end == id) curves.insert(a.id);
            lines.edit(
                [&](auto& all) { std::erase_if(all, [&](const SketchLine& l) { return curves.count(l.id) > 0; }); });
            arcs.edit(
                [&](auto& all) { std::erase_if(all, [&](const SketchArc& a) { return curves.count(a.id) > 0; }); });
            circles.edit([&](auto& all) { std::erase_if(all, [&](const SketchCircle& c) { return c.center == id; }); });
            ellipses.edit(
                [&](auto& all) { std::erase_if(all, [&](const SketchEllipse& e) { return e.center == id; }); });
            splines.edit([&](auto& all) {
                for (auto& s : all) std::erase(s.points, id);
                std::erase_if(all, [](const SketchSpline& s) { return s.points.size() < 2; });
            });
            removeById(points, id);
            dropConstraintsOn(curves, id);
            continue;
        }
        }
        if (removed) dropConstraintsOn({id}, 0);
    }
    dropOrphanedPoints(referencedBefore);
    dropDanglingConstraints();
}

bool Sketch::isPointUnreferenced(std::int64_t pointId) const {
    if (referencedPointIds().count(pointId)) return false;
    const auto& all = constraints.get();
    return std::none_of(all.begin(), all.end(),
                        [&](const SketchConstraint& c) { return c.pointA == pointId || c.pointB == pointId; });
}

void Sketch::clear() {
    points.edit([](auto& all) { all.clear(); });
    lines.edit([](auto& all) { all.clear(); });
    arcs.edit([](auto& all) { all.clear(); });
    circles.edit([](auto& all) { all.clear(); });
    ellipses.edit([](auto& all) { all.clear(); });
    splines.edit([](auto& all) { all.clear(); });
    invertedSeeds.edit([](auto& all) { all.clear(); });
    constraints.edit([](auto& all) { all.clear(); });
    degreesOfFreedom.set(0);
    solveSucceeded.set(true);
    failedConstraintIds.set({});
}

}  // namespace morvo
