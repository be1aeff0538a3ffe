#pragma once
// The machining settings a CAM setup or operation feature carries: one record
// of optional fields, an absent one meaning the reader supplies its default.
// Kept with the feature (not with the machining code) because the feature
// owns it; the stock box and the tools built from it live in model/cam.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/MKTypes.h"
#include "platform/json/Json.h"

namespace morvo {

// The stock material; the order is the order of every material table.
enum class CAMMaterial { aluminium, mildSteel, brass, plastic, hardwood, plywood, mdf };

const std::array<CAMMaterial, 7>& allCAMMaterials();
// The stored raw value ("mildSteel").
std::string_view storedName(CAMMaterial material);
// Exactly the seven raw values, case-sensitive; anything else is no material.
std::optional<CAMMaterial> camMaterialNamed(std::string_view rawValue);
// "Mild steel", "Plastic (acrylic, HDPE)".
std::string_view label(CAMMaterial material);

// Where the program zero sits on the stock. Front left is the stock's minimum
// x and y; top its maximum z.
enum class CAMOrigin { topFrontLeft, topCentre, bottomFrontLeft, bottomCentre };

const std::array<CAMOrigin, 4>& allCAMOrigins();
std::string_view storedName(CAMOrigin origin);
std::optional<CAMOrigin> camOriginNamed(std::string_view rawValue);

// clang-format off
// Every field in record order: field(member, type). The JSON key is the name.
#define MORVO_CAM_PARAMETER_FIELDS(field) \
    field(stockMargin, MKVec3)            \
    field(stockSize, MKVec3)              \
    field(stockRounding, double)          \
    field(origin, CAMOrigin)              \
    field(toolId, int)                    \
    field(depth, double)                  \
    field(stepdown, double)               \
    field(stepover, double)               \
    field(feed, double)                   \
    field(plunge, double)                 \
    field(rpm, double)                    \
    field(climb, bool)                    \
    field(leadIn, double)                 \
    field(finishAllowance, double)        \
    field(finishFeed, double)             \
    field(tabCount, int)                  \
    field(tabWidth, double)               \
    field(tabHeight, double)              \
    field(rampAngle, double)              \
    field(rest, bool)                     \
    field(adaptive, bool)                 \
    field(peck, double)                   \
    field(chipBreak, bool)                \
    field(tap, bool)                      \
    field(chamfer, double)                \
    field(loops, std::string)             \
    field(bore, bool)                     \
    field(manualKind, std::string)        \
    field(note, std::string)              \
    field(dwell, double)                  \
    field(material, std::string)          \
    field(maxRPM, double)                 \
    field(rapidRate, double)              \
    field(clearance, double)              \
    field(surface, std::string)           \
    field(crossRaster, bool)
// clang-format on

// Lengths in mm, feeds in mm/min, speeds in rev/min, stepover as a fraction
// of the tool diameter, angles in degrees, dwell in seconds.
struct CAMParameters {
#define MORVO_CAM_PARAMETER_MEMBER(member, type) std::optional<type> member;
    MORVO_CAM_PARAMETER_FIELDS(MORVO_CAM_PARAMETER_MEMBER)
#undef MORVO_CAM_PARAMETER_MEMBER

    bool operator==(const CAMParameters&) const = default;

    // The raw material read as a material; none when absent or unknown.
    std::optional<CAMMaterial> camMaterial() const { return material ? camMaterialNamed(*material) : std::nullopt; }

    // An absent field writes no key; a vector is [x, y, z], an enumeration
    // its raw value.
    Json toJson() const;
    // Any subset of the keys (null counts as absent). Throws JsonError naming
    // the place for a value of the wrong type or an unknown origin; an
    // unknown material text is kept as it is.
    static CAMParameters fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
