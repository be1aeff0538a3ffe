#pragma once
// The plane a sketch lies on: a datum plane moved along its normal, or the
// plane of a flat face of the model, with the frame that maps sketch (u, v)
// into the world.
#include "kernel/MKTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace morvo {

struct SketchPlane {
    enum class Base { xy, xz, yz };

    static const std::array<Base, 3>& allBases();
    static std::string_view rawValue(Base base);  // "xy", "xz", "yz"
    // Exactly the raw values; anything else (also "XY") gives none.
    static std::optional<Base> baseNamed(std::string_view raw);
    static std::string_view baseLabel(Base base);  // "Top (XY)" …
    static SketchPlane datum(Base base, double offset) {
        SketchPlane plane;
        plane.base = base;
        plane.offset = offset;
        return plane;
    }

    Base base = Base::xy;
    double offset = 0;  // mm along the base normal
    // Set together for a face plane; each missing one falls back to the base.
    std::optional<MKVec3> faceOrigin;
    std::optional<MKVec3> faceNormal;
    std::optional<MKVec3> faceUAxis;

    bool operator==(const SketchPlane&) const = default;

    MKVec3 origin() const;
    MKVec3 normal() const;
    MKVec3 uAxis() const;
    MKVec3 vAxis() const;  // normal × u axis, not normalised again
    MKVec3 worldPoint(double u, double v) const;
    MKPlane kernelPlane() const;
    std::string label() const;
    // The orbit camera's (yaw, pitch) that looks straight at the plane.
    std::pair<float, float> viewAngles() const;
};

// What a sketch is attached to.
struct PlaneRef {
    enum class Kind { datum, face };

    static PlaneRef datum(SketchPlane::Base base, double offset) { return {Kind::datum, base, offset, {}}; }
    static PlaneRef face(std::string name) { return {Kind::face, SketchPlane::Base::xy, 0, std::move(name)}; }

    Kind kind = Kind::datum;
    SketchPlane::Base base = SketchPlane::Base::xy;  // datum only
    double offset = 0;                               // datum only
    std::string faceName;                            // face only

    bool operator==(const PlaneRef& other) const;
    std::string label() const;
};

}  // namespace morvo
