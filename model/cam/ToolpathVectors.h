#pragma once
// Small vector arithmetic on MKVec3 for the toolpath code. Kept in its own
// namespace so the operators do not leak onto the kernel record elsewhere.
#include <cmath>

#include "kernel/MKTypes.h"

namespace morvo::toolpathvec {

inline MKVec3 operator+(MKVec3 a, MKVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline MKVec3 operator-(MKVec3 a, MKVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline MKVec3 operator-(MKVec3 a) { return {-a.x, -a.y, -a.z}; }
inline MKVec3 operator*(double s, MKVec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline MKVec3 cross(MKVec3 a, MKVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(MKVec3 a) { return std::sqrt(dot(a, a)); }
inline double distance(MKVec3 a, MKVec3 b) { return length(a - b); }
// The vector made unit length; a vector of no length stays as it is.
inline MKVec3 unit(MKVec3 a) {
    double l = length(a);
    return l > 0 ? (1.0 / l) * a : a;
}

inline MKVec3 planeOrigin(const MKPlane& p) { return {p.originX, p.originY, p.originZ}; }
inline MKVec3 planeNormal(const MKPlane& p) { return {p.normalX, p.normalY, p.normalZ}; }
inline MKVec3 planeU(const MKPlane& p) { return {p.uX, p.uY, p.uZ}; }

// A plane's frame with unit normal and u axis, v = n × u, for placing plane
// points (u, v) at a height h along the normal.
struct UnitFrame {
    MKVec3 origin, n, u, v;
    explicit UnitFrame(const MKPlane& p)
        : origin(planeOrigin(p)), n(unit(planeNormal(p))), u(unit(planeU(p))), v(cross(n, u)) {}
    MKVec3 at(double pu, double pv, double h) const { return origin + pu * u + pv * v + h * n; }
};

}  // namespace morvo::toolpathvec
