#include "model/parttools/LatticePlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"

namespace morvo {

namespace {

const double kSqrt3 = std::sqrt(3.0);

using Vec = std::array<double, 3>;

Vec add(Vec a, Vec b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec scaled(Vec a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
Vec cross(Vec a, Vec b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
Vec unit(Vec a) {
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return length > 0 ? scaled(a, 1 / length) : a;
}

double roundHundredths(double x) { return std::round(x * 100) / 100; }

struct FaceOutline {
    std::vector<Polygon> loops;
    Vec origin, normal, u, v;
    Vec world(Point2D p) const { return add(origin, add(scaled(u, p.x), scaled(v, p.y))); }
};

std::optional<FaceOutline> faceOutline(const MKShapeRef& shape, const std::string& faceName) {
    if (!shape) return std::nullopt;
    MKPlane plane;
    auto loops = shape->outlineOfFaceNamed(faceName, 0, &plane);
    if (!loops) return std::nullopt;
    FaceOutline face;
    for (const MKBytes& loop : *loops) face.loops.push_back(loopPolygon(unpackRecords<MKProfileSeg>(loop)));
    face.origin = {plane.originX, plane.originY, plane.originZ};
    face.normal = unit({plane.normalX, plane.normalY, plane.normalZ});
    face.u = unit({plane.uX, plane.uY, plane.uZ});
    face.v = cross(face.normal, face.u);
    return face;
}

struct Box {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
};

Box boxOf(const Polygon& polygon) {
    Box box;
    for (Point2D p : polygon) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// How many nodes latticeGrid would try for the outer loop.
double candidateNodes(const Polygon& outer, double pitch) {
    const Box box = boxOf(outer);
    const double rows = std::ceil((box.maxY - box.minY) / (pitch * kSqrt3 / 2));
    const double columns = std::ceil((box.maxX - box.minX) / pitch);
    return (2 * rows + 5) * (2 * columns + 5);
}

bool insideEvenOdd(const Polygon& polygon, Point2D p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2D a = polygon[i], b = polygon[j];
        if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside;
}

double distanceToEdges(const Polygon& polygon, Point2D p) {
    double best = INFINITY;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2D a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
        double t = 0;
        if (lengthSquared > 1e-18) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

// Distances along −normal from each point to where the solid is met again
// (−1 where nothing is hit).
std::vector<double> raysInward(const MKShapeRef& shape, const FaceOutline& face, const std::vector<Point2D>& points) {
    std::vector<MKVec3> origins;
    origins.reserve(points.size());
    for (Point2D p : points) {
        const Vec w = face.world(p);
        origins.push_back({w[0], w[1], w[2]});
    }
    if (origins.empty()) return {};
    return MKKernel::distancesToFirstHitIn(shape, origins, {-face.normal[0], -face.normal[1], -face.normal[2]}, 0.01);
}

}  // namespace

double latticeCellRadius(LatticeStyle style, double diameter) {
    return style == LatticeStyle::honeycomb ? diameter / kSqrt3 : diameter / 2;
}

std::vector<Point2D> latticeGrid(const std::vector<Polygon>& loops, double pitch, double inset, Point2D shift) {
    std::vector<Point2D> out;
    if (!(pitch > 1e-6) || loops.empty() || loops.front().size() < 3) return out;
    const Polygon& outer = loops.front();
    if (!(candidateNodes(outer, pitch) <= kLatticeNodeBudget)) return out;
    const Box box = boxOf(outer);
    const double cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2;
    const double h = pitch * kSqrt3 / 2;
    const long rows = long(std::ceil((box.maxY - box.minY) / h));
    const long columns = long(std::ceil((box.maxX - box.minX) / pitch));
    const double f = inset;
    for (long i = -rows - 2; i <= rows + 2; ++i) {
        const double y = cy + shift.y + h * double(i);
        for (long j = -columns - 2; j <= columns + 2; ++j) {
            double x = cx + shift.x + pitch * double(j);
            if (i % 2 != 0) x += pitch / 2;
            if (x < box.minX + f - 1e-6 || x > box.maxX - f + 1e-6 || y < box.minY + f - 1e-6 ||
                y > box.maxY - f + 1e-6)
                continue;
            const Point2D p{x, y};
            if (!insideEvenOdd(outer, p) || distanceToEdges(outer, p) < f - 1e-6) continue;
            bool clear = true;
            for (std::size_t k = 1; k < loops.size() && clear; ++k) {
                const Polygon& hole = loops[k];
                if (hole.empty()) continue;
                clear = !insideEvenOdd(hole, p) && !(distanceToEdges(hole, p) < f);
            }
            if (clear) out.push_back(p);
        }
    }
    return out;
}

std::array<Point2D, 3> latticeTriangle(Point2D p, double side) {
    return {Point2D{p.x + side / 2, p.y + side / (2 * kSqrt3)}, Point2D{p.x - side / 2, p.y + side / (2 * kSqrt3)},
            Point2D{p.x, p.y - side / kSqrt3}};
}

std::vector<Point2D> latticeSupportedNodes(const std::vector<Point2D>& nodes, const std::vector<Point2D>& points,
                                           double pitch) {
    auto key = [pitch](Point2D p) { return std::make_pair(std::llround(p.x / pitch * 100), std::llround(p.y / pitch * 100)); };
    std::set<std::pair<long long, long long>> present;
    for (Point2D p : points) present.insert(key(p));
    std::vector<Point2D> kept;
    for (Point2D node : nodes) {
        const auto corners = latticeTriangle(node, pitch);
        if (std::all_of(corners.begin(), corners.end(), [&](Point2D c) { return present.count(key(c)) > 0; }))
            kept.push_back(node);
    }
    return kept;
}

std::vector<std::array<float, 3>> latticeCutPolygons(LatticeStyle style,
                                                     const std::vector<std::array<double, 3>>& centres,
                                                     double diameter, const std::array<double, 3>& uAxis,
                                                     const std::array<double, 3>& vAxis) {
    const bool hexagon = style == LatticeStyle::honeycomb;
    const int sides = hexagon ? 6 : 24;
    const double start = hexagon ? std::numbers::pi / 6 : 0;
    const double radius = hexagon ? diameter / kSqrt3 : diameter / 2;
    std::vector<std::array<float, 3>> out;
    out.reserve(centres.size() * std::size_t(2 * sides));
    for (const Vec& c : centres) {
        auto at = [&](int k) {
            const double a = start + 2 * std::numbers::pi * k / sides;
            const Vec p = add(c, add(scaled(uAxis, radius * std::cos(a)), scaled(vAxis, radius * std::sin(a))));
            return std::array<float, 3>{float(p[0]), float(p[1]), float(p[2])};
        };
        for (int k = 1; k <= sides; ++k) {
            out.push_back(at(k - 1));
            out.push_back(at(k));
        }
    }
    return out;
}

std::optional<LatticeLayout> latticeLayout(const MKShapeRef& shape, const std::string& faceName, LatticeStyle style,
                                           double pitch, double diameter, double margin, double depth) {
    if (!(pitch > 0) || !(diameter > 0)) return std::nullopt;
    auto face = faceOutline(shape, faceName);
    if (!face) return std::nullopt;
    const double inset = std::max(margin, 0.5) + latticeCellRadius(style, diameter);

    double shift = 0;
    const double h = pitch * kSqrt3 / 2;
    if (!face->loops.empty() && !face->loops.front().empty()) {
        if (!(candidateNodes(face->loops.front(), pitch) <= kLatticeNodeBudget)) return std::nullopt;
        const Box box = boxOf(face->loops.front());
        const double e = style == LatticeStyle::lattice ? pitch / kSqrt3 : 0;
        const double bottom = box.minY + inset + e, top = box.maxY - inset - e;
        if (bottom <= top) {
            const long rows = long(std::floor((top - bottom) / h + 1e-6)) + 1;
            if (rows % 2 == 0) shift = h / 2;
        }
    }
    std::vector<Point2D> nodes = latticeGrid(face->loops, pitch, inset, {0, shift});

    LatticeLayout layout;
    layout.normal = face->normal;
    layout.uAxis = face->u;
    layout.vAxis = face->v;
    auto throughDepths = [&] {
        const double fallback = std::max(2 * MKKernel::boundingDiagonalOf(shape), 50.0);
        for (double d : raysInward(shape, *face, nodes)) layout.depths.push_back(d > 0 ? d + 0.2 : fallback);
    };
    switch (style) {
    case LatticeStyle::dimples:
        break;
    case LatticeStyle::perforated:
        throughDepths();
        break;
    case LatticeStyle::honeycomb:
        if (depth > 0)
            layout.depths.assign(nodes.size(), depth);
        else
            throughDepths();
        break;
    case LatticeStyle::lattice: {
        const auto centres = latticeGrid(face->loops, pitch, inset, {pitch / 2, pitch / (2 * kSqrt3) + shift});
        const auto hits = raysInward(shape, *face, centres);
        std::vector<Point2D> kept;
        for (std::size_t i = 0; i < centres.size() && i < hits.size(); ++i) {
            if (!(hits[i] > 0)) continue;
            kept.push_back(centres[i]);
            layout.farPoints.push_back(add(face->world(centres[i]), scaled(face->normal, -hits[i])));
        }
        nodes = latticeSupportedNodes(nodes, kept, pitch);
        break;
    }
    }
    for (Point2D p : nodes) layout.centres.push_back(face->world(p));
    return layout;
}

std::optional<std::pair<double, double>> latticeFaceSize(const std::string& faceName, const MKShapeRef& shape) {
    auto face = faceOutline(shape, faceName);
    if (!face || face->loops.empty() || face->loops.front().empty()) return std::nullopt;
    const Box box = boxOf(face->loops.front());
    return std::make_pair(box.maxX - box.minX, box.maxY - box.minY);
}

std::optional<double> latticeFaceThickness(const std::string& faceName, const MKShapeRef& shape) {
    if (!shape) return std::nullopt;
    const std::int64_t id = shape->faceIdForName(faceName);
    if (id < 1) return std::nullopt;
    double px, py, pz, nx, ny, nz;
    if (!shape->pointOnFaceId(id, &px, &py, &pz) || !shape->normalOfFaceId(id, &nx, &ny, &nz)) return std::nullopt;
    const double d = MKKernel::distanceToFirstHitIn(shape, px, py, pz, -nx, -ny, -nz, 0.01);
    if (d > 0) return d;
    return std::nullopt;
}

double suggestedLatticeDiameter(LatticeStyle style, std::optional<double> thickness, double pitch) {
    switch (style) {
    case LatticeStyle::perforated:
        return 0.5 * pitch;
    case LatticeStyle::honeycomb:
        return 0.8 * pitch;
    case LatticeStyle::dimples:
        return thickness ? std::min(1.8 * *thickness, 0.85 * pitch) : 0.85 * pitch;
    case LatticeStyle::lattice:
        return thickness ? std::min(2 * *thickness, 0.9 * pitch) : 0.9 * pitch;
    }
    return 0;
}

std::pair<double, double> suggestedLatticePitch(LatticeStyle style, std::optional<double> thickness, double width,
                                                double height, double margin) {
    const double shorter = std::min(width, height);
    const double target = shorter - 0.05;
    const double m = std::max(margin, 0.5);
    const bool acrossShort = height <= width;
    const double f = acrossShort ? kSqrt3 / 2 : 1;

    double p0;
    std::optional<std::pair<double, double>> bounds;
    if (style == LatticeStyle::lattice) {
        const double b = thickness ? *thickness : shorter / 8;
        p0 = std::max(2.0, 2 * b);
        if (thickness && *thickness > 0) {
            bounds = std::make_pair(1.45 * *thickness, 2.2 * *thickness);
            p0 = std::clamp(p0, bounds->first, bounds->second);
        }
    } else {
        p0 = std::clamp(shorter / 8, 3.0, 20.0);
    }
    auto span = [&](double p, double gaps) {
        const double r = latticeCellRadius(style, suggestedLatticeDiameter(style, thickness, p));
        const double extra = style == LatticeStyle::lattice ? (acrossShort ? 2 * p / kSqrt3 : p) : 0;
        return f * gaps * p + 2 * (m + r) + extra;
    };
    auto fit = [&](double gaps) {
        double p = p0;
        for (int i = 0; i < 8; ++i) {
            const double s = span(p, gaps);
            if (s <= 0 || p <= 0) break;
            p = p * target / s;
        }
        return p;
    };
    auto usable = [&](double p) { return p > 0.5 && (!bounds || (p >= bounds->first && p <= bounds->second)); };

    long k = 2;
    while (!(span(p0, double(k - 1)) > shorter) && k < 1000000) ++k;
    const double a = fit(double(k - 2)), b = fit(double(k - 1));
    double chosen;
    if (usable(b))
        chosen = !usable(a) || std::abs(b - p0) < std::abs(a - p0) ? b : a;
    else if (usable(a))
        chosen = a;
    else {
        chosen = fit(0);
        if (bounds) chosen = std::min(chosen, bounds->second);
        chosen = std::max(chosen, 0.5);
    }
    const double pitch = std::floor(chosen * 100) / 100;
    return {pitch, roundHundredths(suggestedLatticeDiameter(style, thickness, pitch))};
}

std::optional<LatticeSuggestion> latticeSuggestion(const std::string& faceName, const MKShapeRef& shape,
                                                   LatticeStyle style, double margin) {
    auto size = latticeFaceSize(faceName, shape);
    if (!size) return std::nullopt;
    LatticeSuggestion suggestion;
    suggestion.thickness = latticeFaceThickness(faceName, shape);
    auto [pitch, diameter] = suggestedLatticePitch(style, suggestion.thickness, size->first, size->second, margin);
    for (int shrink = 0; shrink < 10 && pitch > 1; ++shrink) {
        auto layout = latticeLayout(shape, faceName, style, pitch, diameter, margin, 0);
        if (layout && !layout->centres.empty()) break;
        pitch = roundHundredths(pitch * 0.8);
        diameter = roundHundredths(suggestedLatticeDiameter(style, suggestion.thickness, pitch));
    }
    suggestion.pitch = pitch;
    suggestion.diameter = diameter;
    return suggestion;
}

}  // namespace morvo
