#pragma once
// Small vector arithmetic on sheet points, shared by the annotation stages.
#include <cmath>

#include "platform/geometry/Vec2.h"

namespace morvo::scenepoints {

inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 mul(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double norm(Vec2 a) { return std::hypot(a.x, a.y); }
inline Vec2 mid(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
inline Vec2 polar(double angle) { return {std::cos(angle), std::sin(angle)}; }
// A quarter turn counter-clockwise.
inline Vec2 perp(Vec2 a) { return {-a.y, a.x}; }
// The unit vector along a; `fallback` when a is too short to have a direction.
inline Vec2 unitOf(Vec2 a, Vec2 fallback = {1, 0}) {
    const double l = norm(a);
    return l > 1e-9 ? Vec2{a.x / l, a.y / l} : fallback;
}

}  // namespace morvo::scenepoints
