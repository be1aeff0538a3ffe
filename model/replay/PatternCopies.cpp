#include "model/replay/PatternCopies.h"

#include <cmath>
#include <numbers>

namespace morvo {
namespace {

using Kind = Feature::PatternKind;

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

PatternPoint turned(PatternPoint p, double cx, double cy, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = p[0] - cx, dy = p[1] - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
}

bool mirrors(const Feature& pattern) {
    return pattern.patternKind == Kind::mirrorV || pattern.patternKind == Kind::mirrorH;
}

}  // namespace

PatternPoint patternPlanePoint(const Feature& pattern, int n, PatternPoint p) {
    switch (pattern.patternKind.value_or(Kind::linear)) {
    case Kind::circular:
        return turned(p, pattern.patternCX, pattern.patternCY, n * pattern.patternAngle);
    case Kind::mirrorV:
        return {2 * pattern.patternCX - p[0], p[1]};
    case Kind::mirrorH:
        return {p[0], 2 * pattern.patternCY - p[1]};
    case Kind::linear:
        break;
    }
    return {p[0] + n * pattern.patternDX, p[1] + n * pattern.patternDY};
}

PatternPoint patternPoint(const Feature& pattern, int n, const std::optional<SketchPlane>& plane, PatternPoint p) {
    if (!plane) return patternPlanePoint(pattern, n, p);
    const MKVec3 N = plane->normal(), U = plane->uAxis(), V = plane->vAxis(), O = plane->origin();
    const bool level = std::fabs(N.z) > 0.999999999;
    if (level && std::fabs(U.x - 1) < 1e-9 && std::fabs(V.y - 1) < 1e-9) return patternPlanePoint(pattern, n, p);

    MKVec3 w{O.x + p[0] * U.x + p[1] * V.x, O.y + p[0] * U.y + p[1] * V.y, O.z + p[0] * U.z + p[1] * V.z};
    switch (pattern.patternKind.value_or(Kind::linear)) {
    case Kind::circular: {
        if (!level) return patternPlanePoint(pattern, n, p);
        auto xy = turned({w.x, w.y}, pattern.patternCX, pattern.patternCY, n * pattern.patternAngle);
        w.x = xy[0];
        w.y = xy[1];
        break;
    }
    case Kind::mirrorV:
        if (std::fabs(N.x) >= 1e-9) return patternPlanePoint(pattern, n, p);
        w.x = 2 * pattern.patternCX - w.x;
        break;
    case Kind::mirrorH:
        if (std::fabs(N.y) >= 1e-9) return patternPlanePoint(pattern, n, p);
        w.y = 2 * pattern.patternCY - w.y;
        break;
    case Kind::linear: {
        const double dx = n * pattern.patternDX, dy = n * pattern.patternDY;
        // A step with a part along the normal cannot stay in the plane.
        if (std::fabs(N.x * dx + N.y * dy) >= 1e-9) return patternPlanePoint(pattern, n, p);
        w.x += dx;
        w.y += dy;
        break;
    }
    }
    const MKVec3 d{w.x - O.x, w.y - O.y, w.z - O.z};
    return {dot(d, U), dot(d, V)};
}

MKLoops patternLoops(const Feature& pattern, int n, const std::optional<SketchPlane>& plane, const MKLoops& loops) {
    const bool flip = mirrors(pattern);
    auto move = [&](double& x, double& y) {
        auto q = patternPoint(pattern, n, plane, {x, y});
        x = q[0];
        y = q[1];
    };
    MKLoops moved;
    moved.reserve(loops.size());
    for (const MKBytes& loop : loops) {
        auto segs = unpackRecords<MKProfileSeg>(loop);
        for (MKProfileSeg& s : segs) {
            move(s.x1, s.y1);
            move(s.x2, s.y2);
            move(s.cx, s.cy);
            move(s.c2x, s.c2y);
            if (flip && s.kind == MKProfileSeg::arc) s.counterClockwise = s.counterClockwise ? 0 : 1;
        }
        moved.push_back(packRecords(segs));
    }
    return moved;
}

}  // namespace morvo
