#include "model/assembly/Placement.h"

#include <cmath>
#include <limits>
#include <vector>

namespace morvo {

double Quaternion::length() const { return std::sqrt(x * x + y * y + z * z + w * w); }

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

MKVec3 Quaternion::rotate(const MKVec3& v) const {
    // (w² − u·u)·v + 2(u·v)·u + 2w·(u × v), the expansion of q·v·q̄.
    const double uu = x * x + y * y + z * z;
    const double uv = x * v.x + y * v.y + z * v.z;
    const double s = w * w - uu;
    const MKVec3 c{y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    return {s * v.x + 2 * uv * x + 2 * w * c.x, s * v.y + 2 * uv * y + 2 * w * c.y,
            s * v.z + 2 * uv * z + 2 * w * c.z};
}

double dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Placement::Placement(const Quaternion& q, const MKVec3& t) : translation(t) {
    const double n = q.length();
    // A quaternion already of unit length up to rounding is kept as it is:
    // dividing would move its last bits, so that every save and reopen
    // changed the placement and its checkpoints saw a change that was none.
    if (std::fabs(n - 1) <= 4 * std::numeric_limits<double>::epsilon()) {
        rotation = q;
    } else if (n > 1e-12) {
        rotation = {q.x / n, q.y / n, q.z / n, q.w / n};
    }
}

const Placement& Placement::identity() {
    static const Placement value;
    return value;
}

MKVec3 Placement::transformPoint(const MKVec3& p) const {
    const MKVec3 r = rotation.rotate(p);
    return {r.x + translation.x, r.y + translation.y, r.z + translation.z};
}

MKVec3 Placement::transformDirection(const MKVec3& d) const { return rotation.rotate(d); }

bool Placement::isNear(const Placement& other, double tolerance) const {
    const double turn = std::fabs(1 - std::fabs(dot(rotation, other.rotation)));
    const double dx = translation.x - other.translation.x;
    const double dy = translation.y - other.translation.y;
    const double dz = translation.z - other.translation.z;
    return turn < tolerance && std::sqrt(dx * dx + dy * dy + dz * dz) < tolerance;
}

bool Placement::isFinite() const {
    for (double v : {rotation.x, rotation.y, rotation.z, rotation.w, translation.x, translation.y, translation.z})
        if (!std::isfinite(v)) return false;
    return true;
}

Json Placement::toJson() const {
    return Json{{"rotation", {rotation.w, rotation.x, rotation.y, rotation.z}},
                {"translation", {translation.x, translation.y, translation.z}}};
}

namespace {

std::vector<double> numbers(const Json& json, const std::string& path) {
    requireJsonArray(json, path);
    std::vector<double> out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) out.push_back(readJsonNumber(json[i], path + "/" + std::to_string(i)));
    return out;
}

}  // namespace

Placement Placement::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    std::vector<double> rotation, translation;
    try {
        rotation = numbers(requiredJsonMember(json, "rotation", path), path + "/rotation");
        translation = numbers(requiredJsonMember(json, "translation", path), path + "/translation");
    } catch (const JsonError& error) {
        // Say what a placement should be beside what was wrong with this one.
        throw JsonError(std::string(error.what()) + " " + kPlacementRefusal + ".");
    }
    // Whichever array is at fault, the refusal names the rotation.
    const auto refuse = [&] {
        throw JsonError(std::string(kPlacementRefusal) + " (at " + path + "/rotation).");
    };
    if (rotation.size() != 4 || translation.size() != 3) refuse();
    for (double v : rotation)
        if (!std::isfinite(v)) refuse();
    for (double v : translation)
        if (!std::isfinite(v)) refuse();
    const Quaternion q{rotation[1], rotation[2], rotation[3], rotation[0]};
    if (!(q.length() > 1e-9)) refuse();
    return Placement(q, {translation[0], translation[1], translation[2]});
}

}  // namespace morvo
