#include "model/sketch/CurveCrossings.h"
#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

using Graph = Sketch::ArrangementGraph;
using Shape = Graph::Shape;

constexpr double kNodeTolerance = 0.001;

struct Curve {
    Shape shape;
    std::int64_t entityId = 0;
    bool isCircle = false;
    std::vector<double> cuts;
};

Point2D at(Point2D c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }
double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

Shape lineShape(Point2D a, Point2D b) {
    Shape s;
    s.kind = Shape::Kind::line;
    s.points[0] = a;
    s.points[1] = b;
    return s;
}

Shape arcShape(Point2D centre, double radius, double start, double sweep) {
    Shape s;
    s.kind = Shape::Kind::arc;
    s.centre = centre;
    s.radius = radius;
    s.start = start;
    s.sweep = sweep;
    return s;
}

Point2D shapeStart(const Shape& s) {
    return s.kind == Shape::Kind::arc ? at(s.centre, s.radius, s.start) : s.points[0];
}

Point2D shapeEnd(const Shape& s) {
    switch (s.kind) {
    case Shape::Kind::line:
        return s.points[1];
    case Shape::Kind::arc:
        return at(s.centre, s.radius, s.start + s.sweep);
    case Shape::Kind::bezier:
        return s.points[3];
    }
    return {};
}

// Where on the curve the position lies, strictly inside it; bezier pieces are never split.
std::optional<double> interiorCut(const Curve& curve, Point2D p) {
    const Shape& s = curve.shape;
    if (s.kind == Shape::Kind::line) {
        const Point2D a = s.points[0], b = s.points[1], ab{b.x - a.x, b.y - a.y};
        const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
        if (lengthSquared <= 1e-18) return std::nullopt;
        const double u = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared;
        if (u > 1e-6 && u < 0.999999 && distance({a.x + u * ab.x, a.y + u * ab.y}, p) < kNodeTolerance) return u;
        return std::nullopt;
    }
    if (s.kind == Shape::Kind::arc) {
        if (std::fabs(distance(p, s.centre) - s.radius) >= kNodeTolerance) return std::nullopt;
        double phi = std::atan2(p.y - s.centre.y, p.x - s.centre.x) - s.start;
        phi = std::fmod(phi, 2 * M_PI);
        if (phi < 0) phi += 2 * M_PI;
        const double margin = kNodeTolerance / s.radius;
        if (phi > margin && phi < s.sweep - margin) return phi;
    }
    return std::nullopt;
}

std::vector<Point2D> curveIntersections(const Curve& first, const Curve& second) {
    const Shape* a = &first.shape;
    const Shape* b = &second.shape;
    if (a->kind == Shape::Kind::bezier || b->kind == Shape::Kind::bezier) return {};
    if (a->kind == Shape::Kind::arc && b->kind == Shape::Kind::arc) {
        const Point2D c1 = a->centre, c2 = b->centre;
        const double r1 = a->radius, r2 = b->radius, d = distance(c1, c2);
        if (!(d > 1e-9 && d < r1 + r2 - 1e-9 && d > std::fabs(r1 - r2) + 1e-9)) return {};
        const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
        const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
        const Point2D base{c1.x + (c2.x - c1.x) * along / d, c1.y + (c2.y - c1.y) * along / d};
        const Point2D n{-(c2.y - c1.y) * h / d, (c2.x - c1.x) * h / d};
        return {{base.x + n.x, base.y + n.y}, {base.x - n.x, base.y - n.y}};
    }
    if (a->kind == Shape::Kind::line && b->kind == Shape::Kind::line) {
        const auto t = segmentCrossingParameter(a->points[0], a->points[1], b->points[0], b->points[1]);
        if (!t) return {};
        return {{a->points[0].x + *t * (a->points[1].x - a->points[0].x),
                 a->points[0].y + *t * (a->points[1].y - a->points[0].y)}};
    }
    if (a->kind == Shape::Kind::arc) std::swap(a, b);
    std::vector<Point2D> points;
    for (double t : lineCircleParameters(a->points[0], a->points[1], b->centre, b->radius))
        points.push_back({a->points[0].x + t * (a->points[1].x - a->points[0].x),
                          a->points[0].y + t * (a->points[1].y - a->points[0].y)});
    return points;
}

int nodeIndex(Point2D p, std::vector<Point2D>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (distance(nodes[i], p) < kNodeTolerance) return static_cast<int>(i);
    nodes.push_back(p);
    return static_cast<int>(nodes.size() - 1);
}

void addPiece(Graph& graph, const Shape& shape, std::int64_t entityId) {
    const int from = nodeIndex(shapeStart(shape), graph.nodes);
    const int to = nodeIndex(shapeEnd(shape), graph.nodes);
    if (from != to) graph.pieces.push_back({from, to, shape, entityId});
}

std::vector<int> openNodeIndices(std::size_t nodeCount, const std::vector<Graph::Piece>& pieces) {
    std::vector<int> ends(nodeCount, 0);
    for (const auto& piece : pieces) {
        ++ends[piece.from];
        ++ends[piece.to];
    }
    std::vector<int> open;
    for (std::size_t i = 0; i < nodeCount; ++i)
        if (ends[i] == 1) open.push_back(static_cast<int>(i));
    return open;
}

double departureAngle(const Graph::Piece& piece, bool forward) {
    const Shape& s = piece.shape;
    Point2D d;
    switch (s.kind) {
    case Shape::Kind::line:
        d = {s.points[1].x - s.points[0].x, s.points[1].y - s.points[0].y};
        if (!forward) d = {-d.x, -d.y};
        break;
    case Shape::Kind::arc: {
        const double angle = forward ? s.start + M_PI / 2 : s.start + s.sweep - M_PI / 2;
        d = {std::cos(angle), std::sin(angle)};
        break;
    }
    case Shape::Kind::bezier: {
        const Point2D p0 = s.points[0], c1 = s.points[1], c2 = s.points[2], p3 = s.points[3];
        if (forward)
            d = distance(c1, p0) < 1e-9 ? Point2D{p3.x - p0.x, p3.y - p0.y} : Point2D{c1.x - p0.x, c1.y - p0.y};
        else
            d = distance(c2, p3) < 1e-9 ? Point2D{p0.x - p3.x, p0.y - p3.y} : Point2D{c2.x - p3.x, c2.y - p3.y};
        break;
    }
    }
    return std::atan2(d.y, d.x);
}

}  // namespace

std::optional<std::int64_t> Sketch::pointId(Point2D position) const {
    for (const auto& p : points.get())
        if (distance({p.x, p.y}, position) < kNodeTolerance) return p.id;
    return std::nullopt;
}

Sketch::ArrangementGraph Sketch::arrangementGraph() const {
    std::vector<Curve> curves;
    for (const auto& l : lines.get()) {
        if (l.isConstruction) continue;
        const auto s = point(l.start), e = point(l.end);
        if (!s || !e || distance({s->x, s->y}, {e->x, e->y}) <= kNodeTolerance) continue;
        curves.push_back({lineShape({s->x, s->y}, {e->x, e->y}), l.id, false, {}});
    }
    for (const auto& a : arcs.get()) {
        if (a.isConstruction) continue;
        const auto c = point(a.center), s = point(a.start), e = point(a.end);
        if (!c || !s || !e) continue;
        const double r = std::hypot(s->x - c->x, s->y - c->y);
        if (r <= kNodeTolerance) continue;
        const double a0 = std::atan2(s->y - c->y, s->x - c->x);
        const double sweep = positiveSweep(std::atan2(e->y - c->y, e->x - c->x) - a0);
        curves.push_back({arcShape({c->x, c->y}, r, a0, sweep), a.id, false, {}});
    }
    for (const auto& c : circles.get()) {
        if (c.isConstruction || c.isInverted) continue;
        const auto centre = point(c.center);
        if (!centre || c.radius <= kNodeTolerance) continue;
        curves.push_back({arcShape({centre->x, centre->y}, c.radius, 0, 2 * M_PI), c.id, true, {}});
    }
    for (const auto& piece : splineWalkSegments()) {
        const auto s = point(piece.start), e = point(piece.end);
        if (!s || !e) continue;
        Shape shape;
        shape.kind = Shape::Kind::bezier;
        shape.points = {Point2D{s->x, s->y}, piece.bezier.first, piece.bezier.second, Point2D{e->x, e->y}};
        curves.push_back({shape, piece.owner, false, {}});
    }

    // Cut every curve where an end of another touches it and where two cross.
    std::vector<Point2D> ends;
    for (const Curve& curve : curves) {
        if (curve.isCircle) continue;
        ends.push_back(shapeStart(curve.shape));
        ends.push_back(shapeEnd(curve.shape));
    }
    for (Curve& curve : curves)
        for (const Point2D& end : ends)
            if (const auto cut = interiorCut(curve, end)) curve.cuts.push_back(*cut);
    for (std::size_t j = 0; j < curves.size(); ++j) {
        for (std::size_t k = j + 1; k < curves.size(); ++k) {
            for (const Point2D& p : curveIntersections(curves[j], curves[k])) {
                const auto cj = interiorCut(curves[j], p), ck = interiorCut(curves[k], p);
                if (!cj || !ck) continue;
                curves[j].cuts.push_back(*cj);
                curves[k].cuts.push_back(*ck);
            }
        }
    }
    for (Curve& curve : curves) {
        for (double& cut : curve.cuts) cut = std::round(cut * 1e9) / 1e9;
        std::sort(curve.cuts.begin(), curve.cuts.end());
        curve.cuts.erase(std::unique(curve.cuts.begin(), curve.cuts.end()), curve.cuts.end());
    }

    ArrangementGraph graph;
    for (const Curve& curve : curves) {
        const Shape& s = curve.shape;
        if (curve.isCircle) {
            // A circle cut once or not at all stays a loop of its own.
            if (curve.cuts.size() < 2) continue;
            graph.consumedCircles.insert(curve.entityId);
            const auto& cuts = curve.cuts;
            for (std::size_t k = 0; k < cuts.size(); ++k) {
                const double from = cuts[k];
                const double to = k + 1 < cuts.size() ? cuts[k + 1] : cuts[0] + 2 * M_PI;
                addPiece(graph, arcShape(s.centre, s.radius, s.start + from, to - from), curve.entityId);
            }
        } else if (s.kind == Shape::Kind::bezier) {
            addPiece(graph, s, curve.entityId);
        } else {
            const double end = s.kind == Shape::Kind::line ? 1 : s.sweep;
            std::vector<double> params{0};
            for (double cut : curve.cuts)
                if (cut > 0 && cut < end) params.push_back(cut);
            params.push_back(end);
            for (std::size_t i = 0; i + 1 < params.size(); ++i) {
                if (s.kind == Shape::Kind::line) {
                    const Point2D a = s.points[0], b = s.points[1];
                    auto along = [&](double v) { return Point2D{a.x + (b.x - a.x) * v, a.y + (b.y - a.y) * v}; };
                    addPiece(graph, lineShape(along(params[i]), along(params[i + 1])), curve.entityId);
                } else {
                    addPiece(graph, arcShape(s.centre, s.radius, s.start + params[i], params[i + 1] - params[i]),
                             curve.entityId);
                }
            }
        }
    }

    // Two loose ends may close along construction geometry.
    graph.openNodes = openNodeIndices(graph.nodes.size(), graph.pieces);
    if (graph.openNodes.size() == 2) {
        const auto first = pointId(graph.nodes[graph.openNodes[0]]);
        const auto second = pointId(graph.nodes[graph.openNodes[1]]);
        std::optional<WalkedLoop> path;
        if (first && second) path = constructionPath(*first, *second);
        if (path) {
            for (const WalkedSegment& walked : *path) {
                MKProfileSeg seg = walked.seg;
                if (seg.kind == MKProfileSeg::arc) {
                    if (!seg.counterClockwise) {
                        std::swap(seg.x1, seg.x2);
                        std::swap(seg.y1, seg.y2);
                    }
                    const Point2D c{seg.cx, seg.cy};
                    const double r = std::hypot(seg.x1 - c.x, seg.y1 - c.y);
                    const double alpha = std::atan2(seg.y1 - c.y, seg.x1 - c.x);
                    const double sigma = positiveSweep(std::atan2(seg.y2 - c.y, seg.x2 - c.x) - alpha);
                    addPiece(graph, arcShape(c, r, alpha, sigma), walked.entityId);
                } else {
                    addPiece(graph, lineShape({seg.x1, seg.y1}, {seg.x2, seg.y2}), walked.entityId);
                }
            }
            graph.openNodes = openNodeIndices(graph.nodes.size(), graph.pieces);
        }
    }
    return graph;
}

Sketch::WalkedProfile Sketch::traceArrangementFaces(const std::vector<Point2D>& nodes,
                                                    const std::vector<ArrangementGraph::Piece>& pieces) {
    const std::size_t halfEdges = pieces.size() * 2;
    auto leaves = [&](std::size_t h) { return h % 2 == 0 ? pieces[h / 2].from : pieces[h / 2].to; };
    std::vector<std::vector<std::size_t>> leaving(nodes.size());
    std::vector<double> angle(halfEdges);
    for (std::size_t h = 0; h < halfEdges; ++h) {
        angle[h] = departureAngle(pieces[h / 2], h % 2 == 0);
        leaving[leaves(h)].push_back(h);
    }
    for (auto& list : leaving)
        std::stable_sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) { return angle[a] < angle[b]; });

    // The next half-edge keeps the face on the left, so bounded faces come
    // out counter-clockwise and outer boundaries clockwise.
    auto next = [&](std::size_t h) {
        const std::size_t twin = h ^ 1;
        const auto& list = leaving[leaves(twin)];
        const std::size_t i = std::find(list.begin(), list.end(), twin) - list.begin();
        return list[i == 0 ? list.size() - 1 : i - 1];
    };

    std::vector<WalkedLoop> faces;
    std::vector<bool> visited(halfEdges, false);
    for (std::size_t h0 = 0; h0 < halfEdges; ++h0) {
        if (visited[h0]) continue;
        std::vector<std::size_t> walk;
        bool closed = true;
        for (std::size_t h = h0;;) {
            if (visited[h]) {
                closed = false;
                break;
            }
            visited[h] = true;
            walk.push_back(h);
            h = next(h);
            if (h == h0) break;
        }
        if (!closed) continue;

        WalkedLoop loop;
        for (std::size_t h : walk) {
            const auto& piece = pieces[h / 2];
            const bool forward = h % 2 == 0;
            const Point2D from = nodes[forward ? piece.from : piece.to];
            const Point2D to = nodes[forward ? piece.to : piece.from];
            MKProfileSeg seg;
            switch (piece.shape.kind) {
            case Shape::Kind::line:
                seg = profileLine(from.x, from.y, to.x, to.y);
                break;
            case Shape::Kind::arc:
                seg = profileArc(from.x, from.y, to.x, to.y, piece.shape.centre.x, piece.shape.centre.y, forward);
                break;
            case Shape::Kind::bezier: {
                const Point2D c1 = piece.shape.points[forward ? 1 : 2], c2 = piece.shape.points[forward ? 2 : 1];
                seg = profileBezier(from.x, from.y, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
                break;
            }
            }
            loop.push_back({seg, piece.entityId});
        }
        std::vector<MKProfileSeg> segs;
        for (const auto& w : loop) segs.push_back(w.seg);
        if (polygonSignedArea(loopPolygon(segs)) <= 1e-6) continue;
        std::vector<bool> usesPiece(pieces.size(), false);
        for (std::size_t h : walk) {
            if (usesPiece[h / 2]) return ProfileError::bridge;
            usesPiece[h / 2] = true;
        }
        faces.push_back(std::move(loop));
    }
    if (faces.empty()) return ProfileError::noClosedProfile;
    return faces;
}

std::pair<Sketch::WalkedProfile, std::set<std::int64_t>> Sketch::arrangementProfile() const {
    const ArrangementGraph graph = arrangementGraph();
    if (graph.pieces.empty()) return {ProfileError::noClosedProfile, graph.consumedCircles};
    if (!graph.openNodes.empty()) return {ProfileError::openChain, graph.consumedCircles};
    return {traceArrangementFaces(graph.nodes, graph.pieces), graph.consumedCircles};
}

std::vector<std::int64_t> Sketch::looseEnds() const {
    const ArrangementGraph graph = arrangementGraph();
    std::set<std::int64_t> ids;
    for (int node : graph.openNodes)
        if (const auto found = pointId(graph.nodes[node])) ids.insert(*found);
    return {ids.begin(), ids.end()};
}

}  // namespace morvo
