#pragma once
// Where a placed component stands in its assembly: a turn and then a shift.
// Rotations are unit quaternions held with the real part last (x, y, z, w)
// and written to files with it first ([w, x, y, z]).
#include <string>

#include "kernel/MKTypes.h"
#include "platform/json/Json.h"

namespace morvo {

struct Quaternion {
    double x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;

    double length() const;
    Quaternion conjugate() const { return {-x, -y, -z, w}; }
    // The Hamilton product: this turn applied after `other`.
    Quaternion operator*(const Quaternion& other) const;
    // The vector part of q·(v, 0)·q̄; not renormalised, so a quaternion
    // that is not of unit length scales the vector by its squared length.
    MKVec3 rotate(const MKVec3& v) const;
};

// The four-component dot product.
double dot(const Quaternion& a, const Quaternion& b);

class Placement {
public:
    Quaternion rotation;  // unit length whenever made through the constructor
    MKVec3 translation;   // millimetres, applied after the turn

    // The identity: no turn, no shift.
    Placement() = default;
    // Divides the quaternion by its length when that exceeds 1e-12 and takes
    // the identity turn otherwise; the translation is kept as given. One of
    // unit length up to rounding is kept bit for bit, so that reading back
    // what was written gives the same placement.
    Placement(const Quaternion& rotation, const MKVec3& translation);

    bool operator==(const Placement&) const = default;

    // One shared constant, made once on first use.
    static const Placement& identity();

    // R(q)·p + t.
    MKVec3 transformPoint(const MKVec3& p) const;
    // R(q)·d; directions are not renormalised.
    MKVec3 transformDirection(const MKVec3& d) const;

    // The same stance within `tolerance`: q and −q count as one turn. Both
    // comparisons are strict, so a tolerance of 0 is never met.
    bool isNear(const Placement& other, double tolerance) const;
    // Every number finite: only such a placement can be saved and read back.
    bool isFinite() const;

    // {"rotation": [w, x, y, z], "translation": [x, y, z]}.
    Json toJson() const;
    // Throws JsonError for missing keys and wrong types, and the sentence
    // below for wrong lengths, numbers that are not finite and a rotation of
    // length 1e-9 or less.
    static Placement fromJson(const Json& json, const std::string& path = "");
};

inline constexpr const char* kPlacementRefusal = "A placement is a rotation [w, x, y, z] and a translation [x, y, z]";

}  // namespace morvo
