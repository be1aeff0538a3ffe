#include "sheets/model/DimensionSnaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace morvo {
namespace snaps {

namespace {

double distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

std::optional<Circle> fitCircle(const std::vector<Vec2>& points) {
    if (points.size() < 5) return std::nullopt;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sxs = 0, sys = 0, ss = 0;
    for (const auto& p : points) {
        const double s = p.x * p.x + p.y * p.y;
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        syy += p.y * p.y;
        sxy += p.x * p.y;
        sxs += p.x * s;
        sys += p.y * s;
        ss += s;
    }
    const double n = static_cast<double>(points.size());
    const double m[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, n}};
    const double d = det3(m);
    // The determinant test comes first, and also turns away NaN input.
    if (!(std::fabs(d) > 1e-9) || !std::isfinite(d)) return std::nullopt;
    const double rhs[3] = {sxs, sys, ss};
    double solution[3];
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        std::memcpy(replaced, m, sizeof replaced);
        for (int row = 0; row < 3; ++row) replaced[row][column] = rhs[row];
        solution[column] = det3(replaced) / d;
    }
    const Vec2 centre{solution[0] / 2, solution[1] / 2};
    const double r2 = solution[2] + centre.x * centre.x + centre.y * centre.y;
    if (!(r2 > 1e-12) || !std::isfinite(r2)) return std::nullopt;
    const double r = std::sqrt(r2);
    if (!(r > 1e-6 && r < 1e6)) return std::nullopt;
    for (const auto& p : points)
        if (!(std::fabs(distance(p, centre) - r) <= 0.02 * r)) return std::nullopt;
    const double chord = distance(points.front(), points.back());
    double path = 0;
    for (std::size_t i = 1; i < points.size(); ++i) path += distance(points[i - 1], points[i]);
    if (chord < 0.1 * r || path > 1.02 * chord) return Circle{centre, r};
    return std::nullopt;
}

bool arcsCompleteCircle(const std::vector<Arc>& arcs, Vec2 centre, double radius) {
    double sweep = 0;
    for (const auto& arc : arcs)
        if (distance(arc.centre, centre) <= 0.05 * radius && std::fabs(arc.radius - radius) < 0.05 * radius)
            sweep += arc.sweep;
    return sweep > 2 * std::numbers::pi - 0.05;
}

std::vector<Vec2> polylineFromBytes(const std::vector<std::uint8_t>& bytes) {
    std::vector<Vec2> points;
    const std::size_t pairs = bytes.size() / (2 * sizeof(double));
    points.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        double xy[2];
        std::memcpy(xy, bytes.data() + i * sizeof xy, sizeof xy);
        points.push_back({xy[0], xy[1]});
    }
    return points;
}

}  // namespace snaps

std::vector<DimensionSnap> dimensionSnaps(const std::vector<std::vector<std::uint8_t>>& visible,
                                          const std::vector<std::vector<std::uint8_t>>& hidden, bool includeHidden) {
    using namespace snaps;
    std::vector<std::vector<Vec2>> polylines;
    for (const auto& bytes : visible) polylines.push_back(polylineFromBytes(bytes));
    if (includeHidden)
        for (const auto& bytes : hidden) polylines.push_back(polylineFromBytes(bytes));

    auto unitAngle = [](Vec2 centre, Vec2 a, Vec2 b) {
        const double ux = a.x - centre.x, uy = a.y - centre.y, wx = b.x - centre.x, wy = b.y - centre.y;
        const double dot = (ux * wx + uy * wy) / (std::hypot(ux, uy) * std::hypot(wx, wy));
        return std::acos(std::clamp(dot, -1.0, 1.0));
    };
    std::vector<Arc> arcs;
    for (const auto& line : polylines) {
        if (line.size() <= 4) continue;
        const auto circle = fitCircle(line);
        if (!circle) continue;
        if (!(distance(line.front(), circle->centre) > 1e-9 && distance(line.back(), circle->centre) > 1e-9)) continue;
        const double chord = distance(line.front(), line.back());
        const double sweep = chord > 0.05 * circle->radius ? unitAngle(circle->centre, line.front(), line.back())
                                                           : 2 * std::numbers::pi;
        arcs.push_back({circle->centre, circle->radius, sweep});
    }

    std::vector<DimensionSnap> found;
    for (const auto& line : polylines) {
        if (line.size() < 2) continue;
        if (const auto circle = fitCircle(line)) {
            const bool isArc = distance(line.front(), line.back()) > 0.05 * circle->radius &&
                               !arcsCompleteCircle(arcs, circle->centre, circle->radius);
            std::optional<std::pair<Vec2, Vec2>> ends;
            if (isArc) ends = std::pair{line.front(), line.back()};
            found.push_back({circle->centre, DimensionSnap::Kind::centre, circle->radius, ends, {}, {}});
            found.push_back({{circle->centre.x + circle->radius, circle->centre.y},
                             DimensionSnap::Kind::vertex, circle->radius, ends, {}, {}});
            if (isArc) {
                found.push_back({line.front(), DimensionSnap::Kind::vertex, {}, {}, {}, {}});
                found.push_back({line.back(), DimensionSnap::Kind::vertex, {}, {}, {}, {}});
            }
        } else {
            found.push_back({line.front(), DimensionSnap::Kind::vertex, {}, {}, {}, {}});
            found.push_back({line.back(), DimensionSnap::Kind::vertex, {}, {}, {}, {}});
            if (line.size() == 2)
                found.push_back({{(line[0].x + line[1].x) / 2, (line[0].y + line[1].y) / 2},
                                 DimensionSnap::Kind::midpoint, {}, {}, {}, {}});
        }
    }

    std::vector<DimensionSnap> kept;
    for (const auto& snap : found) {
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const DimensionSnap& other) {
            return distance(other.point, snap.point) <= 1e-6 &&
                   std::fabs(other.radius.value_or(-1) - snap.radius.value_or(-1)) < 0.02;
        });
        if (!duplicate) kept.push_back(snap);
    }
    return kept;
}

}  // namespace morvo
