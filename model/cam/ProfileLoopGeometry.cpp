#include "model/cam/ProfileLoopGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The end angle of an arc brought to the side of the start angle its
// direction sweeps to; an arc ending where it starts makes a full turn.
double sweptEndAngle(double a0, double a1, bool counterClockwise) {
    if (!std::isfinite(a0) || !std::isfinite(a1)) return a0;
    if (counterClockwise) {
        while (a1 <= a0) a1 += kTwoPi;
    } else {
        while (a1 >= a0) a1 -= kTwoPi;
    }
    return a1;
}

}  // namespace

ArcLengthPolyline loopPolyline(const ProfileLoop& loop, double stepDegrees) {
    ArcLengthPolyline out;
    if (loop.empty()) return out;
    double step = (stepDegrees > 0 ? stepDegrees : 10) * std::numbers::pi / 180;
    Point2D last{loop.front().x1, loop.front().y1};
    double s = 0;
    out.push_back({last, 0});
    auto append = [&](Point2D p) {
        s += std::hypot(p.x - last.x, p.y - last.y);
        out.push_back({p, s});
        last = p;
    };
    for (const auto& segment : loop) {
        Point2D end{segment.x2, segment.y2};
        if (segment.kind != MKProfileSeg::arc) {
            // The chord is measured from the segment's own start.
            last = Point2D{segment.x1, segment.y1};
            append(end);
            continue;
        }
        double r = std::hypot(segment.x1 - segment.cx, segment.y1 - segment.cy);
        double a0 = std::atan2(segment.y1 - segment.cy, segment.x1 - segment.cx);
        double a1 = sweptEndAngle(a0, std::atan2(segment.y2 - segment.cy, segment.x2 - segment.cx),
                                  segment.counterClockwise != 0);
        double n = std::max(1.0, std::ceil(std::abs(a1 - a0) / step));
        last = Point2D{segment.x1, segment.y1};
        for (double j = 1; j < n; ++j) {
            double angle = a0 + (a1 - a0) * j / n;
            append({segment.cx + r * std::cos(angle), segment.cy + r * std::sin(angle)});
        }
        append(end);
    }
    return out;
}

double loopSignedArea(const ProfileLoop& loop) {
    double sum = 0;
    auto term = [&](double x, double y, double x2, double y2) { sum += x * y2 - y * x2; };
    for (const auto& segment : loop) {
        if (segment.kind != MKProfileSeg::arc) {
            term(segment.x1, segment.y1, segment.x2, segment.y2);
            continue;
        }
        double r = std::hypot(segment.x1 - segment.cx, segment.y1 - segment.cy);
        double a0 = std::atan2(segment.y1 - segment.cy, segment.x1 - segment.cx);
        double a1 = sweptEndAngle(a0, std::atan2(segment.y2 - segment.cy, segment.x2 - segment.cx),
                                  segment.counterClockwise != 0);
        double mid = (a0 + a1) / 2;
        double mx = segment.cx + r * std::cos(mid), my = segment.cy + r * std::sin(mid);
        term(segment.x1, segment.y1, mx, my);
        term(mx, my, segment.x2, segment.y2);
    }
    return sum;
}

ProfileLoop counterClockwiseLoop(const ProfileLoop& loop) {
    if (loopSignedArea(loop) >= 0) return loop;
    return reversedLoop(loop);
}

ProfileLoop reversedLoop(const ProfileLoop& loop) {
    ProfileLoop reversed(loop.rbegin(), loop.rend());
    for (auto& segment : reversed) {
        std::swap(segment.x1, segment.x2);
        std::swap(segment.y1, segment.y2);
        segment.counterClockwise = segment.counterClockwise != 0 ? 0 : 1;
    }
    return reversed;
}

Point2D segmentStartTangent(const MKProfileSeg& segment) {
    double x = 0, y = 0;
    if (segment.kind == MKProfileSeg::arc) {
        double bx = segment.x1 - segment.cx, by = segment.y1 - segment.cy;
        if (segment.counterClockwise != 0) {
            x = -by, y = bx;
        } else {
            x = by, y = -bx;
        }
    } else {
        x = segment.x2 - segment.x1, y = segment.y2 - segment.y1;
    }
    double l = std::hypot(x, y);
    if (!(l > 1e-12)) return {1, 0};
    return {x / l, y / l};
}

PolylineStation pointAlongPolyline(const ArcLengthPolyline& polyline, double distance) {
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const auto& a = polyline[i];
        const auto& b = polyline[i + 1];
        if (distance <= b.s) {
            double t = (distance - a.s) / std::max(b.s - a.s, 1e-12);
            double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y;
            double l = std::hypot(dx, dy);
            Point2D direction = l > 1e-12 ? Point2D{dx / l, dy / l} : Point2D{1, 0};
            return {{a.p.x + t * dx, a.p.y + t * dy}, direction};
        }
    }
    if (polyline.empty()) return {{0, 0}, {1, 0}};
    return {polyline.back().p, {1, 0}};
}

}  // namespace morvo
