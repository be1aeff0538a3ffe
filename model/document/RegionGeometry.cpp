#include "model/document/RegionGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

std::array<float, 3> single(const MKVec3& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

MKVec3 along(const MKVec3& from, const MKVec3& direction, double distance) {
    return {from.x + direction.x * distance, from.y + direction.y * distance, from.z + direction.z * distance};
}

MKVec3 cross(const MKVec3& a, const MKVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

MKVec3 unit(const MKVec3& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0)) return v;
    return {v.x / length, v.y / length, v.z / length};
}

bool insideRegion(Point2D point, const std::vector<Point2D>& outer, const std::vector<std::vector<Point2D>>& holes) {
    if (!insidePolygon(point, outer)) return false;
    return std::none_of(holes.begin(), holes.end(),
                        [&](const std::vector<Point2D>& hole) { return insidePolygon(point, hole); });
}

bool onAVertex(Point2D point, const std::vector<Point2D>& outer, const std::vector<std::vector<Point2D>>& holes) {
    auto near = [&](const std::vector<Point2D>& polygon) {
        return std::any_of(polygon.begin(), polygon.end(), [&](Point2D vertex) {
            return std::hypot(vertex.x - point.x, vertex.y - point.y) <= 1e-6;
        });
    };
    return near(outer) || std::any_of(holes.begin(), holes.end(), near);
}

}  // namespace

OverlayLines dashedSegments(const std::vector<MKVec3>& points, double dash, double gap) {
    OverlayLines lines;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        const MKVec3& p0 = points[i];
        const MKVec3& p1 = points[i + 1];
        const double length = std::sqrt((p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y) +
                                        (p1.z - p0.z) * (p1.z - p0.z));
        if (!(length > 1e-9)) continue;
        const MKVec3 d{(p1.x - p0.x) / length, (p1.y - p0.y) / length, (p1.z - p0.z) / length};
        // A step that does not advance (no dash and no gap) would never end.
        const double step = dash + gap;
        for (double m = 0; m < length; m += step) {
            lines.push_back(single(along(p0, d, m)));
            lines.push_back(single(along(p0, d, std::min(length, m + dash))));
            if (!(step > 0)) break;
        }
    }
    return lines;
}

OverlayLines toolGlyph(MKVec3 tip, double diameter, MKVec3 axis) {
    const double r = std::max(diameter, 0.5) / 2;
    const double h = std::max(3 * diameter, 12.0);
    const MKVec3 n = unit(axis);
    const MKVec3 u = unit(cross(n, std::fabs(n.z) >= 0.9 ? MKVec3{1, 0, 0} : MKVec3{0, 0, 1}));
    const MKVec3 v = cross(n, u);
    const MKVec3 top = along(tip, n, h);
    auto at = [&](const MKVec3& centre, double t) {
        return MKVec3{centre.x + r * (u.x * std::cos(t) + v.x * std::sin(t)),
                      centre.y + r * (u.y * std::cos(t) + v.y * std::sin(t)),
                      centre.z + r * (u.z * std::cos(t) + v.z * std::sin(t))};
    };
    OverlayLines lines;
    constexpr int kSegments = 24;
    for (const MKVec3& centre : {tip, top}) {
        for (int i = 0; i < kSegments; ++i) {
            lines.push_back(single(at(centre, 2 * std::numbers::pi * i / kSegments)));
            lines.push_back(single(at(centre, 2 * std::numbers::pi * (i + 1) / kSegments)));
        }
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double t = std::numbers::pi / 2 * quarter;
        lines.push_back(single(at(tip, t)));
        lines.push_back(single(at(top, t)));
    }
    lines.push_back(single(along(tip, u, -r)));
    lines.push_back(single(along(tip, u, r)));
    lines.push_back(single(along(tip, v, -r)));
    lines.push_back(single(along(tip, v, r)));
    return lines;
}

std::optional<FittedCircle> fitCircle(const std::vector<Point2D>& points) {
    if (points.size() < 3) return std::nullopt;
    const double n = static_cast<double>(points.size());
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, r = 0, dx = 0, dy = 0;
    for (const Point2D& p : points) {
        const double square = p.x * p.x + p.y * p.y;
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        syy += p.y * p.y;
        sxy += p.x * p.y;
        r += square;
        dx += p.x * square;
        dy += p.y * square;
    }
    sxx -= sx * sx / n;
    syy -= sy * sy / n;
    sxy -= sx * sy / n;
    dx -= sx * r / n;
    dy -= sy * r / n;
    const double a = 2 * sxx, b = 2 * sxy, c = 2 * syy;
    const double det = a * c - b * b;
    if (!(std::fabs(det) > 1e-12)) return std::nullopt;
    FittedCircle circle;
    circle.centre = {(c * dx - b * dy) / det, (a * dy - b * dx) / det};
    double sum = 0;
    for (const Point2D& p : points) sum += std::hypot(p.x - circle.centre.x, p.y - circle.centre.y);
    circle.radius = sum / n;
    return circle;
}

bool insidePolygon(Point2D point, const std::vector<Point2D>& polygon) {
    bool inside = false;
    for (std::size_t i = 0, count = polygon.size(); i < count; ++i) {
        const Point2D& b = polygon[i];
        const Point2D& c = polygon[(i + 1) % count];
        if ((point.y < b.y) != (point.y < c.y) && point.x < b.x + (point.y - b.y) / (c.y - b.y) * (c.x - b.x))
            inside = !inside;
    }
    return inside;
}

std::optional<Point2D> regionInteriorPoint(const std::vector<Point2D>& outer,
                                           const std::vector<std::vector<Point2D>>& holes) {
    if (outer.size() < 3) return std::nullopt;
    Point2D centroid;
    for (const Point2D& p : outer) {
        centroid.x += p.x;
        centroid.y += p.y;
    }
    centroid.x /= static_cast<double>(outer.size());
    centroid.y /= static_cast<double>(outer.size());
    if (insideRegion(centroid, outer, holes)) return centroid;
    double minX = outer[0].x, maxX = minX, minY = outer[0].y, maxY = minY;
    for (const Point2D& p : outer) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int k = 1; k < 40; ++k) {
        for (int l = 1; l < 40; ++l) {
            const Point2D candidate{minX + (maxX - minX) * k / 40, minY + (maxY - minY) * l / 40};
            if (insideRegion(candidate, outer, holes)) return candidate;
        }
    }
    return std::nullopt;
}

std::int64_t rootOfGroup(std::int64_t value, std::map<std::int64_t, std::int64_t>& parents) {
    std::int64_t root = value;
    for (auto found = parents.find(root); found != parents.end() && found->second != root;
         found = parents.find(root))
        root = found->second;
    std::int64_t walk = value;
    for (auto found = parents.find(walk); found != parents.end() && found->second != root; found = parents.find(walk)) {
        const std::int64_t next = found->second;
        found->second = root;
        walk = next;
    }
    return root;
}

std::vector<std::vector<std::int64_t>> connectedPointGroups(const Sketch& sketch) {
    std::map<std::int64_t, std::int64_t> parents;
    for (const SketchPoint& point : sketch.points.get()) parents[point.id] = point.id;
    auto join = [&](std::int64_t a, std::int64_t b) {
        const std::int64_t ra = rootOfGroup(a, parents);
        const std::int64_t rb = rootOfGroup(b, parents);
        if (ra != rb) parents[rb] = ra;
    };
    for (const SketchLine& line : sketch.lines.get()) join(line.start, line.end);
    for (const SketchArc& arc : sketch.arcs.get()) {
        join(arc.center, arc.start);
        join(arc.center, arc.end);
    }
    for (const SketchSpline& spline : sketch.splines.get()) {
        if (spline.points.size() < 2) continue;
        for (std::size_t i = 1; i < spline.points.size(); ++i) join(spline.points.front(), spline.points[i]);
    }
    std::vector<std::vector<std::int64_t>> groups;
    std::map<std::int64_t, std::size_t> groupOfRoot;
    for (const SketchPoint& point : sketch.points.get()) {
        const std::int64_t root = rootOfGroup(point.id, parents);
        auto [at, fresh] = groupOfRoot.try_emplace(root, groups.size());
        if (fresh) groups.emplace_back();
        groups[at->second].push_back(point.id);
    }
    return groups;
}

bool groupLiesInRegion(const std::vector<std::int64_t>& group, const Sketch& sketch,
                       const std::vector<Point2D>& outer, const std::vector<std::vector<Point2D>>& holes) {
    for (std::int64_t id : group) {
        const auto point = sketch.point(id);
        if (!point) return false;
        const Point2D at = point->position();
        if (insideRegion(at, outer, holes)) continue;
        if (!onAVertex(at, outer, holes)) return false;
    }
    return true;
}

std::set<std::int64_t> regionPointIds(std::size_t region, const std::vector<std::optional<std::size_t>>& groupRegions,
                                      const std::vector<std::vector<std::int64_t>>& groups) {
    std::set<std::int64_t> ids;
    for (std::size_t g = 0; g < groups.size() && g < groupRegions.size(); ++g) {
        if (groupRegions[g] == region) ids.insert(groups[g].begin(), groups[g].end());
    }
    return ids;
}

bool sortConstraintForRegion(const SketchConstraint& constraint, const std::set<std::int64_t>& ids,
                             std::vector<SketchConstraint>& moved, int& removed) {
    std::size_t references = 0, inside = 0;
    for (std::int64_t reference : {constraint.pointA, constraint.pointB, constraint.entityA, constraint.entityB}) {
        if (reference < 0) continue;
        ++references;
        if (ids.count(reference)) ++inside;
    }
    if (inside == 0) return false;
    if (inside == references)
        moved.push_back(constraint);
    else
        ++removed;
    return true;
}

}  // namespace morvo
