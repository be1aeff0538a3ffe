// Which sketch entity lies under the pointer: points first, within 10 pixels,
// else the nearest curve within 8. Tolerances are in screen pixels so picking
// feels the same at every zoom.
#include "model/sketch/SketchController.h"

#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

constexpr int ellipseChords = 96;
constexpr int splineSamplesPerPiece = 16;

double distanceToPolyline(Point2D p, const std::vector<Point2D>& vertices, bool closed) {
    double best = std::numeric_limits<double>::infinity();
    const std::size_t n = vertices.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t k = 0; k < segments; ++k)
        best = std::min(best, SketchController::distanceToSegment(p, vertices[k], vertices[(k + 1) % n]));
    return best;
}

}  // namespace

std::optional<SketchSelection> SketchController::hitTest(Point2D p, double pixelSize) const {
    const std::shared_ptr<Sketch> held = sketch.get();
    if (!held) return std::nullopt;
    const Sketch& s = *held;

    if (const auto id = s.nearestPointId(p, 10 * pixelSize)) return SketchSelection::point(*id);

    double tolerance = 8 * pixelSize;
    std::optional<SketchSelection> best;
    auto consider = [&](double distance, SketchSelection entity) {
        if (distance < tolerance) {
            tolerance = distance;
            best = entity;
        }
    };
    auto radial = [&](Point2D centre, double radius) {
        return std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - radius);
    };

    for (const SketchLine& line : s.lines.get()) {
        const auto a = s.point(line.start), b = s.point(line.end);
        if (a && b) consider(distanceToSegment(p, a->position(), b->position()), SketchSelection::line(line.id));
    }
    // The whole circle counts for an arc: its span is not consulted.
    for (const SketchArc& arc : s.arcs.get()) {
        const auto c = s.point(arc.center), start = s.point(arc.start), end = s.point(arc.end);
        if (!c || !start || !end) continue;
        const double r = std::hypot(start->x - c->x, start->y - c->y);
        consider(radial(c->position(), r), SketchSelection::arc(arc.id));
    }
    for (const SketchCircle& circle : s.circles.get())
        if (const auto c = s.point(circle.center))
            consider(radial(c->position(), circle.radius), SketchSelection::circle(circle.id));
    for (const SketchEllipse& ellipse : s.ellipses.get()) {
        const auto c = s.point(ellipse.center);
        if (!c) continue;
        const double cr = std::cos(ellipse.rotation), sr = std::sin(ellipse.rotation);
        std::vector<Point2D> outline;
        outline.reserve(ellipseChords);
        for (int k = 0; k < ellipseChords; ++k) {
            const double t = 2 * M_PI * k / ellipseChords;
            const double u = ellipse.majorRadius * std::cos(t), v = ellipse.minorRadius * std::sin(t);
            outline.push_back({c->x + cr * u - sr * v, c->y + sr * u + cr * v});
        }
        consider(distanceToPolyline(p, outline, true), SketchSelection::ellipse(ellipse.id));
    }
    for (const SketchSpline& spline : s.splines.get()) {
        const std::vector<Point2D> samples = s.splinePolyline(spline.id, splineSamplesPerPiece);
        if (samples.size() < 2) continue;
        consider(distanceToPolyline(p, samples, false), SketchSelection::spline(spline.id));
    }
    return best;
}

}  // namespace morvo
