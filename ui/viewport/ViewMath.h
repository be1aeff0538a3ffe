#pragma once

// Small single-precision vector and matrix values for the 3-D viewport. A
// 3-vector is stored in 16 bytes (fourth lane ignored) so that arrays of them
// upload to the graphics device unchanged with a stride of 16.

#include <cmath>

namespace morvo {

// The single-precision pi the viewport's angles are written against; it is
// the float just below pi (3.1415925), which fixes their exact bit values.
inline constexpr float kViewPi = 3.14159250f;

struct Float2 {
    float x = 0, y = 0;
    bool operator==(const Float2&) const = default;
};

struct alignas(16) Float3 {
    float x = 0, y = 0, z = 0;
    float lane = 0;  // padding lane, kept 0 where we write it

    constexpr Float3() = default;
    constexpr Float3(float x, float y, float z) : x(x), y(y), z(z) {}

    bool operator==(const Float3& o) const { return x == o.x && y == o.y && z == o.z; }
    Float3 operator+(const Float3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Float3 operator-(const Float3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Float3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Float3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Float3& operator+=(const Float3& o) { return *this = *this + o; }
};
static_assert(sizeof(Float3) == 16);

struct alignas(16) Float4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Float4&) const = default;
};

// Column-major, as the shaders read it.
struct Float4x4 {
    Float4 columns[4];

    static Float4x4 identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }
    Float4 operator*(const Float4& v) const;
    Float4x4 operator*(const Float4x4& o) const;
};
static_assert(sizeof(Float4x4) == 64);

struct Double3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Double3&) const = default;
};

// The general inverse by cofactors; a singular matrix gives identity.
Float4x4 inverse(const Float4x4& m);

inline float dot(const Float3& a, const Float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Float3 cross(const Float3& a, const Float3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Float3& v) { return std::sqrt(dot(v, v)); }
inline Float3 normalize(const Float3& v) { return v / length(v); }

inline Float4 Float4x4::operator*(const Float4& v) const {
    const Float4* c = columns;
    return {c[0].x * v.x + c[1].x * v.y + c[2].x * v.z + c[3].x * v.w,
            c[0].y * v.x + c[1].y * v.y + c[2].y * v.z + c[3].y * v.w,
            c[0].z * v.x + c[1].z * v.y + c[2].z * v.z + c[3].z * v.w,
            c[0].w * v.x + c[1].w * v.y + c[2].w * v.z + c[3].w * v.w};
}

inline Float4x4 Float4x4::operator*(const Float4x4& o) const {
    Float4x4 r;
    for (int i = 0; i < 4; ++i) r.columns[i] = *this * o.columns[i];
    return r;
}

}  // namespace morvo
