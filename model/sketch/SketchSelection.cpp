#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

template <class Selection>
std::set<std::int64_t> pointIdsOf(const Sketch& sketch, const Selection& selection) {
    std::set<std::int64_t> ids;
    for (const SketchSelection& member : selection) {
        switch (member.kind) {
        case SketchSelection::Kind::point:
            ids.insert(member.id);
            break;
        case SketchSelection::Kind::line:
            if (const auto l = sketch.line(member.id)) ids.insert({l->start, l->end});
            break;
        case SketchSelection::Kind::arc:
            if (const auto a = sketch.arc(member.id)) ids.insert({a->center, a->start, a->end});
            break;
        case SketchSelection::Kind::circle:
            if (const auto c = sketch.circle(member.id)) ids.insert(c->center);
            break;
        case SketchSelection::Kind::ellipse:
            if (const auto e = sketch.ellipse(member.id)) ids.insert(e->center);
            break;
        case SketchSelection::Kind::spline:
            if (const auto s = sketch.spline(member.id)) ids.insert(s->points.begin(), s->points.end());
            break;
        }
    }
    return ids;
}

// 0 when the arc starts at one of the two points, 1 when it ends there.
std::optional<std::int32_t> arcEndAt(const SketchArc& arc, std::int64_t first, std::int64_t second) {
    if (arc.start == first || arc.start == second) return 0;
    if (arc.end == first || arc.end == second) return 1;
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> Sketch::nearestPointId(Point2D position, double radius) const {
    std::optional<std::int64_t> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const SketchPoint& p : points.get()) {
        const double d = std::hypot(p.x - position.x, p.y - position.y);
        if (d <= radius && d < best) {
            best = d;
            nearest = p.id;
        }
    }
    return nearest;
}

std::set<std::int64_t> Sketch::pointIds(const std::unordered_set<SketchSelection>& selection) const {
    return pointIdsOf(*this, selection);
}

std::set<std::int64_t> Sketch::pointIds(const std::vector<SketchSelection>& selection) const {
    return pointIdsOf(*this, selection);
}

std::unordered_set<SketchSelection> Sketch::selectionAddedAfter(std::int64_t after) const {
    std::unordered_set<SketchSelection> added;
    for (const auto& l : lines.get())
        if (l.id > after) added.insert(SketchSelection::line(l.id));
    for (const auto& a : arcs.get())
        if (a.id > after) added.insert(SketchSelection::arc(a.id));
    for (const auto& c : circles.get())
        if (c.id > after) added.insert(SketchSelection::circle(c.id));
    for (const auto& e : ellipses.get())
        if (e.id > after) added.insert(SketchSelection::ellipse(e.id));
    for (const auto& s : splines.get())
        if (s.id > after) added.insert(SketchSelection::spline(s.id));
    // The ends of new curves come with their curves; only loose new points count.
    const std::set<std::int64_t> used = referencedPointIds();
    for (const auto& p : points.get())
        if (p.id > after && !used.count(p.id)) added.insert(SketchSelection::point(p.id));
    return added;
}

std::vector<std::vector<SketchSelection>> Sketch::connectedGroups(
    const std::unordered_set<SketchSelection>& selection) const {
    std::vector<SketchSelection> sorted(selection.begin(), selection.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SketchSelection& a, const SketchSelection& b) { return a.id < b.id; });

    struct Chain {
        std::vector<SketchSelection> members;
        std::set<std::int64_t> ends;
    };
    std::vector<std::vector<SketchSelection>> singles;
    std::vector<Chain> chains;
    for (const SketchSelection& member : sorted) {
        std::set<std::int64_t> ends;
        switch (member.kind) {
        case SketchSelection::Kind::circle:
        case SketchSelection::Kind::ellipse:
            singles.push_back({member});
            continue;
        case SketchSelection::Kind::point:
        case SketchSelection::Kind::spline:
            continue;
        case SketchSelection::Kind::line: {
            const auto l = line(member.id);
            if (!l) continue;
            ends = {l->start, l->end};
            break;
        }
        case SketchSelection::Kind::arc: {
            const auto a = arc(member.id);
            if (!a) continue;
            ends = {a->start, a->end};
            break;
        }
        }
        Chain grown{{member}, std::move(ends)};
        std::vector<Chain> stayed;
        for (Chain& chain : chains) {
            const bool touches = std::any_of(chain.ends.begin(), chain.ends.end(),
                                             [&](std::int64_t id) { return grown.ends.count(id) > 0; });
            if (!touches) {
                stayed.push_back(std::move(chain));
                continue;
            }
            grown.ends.insert(chain.ends.begin(), chain.ends.end());
            grown.members.insert(grown.members.end(), chain.members.begin(), chain.members.end());
        }
        stayed.push_back(std::move(grown));
        chains = std::move(stayed);
    }

    std::vector<std::vector<SketchSelection>> groups = std::move(singles);
    for (Chain& chain : chains) groups.push_back(std::move(chain.members));
    return groups;
}

std::optional<std::pair<std::int64_t, std::int64_t>> Sketch::centrePair(
    const std::vector<SketchSelection>& group) const {
    std::vector<std::int64_t> lineIds;
    for (const SketchSelection& member : group) {
        switch (member.kind) {
        case SketchSelection::Kind::arc:
            if (!arc(member.id)) return std::nullopt;
            continue;
        case SketchSelection::Kind::line:
            lineIds.push_back(member.id);
            continue;
        case SketchSelection::Kind::circle: {
            const auto c = circle(member.id);
            if (!c) return std::nullopt;
            return std::pair{c->center, c->center};
        }
        case SketchSelection::Kind::ellipse: {
            const auto e = ellipse(member.id);
            if (!e) return std::nullopt;
            return std::pair{e->center, e->center};
        }
        case SketchSelection::Kind::point:
        case SketchSelection::Kind::spline:
            return std::nullopt;
        }
    }
    if (lineIds.size() < 2) return std::nullopt;

    // Each corner with its neighbours, in line order; a closed polygon of
    // lines gives every corner exactly two.
    std::map<std::int64_t, std::vector<std::int64_t>> neighbours;
    for (std::int64_t lineId : lineIds) {
        const auto l = line(lineId);
        if (!l) return std::nullopt;
        neighbours[l->start].push_back(l->end);
        neighbours[l->end].push_back(l->start);
    }
    for (const auto& [corner, next] : neighbours)
        if (next.size() != 2) return std::nullopt;

    const std::int64_t first = line(lineIds.front())->start;
    std::vector<std::int64_t> walk{first};
    std::optional<std::int64_t> left;
    std::int64_t current = first;
    while (walk.size() < neighbours.size()) {
        const auto& next = neighbours[current];
        const std::int64_t step = (left && next[0] == *left) ? next[1] : next[0];
        if (step == first) break;
        left = current;
        current = step;
        walk.push_back(current);
    }
    if (walk.size() != neighbours.size() || walk.size() % 2 != 0) return std::nullopt;
    return std::pair{walk[0], walk[walk.size() / 2]};
}

double Sketch::selectionBoxArea(const std::vector<SketchSelection>& group) const {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto widen = [&](double x0, double y0, double x1, double y1) {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };
    for (std::int64_t id : pointIds(group))
        if (const auto p = point(id)) widen(p->x, p->y, p->x, p->y);
    for (const SketchSelection& member : group) {
        if (member.kind != SketchSelection::Kind::circle) continue;
        const auto c = circle(member.id);
        const auto centre = c ? point(c->center) : std::nullopt;
        if (centre) widen(centre->x - c->radius, centre->y - c->radius, centre->x + c->radius, centre->y + c->radius);
    }
    if (minX > maxX || minY > maxY) return 0;
    return (maxX - minX) * (maxY - minY);
}

std::optional<std::int32_t> Sketch::arcEndTouchingLine(std::int64_t arcId, std::int64_t lineId) const {
    const auto a = arc(arcId);
    const auto l = line(lineId);
    if (!a || !l) return std::nullopt;
    return arcEndAt(*a, l->start, l->end);
}

std::optional<std::int32_t> Sketch::arcEndTouchingArc(std::int64_t arcId, std::int64_t otherArcId) const {
    const auto a = arc(arcId);
    const auto other = arc(otherArcId);
    if (!a || !other) return std::nullopt;
    return arcEndAt(*a, other->start, other->end);
}

}  // namespace morvo
