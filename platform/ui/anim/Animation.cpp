#include "platform/ui/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvo::ui {

namespace {
double bezier(double a, double b, double s) {
    // One coordinate of the cubic through 0, a, b, 1.
    double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}
double bezierSlope(double a, double b, double s) {
    double u = 1 - s;
    return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
}
}  // namespace

double TimingCurve::progress(double f) const {
    if (!(f > 0)) return 0;
    if (f >= 1) return 1;
    // Find the curve parameter whose x is f: Newton's steps, then halving
    // where the slope is too flat to trust.
    double s = f;
    for (int i = 0; i < 8; ++i) {
        double err = bezier(x1, x2, s) - f;
        if (std::abs(err) < 1e-9) return bezier(y1, y2, s);
        double d = bezierSlope(x1, x2, s);
        if (std::abs(d) < 1e-6) break;
        s = std::clamp(s - err / d, 0.0, 1.0);
    }
    double lo = 0, hi = 1;
    s = f;
    for (int i = 0; i < 60; ++i) {
        double x = bezier(x1, x2, s);
        if (std::abs(x - f) < 1e-10) break;
        (x < f ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return bezier(y1, y2, s);
}

Spring::State Spring::at(double t, double x0, double v0) const {
    if (!(response > 0)) return {0, 0};
    if (t <= 0) return {x0, v0};
    double w = 2 * std::numbers::pi / response;
    double z = std::max(0.0, damping);
    if (z < 1) {
        double wd = w * std::sqrt(1 - z * z);
        double e = std::exp(-z * w * t);
        double a = x0, b = (v0 + z * w * x0) / wd;
        double c = std::cos(wd * t), s = std::sin(wd * t);
        double x = e * (a * c + b * s);
        double v = e * ((b * wd - z * w * a) * c - (a * wd + z * w * b) * s);
        return {x, v};
    }
    if (z == 1) {
        double e = std::exp(-w * t);
        double b = v0 + w * x0;
        return {(x0 + b * t) * e, (b - w * (x0 + b * t)) * e};
    }
    double r = std::sqrt(z * z - 1);
    double r1 = -w * (z - r), r2 = -w * (z + r);
    double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
    double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

double Spring::settlingTime(double x0, double v0) const {
    if (!(response > 0)) return 0;
    double w = 2 * std::numbers::pi / response;
    double z = std::max(0.0, damping);
    // The slowest decay rate of the motion's envelope.
    double rate = z < 1 ? z * w : w * (z - std::sqrt(z * z - 1));
    if (!(rate > 0)) return 60;
    double size = std::abs(x0) + std::abs(v0) / w;
    if (!(size > 1e-4)) return 0;
    // Until the envelope (with the critical case's linear factor) is below 1e-4 of a unit.
    double t = std::log(size / 1e-4) / rate;
    return std::min(60.0, t * (z >= 1 ? 1.5 : 1.0));
}

Animation Animation::timingCurve(double x1, double y1, double x2, double y2, double duration) {
    Animation a;
    a.kind_ = Kind::curve;
    a.curve_ = {x1, y1, x2, y2};
    a.duration_ = duration;
    return a;
}
Animation Animation::linear(double d) { return timingCurve(0, 0, 1, 1, d); }
Animation Animation::easeInOut(double d) { return timingCurve(0.42, 0, 0.58, 1, d); }
Animation Animation::easeOut(double d) { return timingCurve(0, 0, 0.58, 1, d); }
Animation Animation::spring(double response, double dampingFraction) { return spring(Spring{response, dampingFraction}); }
Animation Animation::spring(Spring s) {
    Animation a;
    a.kind_ = Kind::spring;
    a.spring_ = s;
    a.duration_ = s.response;
    return a;
}

Spring::State Animation::sample(double t, double from, double v0, double to) const {
    if (!(duration_ > 0)) return {to, 0};
    if (kind_ == Kind::spring) {
        Spring::State s = spring_.at(t, from - to, v0);
        return {to + s.position, s.velocity};
    }
    double f = t / duration_;
    if (f >= 1) return {to, 0};
    if (f <= 0) return {from, 0};
    double p = curve_.progress(f);
    double h = 1e-4;
    double slope = (curve_.progress(std::min(1.0, f + h)) - curve_.progress(std::max(0.0, f - h))) /
                   (std::min(1.0, f + h) - std::max(0.0, f - h));
    return {from + (to - from) * p, (to - from) * slope / duration_};
}

bool Animation::finished(double t, double from, double v0, double to) const {
    if (!(duration_ > 0)) return true;
    if (kind_ == Kind::spring) return t >= spring_.settlingTime(from - to, v0);
    return t >= duration_;
}

double KeyframeTrack::totalDuration() const {
    double total = 0;
    for (const auto& k : keyframes) total += std::max(0.0, k.duration);
    return total;
}

double KeyframeTrack::valueAt(double t) const {
    if (t < 0 || keyframes.empty()) return initial;
    double value = initial, velocity = 0;
    for (const auto& k : keyframes) {
        double d = k.duration;
        if (!(d > 0)) {
            // Nothing to run: the keyframe is reached at once.
            value = k.value;
            velocity = 0;
            continue;
        }
        if (k.kind == Keyframe::Kind::linear) {
            if (t < d) return value + (k.value - value) * t / d;
            velocity = (k.value - value) / d;
            value = k.value;
        } else {
            Spring::State s = k.spring.at(std::min(t, d), value - k.value, velocity);
            if (t < d) return k.value + s.position;
            value = k.value + s.position;
            velocity = s.velocity;
        }
        t -= d;
    }
    return keyframes.back().value;
}

}  // namespace morvo::ui
