#include "model/sketch/SketchPlane.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

struct BaseFrame {
    std::string_view raw;
    MKVec3 normal, uAxis;
    std::string_view label;
    float yaw, pitch;
};

const BaseFrame& frameOf(SketchPlane::Base base) {
    static const BaseFrame frames[] = {
        {"xy", {0, 0, 1}, {1, 0, 0}, "Top (XY)", -1.5707963f, 1.5507963f},
        {"xz", {0, -1, 0}, {1, 0, 0}, "Front (XZ)", -1.5707963f, 0},
        {"yz", {1, 0, 0}, {0, 1, 0}, "Right (YZ)", 0, 0},
    };
    return frames[static_cast<int>(base)];
}

std::string datumLabel(SketchPlane::Base base, double offset) {
    const std::string_view label = SketchPlane::baseLabel(base);
    if (offset == 0) return std::string(label);
    return cformat("%.*s %+.3g", static_cast<int>(label.size()), label.data(), offset);
}

}  // namespace

const std::array<SketchPlane::Base, 3>& SketchPlane::allBases() {
    static const std::array<Base, 3> bases{Base::xy, Base::xz, Base::yz};
    return bases;
}

std::string_view SketchPlane::rawValue(Base base) { return frameOf(base).raw; }

std::optional<SketchPlane::Base> SketchPlane::baseNamed(std::string_view raw) {
    for (Base base : allBases())
        if (rawValue(base) == raw) return base;
    return std::nullopt;
}

std::string_view SketchPlane::baseLabel(Base base) { return frameOf(base).label; }

MKVec3 SketchPlane::origin() const {
    if (faceOrigin) return *faceOrigin;
    const MKVec3 n = frameOf(base).normal;
    return {n.x * offset, n.y * offset, n.z * offset};
}

MKVec3 SketchPlane::normal() const { return faceNormal ? *faceNormal : frameOf(base).normal; }

MKVec3 SketchPlane::uAxis() const { return faceUAxis ? *faceUAxis : frameOf(base).uAxis; }

MKVec3 SketchPlane::vAxis() const {
    const MKVec3 n = normal(), u = uAxis();
    return {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
}

MKVec3 SketchPlane::worldPoint(double u, double v) const {
    const MKVec3 o = origin(), ua = uAxis(), va = vAxis();
    return {o.x + u * ua.x + v * va.x, o.y + u * ua.y + v * va.y, o.z + u * ua.z + v * va.z};
}

MKPlane SketchPlane::kernelPlane() const {
    const MKVec3 o = origin(), n = normal(), u = uAxis();
    return MKPlane{o.x, o.y, o.z, n.x, n.y, n.z, u.x, u.y, u.z};
}

std::string SketchPlane::label() const {
    if (faceNormal) return "On face";
    return datumLabel(base, offset);
}

std::pair<float, float> SketchPlane::viewAngles() const {
    if (!faceNormal) return {frameOf(base).yaw, frameOf(base).pitch};
    const MKVec3 n = *faceNormal;
    // Straight down the vertical would flip the orbit camera; stop just short.
    const double pitch = std::clamp(std::asin(std::clamp(n.z, -1.0, 1.0)), -1.5507963, 1.5507963);
    const double yaw = std::fabs(n.z) > 0.999 ? -1.5707963 : std::atan2(n.y, n.x);
    return {static_cast<float>(yaw), static_cast<float>(pitch)};
}

bool PlaneRef::operator==(const PlaneRef& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::face) return faceName == other.faceName;
    return base == other.base && offset == other.offset;
}

std::string PlaneRef::label() const {
    if (kind == Kind::face) return "On face";
    return datumLabel(base, offset);
}

}  // namespace morvo
