#include "model/cam/PocketClearing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "kernel/MKKernel.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

namespace {

double edgeDistance(Point2D q, Point2D a, Point2D b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 <= 1e-18 ? 0 : std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

bool crosses(Point2D q, Point2D a, Point2D b) {
    return ((q.y < a.y) != (q.y < b.y)) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
}

constexpr double kDegree = std::numbers::pi / 180;

}  // namespace

double distanceToRegion(const PolygonSet& set, Point2D q) {
    bool inside = false;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& polygon : set) {
        if (polygon.size() <= 2) continue;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            if (crosses(q, polygon[j], polygon[i])) inside = !inside;
            best = std::min(best, edgeDistance(q, polygon[j], polygon[i]));
        }
    }
    return inside ? 0 : best;
}

PolygonSet sectionPolygons(const MKShapeRef& shape, const MKPlane& plane, double height) {
    using namespace toolpathvec;
    PolygonSet out;
    if (!shape) return out;
    MKPlane at = plane;
    MKVec3 origin = planeOrigin(plane) + height * unit(planeNormal(plane));
    at.originX = origin.x, at.originY = origin.y, at.originZ = origin.z;
    KernelError error;
    auto clipped = MKKernel::clipShape(shape, at, &error);
    if (!clipped) return out;
    for (const auto& loop : MKKernel::sectionLoopsOf(clipped, at)) {
        Polygon2D polygon;
        for (const auto& p : unpackRecords<MKPoint2>(loop)) polygon.push_back({p.u, p.v});
        out.push_back(std::move(polygon));
    }
    return out;
}

PolygonSet sectionPolygonsAbove(const std::vector<double>& heights, const MKShapeRef& shape, SectionCache& cache,
                                const MKPlane& plane, double height) {
    PolygonSet out;
    if (!shape) return out;
    std::vector<double> examined{height + 0.01};
    for (double h : heights)
        if (h > height + 1e-9) examined.push_back(h);
    for (double h : examined) {
        auto found = cache.find(h);
        if (found == cache.end()) found = cache.emplace(h, sectionPolygons(shape, plane, h)).first;
        out.insert(out.end(), found->second.begin(), found->second.end());
    }
    return out;
}

std::vector<PocketRing> offsetRings(const PocketProfileFunction& profile, double firstOffset, double step) {
    std::vector<PocketRing> rings;
    if (!profile) return rings;
    double k = firstOffset;
    for (int i = 0; i < 200; ++i) {
        auto outline = profile(-2 * k);
        if (!outline || outline->loops.empty()) break;
        rings.push_back(outline->loops);
        k += std::max(step, 0.01);
    }
    return rings;
}

std::vector<PocketRing> parallelRings(const PocketProfileFunction& profile, const MKPlane& plane, double firstOffset,
                                      double step) {
    auto rings = offsetRings(profile, firstOffset, step);
    if (rings.size() <= 2 || rings.back().size() != 1) return rings;
    std::vector<PocketRing> grown;
    ProfileLoop current = rings.back().front();
    for (std::size_t i = 0; i + 2 < rings.size(); ++i) {
        auto bytes = MKKernel::offsetLoop(packRecords(current), std::max(step, 0.01), plane);
        if (!bytes) break;
        auto loop = unpackRecords<MKProfileSeg>(*bytes);
        if (loop.empty()) break;
        grown.push_back({loop});
        current = std::move(loop);
    }
    std::vector<PocketRing> out{rings.front()};
    out.insert(out.end(), grown.rbegin(), grown.rend());
    out.push_back(rings.back());
    return out;
}

ToolCentrePaths::ToolCentrePaths(double reach) : reach_(reach), cell_(std::max(reach, 1e-3)) {}

void ToolCentrePaths::beginPath() { pathOpen_ = false; }

void ToolCentrePaths::addPoint(Point2D point) {
    insert({pathOpen_ ? last_ : point, point});
    pathOpen_ = true;
    hasLast_ = true;
    last_ = point;
}

void ToolCentrePaths::clear() {
    grid_.clear();
    hasLast_ = pathOpen_ = false;
}

void ToolCentrePaths::insert(const Piece& piece) {
    auto cellOf = [&](double value) { return static_cast<long long>(std::floor(value / cell_)); };
    if (!std::isfinite(piece.a.x + piece.a.y + piece.b.x + piece.b.y)) return;
    long long x0 = cellOf(std::min(piece.a.x, piece.b.x)), x1 = cellOf(std::max(piece.a.x, piece.b.x));
    long long y0 = cellOf(std::min(piece.a.y, piece.b.y)), y1 = cellOf(std::max(piece.a.y, piece.b.y));
    for (long long ix = x0; ix <= x1; ++ix)
        for (long long iy = y0; iy <= y1; ++iy) grid_[{ix, iy}].push_back(piece);
}

bool ToolCentrePaths::withinReach(Point2D q) const {
    if (!std::isfinite(q.x + q.y)) return false;
    long long cx = static_cast<long long>(std::floor(q.x / cell_));
    long long cy = static_cast<long long>(std::floor(q.y / cell_));
    for (long long ix = cx - 1; ix <= cx + 1; ++ix)
        for (long long iy = cy - 1; iy <= cy + 1; ++iy) {
            auto found = grid_.find({ix, iy});
            if (found == grid_.end()) continue;
            for (const auto& piece : found->second)
                if (edgeDistance(q, piece.a, piece.b) <= reach_) return true;
        }
    return false;
}

PreparedRegion::PreparedRegion(PolygonSet set) {
    for (auto& polygon : set) add(std::move(polygon));
}

void PreparedRegion::add(Polygon2D polygon) {
    Bounds b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (auto p : polygon) {
        b.minX = std::min(b.minX, p.x), b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x), b.maxY = std::max(b.maxY, p.y);
    }
    bounds_.push_back(b);
    set_.push_back(std::move(polygon));
}

bool PreparedRegion::contains(Point2D q) const {
    bool inside = false;
    for (std::size_t k = 0; k < set_.size(); ++k) {
        const auto& polygon = set_[k];
        const auto& b = bounds_[k];
        // A polygon the point's rightward ray cannot meet changes nothing.
        if (polygon.size() <= 2 || q.y < b.minY || q.y > b.maxY || q.x > b.maxX) continue;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            if (crosses(q, polygon[j], polygon[i])) inside = !inside;
    }
    return inside;
}

double engagementAngle(const PreparedRegion& cleared, const ToolCentrePaths& paths, const PreparedRegion* rest,
                       const PreparedRegion& region, Point2D p, double r) {
    std::optional<Point2D> travel;
    if (paths.hasLastPoint()) {
        Point2D last = paths.lastPoint();
        double len = std::hypot(p.x - last.x, p.y - last.y);
        if (len > 1e-9) travel = Point2D{(p.x - last.x) / len, (p.y - last.y) / len};
    }
    const PreparedRegion& material = rest ? *rest : region;
    int counted = 0;
    for (int j = 0; j < 72; ++j) {
        Point2D d{std::cos(5 * j * kDegree), std::sin(5 * j * kDegree)};
        if (travel && d.x * travel->x + d.y * travel->y < 0) continue;
        Point2D q{p.x + 0.999 * r * d.x, p.y + 0.999 * r * d.y};
        // Cheapest refusals first; the answer is the same in any order.
        if (!material.contains(q) || paths.withinReach(q) || cleared.contains(q)) continue;
        ++counted;
    }
    return counted / 72.0 * 360.0;
}

double engagementAngle(const PolygonSet& cleared, const std::vector<Polygon2D>& paths, const PolygonSet* rest,
                       const PolygonSet& region, Point2D point, double toolRadius) {
    ToolCentrePaths indexed(toolRadius);
    for (const auto& path : paths) {
        if (path.empty()) continue;
        indexed.beginPath();
        for (auto q : path) indexed.addPoint(q);
    }
    std::optional<PreparedRegion> restRegion;
    if (rest) restRegion.emplace(*rest);
    return engagementAngle(PreparedRegion(cleared), indexed, restRegion ? &*restRegion : nullptr,
                           PreparedRegion(region), point, toolRadius);
}

Polygon2D circlePoints(Point2D c, double radius) {
    Polygon2D out;
    for (int i = 0; i < 36; ++i) {
        double a = 2 * std::numbers::pi * i / 36;
        out.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return out;
}

}  // namespace morvo
