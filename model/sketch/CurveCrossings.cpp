#include "model/sketch/CurveCrossings.h"

#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <cmath>

namespace morvo {

std::optional<double> segmentCrossingParameter(Point2D a1, Point2D a2, Point2D b1, Point2D b2) {
    const Point2D d{a2.x - a1.x, a2.y - a1.y}, e{b2.x - b1.x, b2.y - b1.y}, f{b1.x - a1.x, b1.y - a1.y};
    const double den = d.x * e.y - d.y * e.x;
    if (std::fabs(den) <= 1e-12) return std::nullopt;
    const double t = (f.x * e.y - f.y * e.x) / den;
    const double s = (f.x * d.y - f.y * d.x) / den;
    if (t > 1e-6 && t < 0.999999 && s > -1e-6 && s < 1.000001) return t;
    return std::nullopt;
}

std::vector<double> lineCircleParameters(Point2D from, Point2D to, Point2D centre, double radius) {
    const Point2D d{to.x - from.x, to.y - from.y}, f{from.x - centre.x, from.y - centre.y};
    const double dd = d.x * d.x + d.y * d.y;
    if (dd <= 1e-12) return {};
    const double b = 2 * (d.x * f.x + d.y * f.y);
    const double disc = b * b - 4 * dd * (f.x * f.x + f.y * f.y - radius * radius);
    if (disc <= 0) return {};
    std::vector<double> ts;
    for (double t : {(-b - std::sqrt(disc)) / (2 * dd), (-b + std::sqrt(disc)) / (2 * dd)})
        if (t > 1e-6 && t < 0.999999) ts.push_back(t);
    return ts;
}

std::vector<double> Sketch::arcCrossingParameters(Point2D from, Point2D to) const {
    std::vector<double> ts;
    for (const auto& c : circles.get()) {
        if (c.isConstruction) continue;
        const auto centre = point(c.center);
        if (!centre) continue;
        for (double t : lineCircleParameters(from, to, {centre->x, centre->y}, c.radius)) ts.push_back(t);
    }
    for (const auto& a : arcs.get()) {
        if (a.isConstruction) continue;
        const auto c = point(a.center), s = point(a.start), e = point(a.end);
        if (!c || !s || !e) continue;
        const double r = std::hypot(s->x - c->x, s->y - c->y);
        const double a0 = std::atan2(s->y - c->y, s->x - c->x);
        const double sweep = positiveSweep(std::atan2(e->y - c->y, e->x - c->x) - a0);
        for (double t : lineCircleParameters(from, to, {c->x, c->y}, r)) {
            const Point2D p{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            double angle = std::atan2(p.y - c->y, p.x - c->x) - a0;
            while (angle < 0) angle += 2 * M_PI;
            if (angle <= sweep + 1e-9) ts.push_back(t);
        }
    }
    return ts;
}

}  // namespace morvo
