#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace morvo {

std::vector<Point2D> offsetPolyline(const std::vector<Point2D>& input, int side, double distance) {
    std::vector<Point2D> points;
    for (const Point2D& p : input)
        if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > 1e-9) points.push_back(p);
    std::vector<Point2D> out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point2D a = points[i], b = points[i + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const Point2D d{(b.x - a.x) / len, (b.y - a.y) / len};
        const Point2D shift{-d.y * side * distance, d.x * side * distance};
        const Point2D a2{a.x + shift.x, a.y + shift.y}, b2{b.x + shift.x, b.y + shift.y};
        if (out.size() < 2) {
            out.push_back(a2);
            out.push_back(b2);
            continue;
        }
        const Point2D t = out[out.size() - 2], u = out.back(), tu{u.x - t.x, u.y - t.y};
        const double den = d.y * tu.x - d.x * tu.y;
        if (std::fabs(den) > 1e-9) {
            const double v = (d.y * (a2.x - t.x) - d.x * (a2.y - t.y)) / den;
            out.back() = {t.x + tu.x * v, t.y + tu.y * v};
            out.push_back(b2);
        } else {
            out.push_back(a2);
            out.push_back(b2);
        }
    }
    return out;
}

std::optional<MKProfileSeg> Sketch::orientedPathSeg(const Segment& segment, std::int64_t from, std::int64_t to) const {
    const auto a = point(from), b = point(to);
    if (!a || !b) return std::nullopt;
    if (segment.center && !point(*segment.center)) return profileLine(a->x, a->y, b->x, b->y);
    return orientedSeg(segment, from, to);
}

std::optional<std::vector<MKProfileSeg>> Sketch::openPath() const {
    const std::vector<Segment> segments = outlineSegments();
    if (segments.empty()) return std::nullopt;

    std::map<std::int64_t, std::vector<std::size_t>> adjacency;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        adjacency[segments[i].start].push_back(i);
        adjacency[segments[i].end].push_back(i);
    }
    std::vector<std::int64_t> ends;
    for (const auto& [pointId, list] : adjacency) {
        if (list.size() >= 3) return std::nullopt;
        if (list.size() == 1) ends.push_back(pointId);
    }
    if (ends.size() != 2) return std::nullopt;
    const auto e0 = point(ends[0]), e1 = point(ends[1]);
    if (!e0 || !e1) return std::nullopt;
    const bool firstStarts = e0->x < e1->x || (e0->x == e1->x && e0->y <= e1->y);
    std::int64_t at = firstStarts ? ends[0] : ends[1];

    std::vector<bool> used(segments.size(), false);
    std::vector<MKProfileSeg> path;
    while (true) {
        const auto& list = adjacency[at];
        auto next = std::find_if(list.begin(), list.end(), [&](std::size_t i) { return !used[i]; });
        if (next == list.end()) break;
        used[*next] = true;
        const Segment& segment = segments[*next];
        const std::int64_t far = at == segment.start ? segment.end : segment.start;
        const auto seg = orientedPathSeg(segment, at, far);
        if (!seg) return std::nullopt;
        path.push_back(*seg);
        at = far;
    }
    if (std::find(used.begin(), used.end(), false) != used.end()) return std::nullopt;
    return path;
}

std::optional<std::vector<MKProfileSeg>> Sketch::thickenPath(const std::vector<MKProfileSeg>& path, double width) {
    if (!(width > 0.05) || path.empty()) return std::nullopt;
    std::vector<Point2D> points{{path.front().x1, path.front().y1}};
    for (const MKProfileSeg& seg : path) {
        if (seg.kind == MKProfileSeg::arc) {
            for (int k = 1; k <= 12; ++k) points.push_back(arcSegmentPoint(seg, k / 12.0));
        } else {
            points.push_back({seg.x2, seg.y2});
        }
    }
    std::vector<Point2D> outline;
    if (points.size() >= 2) {
        outline = offsetPolyline(points, +1, width / 2);
        std::vector<Point2D> right = offsetPolyline(points, -1, width / 2);
        outline.insert(outline.end(), right.rbegin(), right.rend());
    }
    std::vector<MKProfileSeg> loop;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point2D a = outline[i], b = outline[(i + 1) % outline.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) return std::nullopt;  // never hand the kernel a NaN
        if (std::hypot(b.x - a.x, b.y - a.y) <= 1e-9) continue;
        loop.push_back(profileLine(a.x, a.y, b.x, b.y));
    }
    if (loop.size() <= 2) return std::nullopt;
    return loop;
}

bool SketchRegion::contains(Point2D p) const {
    if (!polygonContains(outerPolygon, p)) return false;
    return std::none_of(holePolygons.begin(), holePolygons.end(),
                        [&](const Polygon& hole) { return polygonContains(hole, p); });
}

std::vector<SketchRegion> Sketch::regions() const {
    const Profile profile = profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    if (!loops) return {};
    const std::size_t n = loops->size();
    std::vector<Polygon> polygons;
    std::vector<Point2D> probes;
    for (const auto& loop : *loops) {
        polygons.push_back(loopPolygon(loop));
        probes.push_back(interiorProbe(polygons.back()));
    }
    std::vector<int> depth(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && polygonContains(polygons[j], probes[i])) ++depth[i];

    std::vector<SketchRegion> regions;
    for (std::size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0) continue;
        SketchRegion region;
        region.loopIndices.push_back(i);
        region.outerPolygon = polygons[i];
        for (std::size_t j = 0; j < n; ++j) {
            if (depth[j] != depth[i] + 1 || !polygonContains(polygons[i], probes[j])) continue;
            bool claimedDeeper = false;
            for (std::size_t m = 0; m < n && !claimedDeeper; ++m)
                claimedDeeper = m != i && m != j && depth[m] % 2 == 0 && depth[m] > depth[i] &&
                                polygonContains(polygons[m], probes[j]);
            if (claimedDeeper) continue;
            region.loopIndices.push_back(j);
            region.holePolygons.push_back(polygons[j]);
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

}  // namespace morvo
