#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <cmath>
#include <limits>

namespace morvo {
namespace {

constexpr double kSamePlace = 0.001;

struct Edge {
    int from = 0;
    int to = 0;
    double length = 0;
    std::int64_t entityId = 0;
    std::optional<Point2D> centre;  // arc pieces run counter-clockwise from `from` to `to`
};

struct Nodes {
    std::vector<Point2D> positions;
    int at(Point2D p) {
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (std::hypot(positions[i].x - p.x, positions[i].y - p.y) < kSamePlace) return static_cast<int>(i);
        positions.push_back(p);
        return static_cast<int>(positions.size() - 1);
    }
};

double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point2D onCircle(Point2D c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

}  // namespace

std::optional<Sketch::WalkedLoop> Sketch::constructionPath(std::int64_t fromId, std::int64_t toId) const {
    if (fromId == toId) return std::nullopt;
    const auto pa = point(fromId), pb = point(toId);
    if (!pa || !pb) return std::nullopt;
    const Point2D a{pa->x, pa->y}, b{pb->x, pb->y};
    Nodes nodes;
    const int nodeA = nodes.at(a);
    const int nodeB = nodes.at(b);
    std::vector<Edge> edges;

    for (const auto& l : lines.get()) {
        if (!l.isConstruction) continue;
        const auto ps = point(l.start), pe = point(l.end);
        if (!ps || !pe) continue;
        const Point2D s{ps->x, ps->y}, w{pe->x - ps->x, pe->y - ps->y};
        const double u = std::hypot(w.x, w.y);
        if (u <= kSamePlace) continue;
        std::vector<double> ts{0, 1};
        for (Point2D p : {a, b}) {
            const double t = (w.x * (p.x - s.x) + w.y * (p.y - s.y)) / (u * u);
            if (t > 1e-9 && t < 0.999999999 && distance({s.x + t * w.x, s.y + t * w.y}, p) < kSamePlace)
                ts.push_back(t);
        }
        std::sort(ts.begin(), ts.end());
        for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
            const Point2D z1{s.x + ts[i] * w.x, s.y + ts[i] * w.y}, z2{s.x + ts[i + 1] * w.x, s.y + ts[i + 1] * w.y};
            const double len = distance(z1, z2);
            if (len <= kSamePlace) continue;
            const int n1 = nodes.at(z1);
            const int n2 = nodes.at(z2);
            edges.push_back({n1, n2, len, l.id, std::nullopt});
        }
    }

    for (const auto& arcRecord : arcs.get()) {
        if (!arcRecord.isConstruction) continue;
        const auto pc = point(arcRecord.center), ps = point(arcRecord.start), pe = point(arcRecord.end);
        if (!pc || !ps || !pe) continue;
        const Point2D c{pc->x, pc->y};
        const double r = std::hypot(ps->x - c.x, ps->y - c.y);
        const double alpha = std::atan2(ps->y - c.y, ps->x - c.x);
        const double sweep = positiveSweep(std::atan2(pe->y - c.y, pe->x - c.x) - alpha);
        std::vector<double> cuts;
        for (Point2D p : {a, b}) {
            if (std::fabs(distance(p, c) - r) >= kSamePlace) continue;
            double phi = std::atan2(p.y - c.y, p.x - c.x) - alpha;
            while (phi < 0) phi += 2 * M_PI;
            while (phi >= 2 * M_PI) phi -= 2 * M_PI;
            if (phi > 1e-9 && phi < sweep - 1e-9) cuts.push_back(phi);
        }
        std::sort(cuts.begin(), cuts.end());
        std::vector<double> angles{0};
        angles.insert(angles.end(), cuts.begin(), cuts.end());
        angles.push_back(sweep);
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            const double len = r * (angles[i + 1] - angles[i]);
            if (len <= kSamePlace) continue;
            const int n1 = nodes.at(onCircle(c, r, alpha + angles[i]));
            const int n2 = nodes.at(onCircle(c, r, alpha + angles[i + 1]));
            edges.push_back({n1, n2, len, arcRecord.id, c});
        }
    }

    for (const auto& circleRecord : circles.get()) {
        if (!circleRecord.isConstruction) continue;
        const auto pc = point(circleRecord.center);
        if (!pc) continue;
        const Point2D c{pc->x, pc->y};
        const double r = circleRecord.radius;
        if (std::fabs(distance(a, c) - r) >= kSamePlace || std::fabs(distance(b, c) - r) >= kSamePlace) continue;
        const double theta = std::atan2(a.y - c.y, a.x - c.x);
        const double sweep = positiveSweep(std::atan2(b.y - c.y, b.x - c.x) - theta);
        if (r * sweep > kSamePlace) {
            const int n1 = nodes.at(onCircle(c, r, theta));
            const int n2 = nodes.at(onCircle(c, r, theta + sweep));
            edges.push_back({n1, n2, r * sweep, circleRecord.id, c});
        }
        if (r * (2 * M_PI - sweep) > kSamePlace) {
            const int n1 = nodes.at(onCircle(c, r, theta + sweep));
            const int n2 = nodes.at(onCircle(c, r, theta + 2 * M_PI));
            edges.push_back({n1, n2, r * (2 * M_PI - sweep), circleRecord.id, c});
        }
    }
    if (edges.empty()) return std::nullopt;

    // Dijkstra; on equal distances the lower node and the earlier edge win.
    const std::size_t count = nodes.positions.size();
    std::vector<double> dist(count, std::numeric_limits<double>::infinity());
    std::vector<bool> visited(count, false);
    std::vector<int> viaEdge(count, -1);
    std::vector<bool> viaForward(count, false);
    dist[nodeA] = 0;
    while (true) {
        int picked = -1;
        for (std::size_t i = 0; i < count; ++i)
            if (!visited[i] && std::isfinite(dist[i]) && (picked < 0 || dist[i] < dist[picked]))
                picked = static_cast<int>(i);
        if (picked < 0 || picked == nodeB) break;
        visited[picked] = true;
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const Edge& edge = edges[e];
            if (edge.from != picked && edge.to != picked) continue;
            const bool forward = edge.from == picked;
            const int far = forward ? edge.to : edge.from;
            if (dist[picked] + edge.length < dist[far] - 1e-12) {
                dist[far] = dist[picked] + edge.length;
                viaEdge[far] = static_cast<int>(e);
                viaForward[far] = forward;
            }
        }
    }
    if (!std::isfinite(dist[nodeB])) return std::nullopt;

    WalkedLoop path;
    for (int node = nodeB; node != nodeA;) {
        const Edge& edge = edges[viaEdge[node]];
        const bool forward = viaForward[node];
        const int leave = forward ? edge.from : edge.to;
        const Point2D p1 = nodes.positions[leave], p2 = nodes.positions[node];
        MKProfileSeg seg = edge.centre ? profileArc(p1.x, p1.y, p2.x, p2.y, edge.centre->x, edge.centre->y, forward)
                                       : profileLine(p1.x, p1.y, p2.x, p2.y);
        path.insert(path.begin(), WalkedSegment{seg, edge.entityId});
        node = leave;
    }
    return path;
}

}  // namespace morvo
