#include "model/sketch/SketchPlaneGeometry.h"

#include "model/sketch/SketchController.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morvo {
namespace {

constexpr double twoPi = 2 * M_PI;

// Brought into [0, 2π); fmod keeps a huge or infinite angle from looping.
double wrapped(double angle) {
    angle = std::fmod(angle, twoPi);
    if (angle < 0) angle += twoPi;
    return angle >= twoPi ? 0.0 : angle;
}

double cross(Point2D a, Point2D b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool arcContainsAngle(Point2D start, Point2D end, Point2D centre, double angle) {
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    const double sweep = wrapped(a1 - a0);
    if (sweep <= 1e-9) return true;
    return wrapped(angle - a0) <= sweep + 1e-9;
}

std::vector<Point2D> tangentPoints(Point2D from, Point2D centre, double radius) {
    const double distance = std::hypot(from.x - centre.x, from.y - centre.y);
    if (radius <= 1e-9 || !(distance > radius + 1e-9)) return {};
    const double beta = std::atan2(from.y - centre.y, from.x - centre.x);
    const double alpha = std::acos(radius / distance);
    return {{centre.x + radius * std::cos(beta + alpha), centre.y + radius * std::sin(beta + alpha)},
            {centre.x + radius * std::cos(beta - alpha), centre.y + radius * std::sin(beta - alpha)}};
}

std::optional<Point2D> segmentFoot(Point2D p, Point2D a, Point2D b) {
    const Point2D w{b.x - a.x, b.y - a.y};
    const double ww = w.x * w.x + w.y * w.y;
    if (ww <= 1e-12) return std::nullopt;
    const double t = ((p.x - a.x) * w.x + (p.y - a.y) * w.y) / ww;
    if (t < 0 || t > 1) return std::nullopt;
    return Point2D{a.x + t * w.x, a.y + t * w.y};
}

double SketchController::distanceToSegment(Point2D p, Point2D a, Point2D b) {
    const Point2D w{b.x - a.x, b.y - a.y};
    const double ww = w.x * w.x + w.y * w.y;
    const double t = ww < 1e-12 ? 0.0 : std::clamp(((p.x - a.x) * w.x + (p.y - a.y) * w.y) / ww, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * w.x), p.y - (a.y + t * w.y));
}

std::optional<Point2D> SketchController::circumcentre(Point2D a, Point2D b, Point2D c) {
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (!(std::fabs(d) > 1e-9)) return std::nullopt;
    const double aa = a.x * a.x + a.y * a.y, bb = b.x * b.x + b.y * b.y, cc = c.x * c.x + c.y * c.y;
    return Point2D{(aa * (b.y - c.y) + bb * (c.y - a.y) + cc * (a.y - b.y)) / d,
                   (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) / d};
}

bool SketchController::segmentCrossesBox(Point2D p, Point2D q, Point2D c, Point2D d) {
    const std::array<std::pair<Point2D, Point2D>, 4> edges{{
        {{c.x, c.y}, {d.x, c.y}},
        {{d.x, c.y}, {d.x, d.y}},
        {{d.x, d.y}, {c.x, d.y}},
        {{c.x, d.y}, {c.x, c.y}},
    }};
    const Point2D r{q.x - p.x, q.y - p.y};
    for (const auto& [o, to] : edges) {
        const Point2D s{to.x - o.x, to.y - o.y};
        const double den = r.x * s.y - r.y * s.x;
        if (std::fabs(den) <= 1e-12) continue;
        const Point2D op{o.x - p.x, o.y - p.y};
        const double t = cross(op, s) / den;
        const double u = cross(op, r) / den;
        if (t > 1e-6 && t < 0.999999 && u > -1e-6 && u < 1.000001) return true;
    }
    return false;
}

}  // namespace morvo
