#pragma once
// The program's one parallel hatch and the material patterns built on it.
// All pure: the same input always gives the same segments. Input comes from
// files, so every loop is bounded: a non-finite coordinate, a spacing, scale,
// cell or pitch that is not a positive finite number, or more scan lines,
// grid points, wave steps or courses than kMaxHatchSteps gives no segments.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/SheetCoding.h"

namespace morvo {

struct HatchSegment {
    Vec2 start;
    Vec2 end;
    bool operator==(const HatchSegment&) const = default;
};

using HatchPolygon = std::vector<Vec2>;

inline constexpr std::int64_t kMaxHatchSteps = 100000;

// Lines `spacing` apart at `angleDegrees` (turning clockwise from x), on a
// grid fixed to the plane, clipped to the polygons by the even–odd rule.
// Spacings of 0.05 or less give nothing.
std::vector<HatchSegment> hatchLines(const std::vector<HatchPolygon>& polygons, double spacing, double angleDegrees);

enum class MaterialHatch { none, concrete, earth, insulation, brick, block, steel, timber, gravel };

template <>
struct SheetEnumNames<MaterialHatch> {
    static constexpr std::array<std::string_view, 9> names{"none",  "concrete", "earth",  "insulation", "brick",
                                                           "block", "steel",    "timber", "gravel"};
};

namespace materialHatch {

// The pattern of a material in one closed polygon; `scale` multiplies every
// length of the pattern.
std::vector<HatchSegment> segments(const HatchPolygon& polygon, MaterialHatch material, double scale);
// A fixed scatter of dashes (and triangles) on a grid of `cell`.
std::vector<HatchSegment> stipple(const HatchPolygon& polygon, double cell, bool withTriangles);
// Rows of waves `pitch` apart.
std::vector<HatchSegment> insulationWaves(const HatchPolygon& polygon, double pitch);
// Bed joints every `courseHeight` and perpends `unitLength` apart, staggered.
std::vector<HatchSegment> courses(const HatchPolygon& polygon, double courseHeight, double unitLength);
// The even–odd inside test the patterns share.
bool inside(const HatchPolygon& polygon, Vec2 q);

}  // namespace materialHatch
}  // namespace morvo
