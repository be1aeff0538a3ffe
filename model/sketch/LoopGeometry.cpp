#include "model/sketch/LoopGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

double cross(Point2D a, Point2D b) { return a.x * b.y - a.y * b.x; }
Point2D minus(Point2D a, Point2D b) { return {a.x - b.x, a.y - b.y}; }
double length(Point2D a) { return std::hypot(a.x, a.y); }

struct Box {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    bool overlaps(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

Box boxOf(const Polygon& polygon) {
    Box box;
    for (const Point2D& p : polygon) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

double distanceToEdge(Point2D p, Point2D a, Point2D b) {
    const Point2D ab = minus(b, a);
    const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
    if (lengthSquared <= 1e-12) return length(minus(p, a));
    const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0, 1.0);
    return length(minus(p, {a.x + t * ab.x, a.y + t * ab.y}));
}

}  // namespace

double positiveSweep(double sweep) {
    while (sweep <= 0) sweep += 2 * M_PI;
    return sweep;
}

Point2D bezierPoint(Point2D p0, Point2D p1, Point2D p2, Point2D p3, double t) {
    const double s = 1 - t;
    return {s * s * s * p0.x + 3 * t * s * s * p1.x + 3 * t * t * s * p2.x + t * t * t * p3.x,
            s * s * s * p0.y + 3 * t * s * s * p1.y + 3 * t * t * s * p2.y + t * t * t * p3.y};
}

Point2D arcSegmentPoint(const MKProfileSeg& arc, double fraction) {
    const double radius = std::hypot(arc.x1 - arc.cx, arc.y1 - arc.cy);
    const double a0 = std::atan2(arc.y1 - arc.cy, arc.x1 - arc.cx);
    double sweep = std::atan2(arc.y2 - arc.cy, arc.x2 - arc.cx) - a0;
    if (arc.counterClockwise != 0) {
        while (sweep <= 0) sweep += 2 * M_PI;
    } else {
        while (sweep >= 0) sweep -= 2 * M_PI;
    }
    const double angle = a0 + sweep * fraction;
    return {arc.cx + radius * std::cos(angle), arc.cy + radius * std::sin(angle)};
}

Polygon loopPolygon(const std::vector<MKProfileSeg>& loop) {
    Polygon polygon;
    for (const MKProfileSeg& seg : loop) {
        if (seg.kind == MKProfileSeg::arc) {
            for (int k = 0; k < 12; ++k) polygon.push_back(arcSegmentPoint(seg, k / 12.0));
        } else {
            polygon.push_back({seg.x1, seg.y1});
        }
    }
    return polygon;
}

std::vector<Point2D> pathPolyline(const std::vector<MKProfileSeg>& path) {
    std::vector<Point2D> points;
    if (path.empty()) return points;
    points.push_back({path.front().x1, path.front().y1});
    for (const MKProfileSeg& seg : path) {
        if (seg.kind == MKProfileSeg::arc) {
            for (int k = 1; k <= 12; ++k) points.push_back(arcSegmentPoint(seg, k / 12.0));
        } else {
            points.push_back({seg.x2, seg.y2});
        }
    }
    return points;
}

double polygonSignedArea(const Polygon& polygon) {
    if (polygon.size() < 3) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2D& a = polygon[i];
        const Point2D& b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

bool polygonContains(const Polygon& polygon, Point2D p) {
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2D& a = polygon[i];
        const Point2D& b = polygon[(i + 1) % polygon.size()];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside;
}

Point2D interiorProbe(const Polygon& polygon) {
    if (polygon.empty()) return {};
    if (polygon.size() < 3) return polygon.front();
    std::size_t longest = 0;
    double longestLength = -1;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const double l = length(minus(polygon[(i + 1) % polygon.size()], polygon[i]));
        if (l > longestLength) {
            longestLength = l;
            longest = i;
        }
    }
    const Point2D a = polygon[longest], b = polygon[(longest + 1) % polygon.size()];
    const Point2D mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const Point2D d =
        longestLength > 0 ? Point2D{(b.x - a.x) / longestLength, (b.y - a.y) / longestLength} : Point2D{0, 0};
    const double sigma = polygonSignedArea(polygon) >= 0 ? 1 : -1;
    const double step = std::max(0.001 * longestLength, 1e-6);
    return {mid.x - d.y * sigma * step, mid.y + d.x * sigma * step};
}

int loopDepth(std::size_t index, const std::vector<Polygon>& polygons, const std::vector<std::size_t>& candidates) {
    const Point2D probe = interiorProbe(polygons[index]);
    int depth = 0;
    for (std::size_t other : candidates)
        if (other != index && polygonContains(polygons[other], probe)) ++depth;
    return depth;
}

bool loopsCross(const std::vector<std::vector<MKProfileSeg>>& loops) {
    if (loops.size() < 2) return false;
    std::vector<Polygon> polygons;
    std::vector<Box> boxes;
    for (const auto& loop : loops) {
        polygons.push_back(loopPolygon(loop));
        boxes.push_back(boxOf(polygons.back()));
    }
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        for (std::size_t k = i + 1; k < polygons.size(); ++k) {
            if (!boxes[i].overlaps(boxes[k])) continue;
            const Polygon& pi = polygons[i];
            const Polygon& pk = polygons[k];
            for (std::size_t j = 0; j < pi.size(); ++j) {
                const Point2D p = pi[j];
                const Point2D r = minus(pi[(j + 1) % pi.size()], p);
                for (std::size_t m = 0; m < pk.size(); ++m) {
                    const Point2D q = pk[m];
                    const Point2D s = minus(pk[(m + 1) % pk.size()], q);
                    const double den = cross(r, s);
                    if (std::fabs(den) <= 1e-12) continue;
                    const double t = cross(minus(q, p), s) / den;
                    const double u = cross(minus(q, p), r) / den;
                    if (t > 1e-6 && t < 0.999999 && u > -1e-6 && u < 1.000001) return true;
                }
            }
        }
    }
    return false;
}

std::optional<std::vector<MKProfileSeg>> insetLoop(const std::vector<MKProfileSeg>& loop, double x) {
    if (!(x > 0.05) || loop.size() <= 1) return std::nullopt;
    Polygon old = pathPolyline(loop);
    if (old.size() > 1 && length(minus(old.back(), old.front())) <= 1e-9) old.pop_back();
    const double area = polygonSignedArea(old);
    if (old.size() <= 2 || std::fabs(area) <= 1e-9) return std::nullopt;
    const double sigma = area > 0 ? 1 : -1;

    Polygon inset;
    const std::size_t n = old.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D a = old[(i + n - 1) % n], b = old[i], c = old[(i + 1) % n];
        const double lu = length(minus(b, a)), lw = length(minus(c, b));
        if (lu <= 1e-12 || lw <= 1e-12) continue;
        const Point2D u{(b.x - a.x) / lu, (b.y - a.y) / lu};
        const Point2D w{(c.x - b.x) / lw, (c.y - b.y) / lw};
        const Point2D o{b.x - u.y * sigma * x, b.y + u.x * sigma * x};
        const double turn = cross(u, w);
        if (std::fabs(turn) < 1e-9) {
            inset.push_back(o);
            continue;
        }
        const double k = ((b.x - x * sigma * w.y - o.x) * w.y - (b.y + x * sigma * w.x - o.y) * w.x) / turn;
        inset.push_back({o.x + u.x * k, o.y + u.y * k});
    }
    if (inset.size() < 3) return std::nullopt;
    const double newArea = polygonSignedArea(inset);
    if (area * newArea <= 0 || std::fabs(newArea) <= 1e-6 || std::fabs(newArea) >= std::fabs(area)) return std::nullopt;
    for (const Point2D& p : inset) {
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < n; ++i) nearest = std::min(nearest, distanceToEdge(p, old[i], old[(i + 1) % n]));
        if (!(nearest > 0.9 * x)) return std::nullopt;
    }
    std::vector<MKProfileSeg> segments;
    for (std::size_t i = 0; i < inset.size(); ++i) {
        const Point2D a = inset[i], b = inset[(i + 1) % inset.size()];
        if (length(minus(b, a)) < 1e-9) continue;
        segments.push_back(profileLine(a.x, a.y, b.x, b.y));
    }
    if (segments.size() <= 2) return std::nullopt;
    return segments;
}

std::vector<Point2D> evenDivisionPoints(int count, Point2D from, Point2D to) {
    std::vector<Point2D> points;
    if (count <= 1 || length(minus(to, from)) <= 1e-9) return points;
    for (int j = 1; j < count; ++j)
        points.push_back({from.x + (to.x - from.x) * j / count, from.y + (to.y - from.y) * j / count});
    return points;
}

std::vector<Point2D> spacedDivisionPoints(Point2D from, Point2D to, double spacing) {
    std::vector<Point2D> points;
    const double total = length(minus(to, from));
    if (!(spacing > 1e-9) || total <= 1e-9 || spacing >= total - 1e-9) return points;
    const Point2D u{(to.x - from.x) / total, (to.y - from.y) / total};
    for (double m = spacing; m < total - 1e-9; m += spacing) points.push_back({from.x + u.x * m, from.y + u.y * m});
    return points;
}

std::vector<Point2F> splinePreviewSegments(const std::vector<Point2D>& points, int samplesPerSpan) {
    std::vector<Point2F> pieces;
    const std::size_t n = points.size();
    if (n < 2 || samplesPerSpan <= 0) return pieces;
    auto at = [&](std::ptrdiff_t i) {
        return points[std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1)];
    };
    std::vector<Point2D> polyline{points.front()};
    for (std::ptrdiff_t j = 0; j + 1 < static_cast<std::ptrdiff_t>(n); ++j) {
        const Point2D p0 = at(j), p3 = at(j + 1), before = at(j - 1), after = at(j + 2);
        const Point2D c1{p0.x + (p3.x - before.x) / 6, p0.y + (p3.y - before.y) / 6};
        const Point2D c2{p3.x - (after.x - p0.x) / 6, p3.y - (after.y - p0.y) / 6};
        for (int k = 1; k <= samplesPerSpan; ++k)
            polyline.push_back(bezierPoint(p0, c1, c2, p3, static_cast<double>(k) / samplesPerSpan));
    }
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        pieces.push_back({static_cast<float>(polyline[i].x), static_cast<float>(polyline[i].y)});
        pieces.push_back({static_cast<float>(polyline[i + 1].x), static_cast<float>(polyline[i + 1].y)});
    }
    return pieces;
}

}  // namespace morvo
