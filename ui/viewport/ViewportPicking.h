#pragma once

// What lies under the pointer, found on the drawn mesh (never on the kernel
// shape): the pointer ray, the triangle and edge tests honouring the section
// plane, and two probes of rendered pictures. Positions are drawable pixels
// with the origin at the top left and y down.

#include "platform/gfx/image/Image.h"
#include "ui/viewport/HoverTarget.h"
#include "ui/viewport/MeshData.h"
#include "ui/viewport/ViewMath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

inline constexpr float kEdgeHoverRadius = 6;      // below, drawable pixels
inline constexpr float kCamPathHoverRadius = 6;   // inclusive, drawable pixels
inline constexpr float kGripHoverPoints = 18;     // view points

// The named face under the pointer and where the ray first meets the mesh.
struct FaceHit {
    std::string faceName;
    Double3 point;
    std::int64_t faceId = 0;
};

struct MeshHit {
    std::int64_t faceId = 0;
    Float3 point;
};

struct PointerRay {
    Float3 origin, direction;
};

// From the near plane towards the far one through the drawable point.
PointerRay pointerRay(Float2 drawablePoint, Float2 drawableSize, const Float4x4& viewProjection);

// Whether the section plane (nx, ny, nz, d) cuts the point away.
bool isCutAway(const std::optional<Float4>& sectionPlane, Float3 p);

// The nearest triangle along the ray; a triangle with all three corners cut
// away is skipped, an equal distance keeps the earlier triangle, and a
// winning triangle outside every face run gives no hit.
std::optional<MeshHit> pickFaceHit(const MeshData& mesh, const std::optional<Float4>& sectionPlane,
                                   Float2 drawablePoint, Float2 drawableSize, const Float4x4& viewProjection);
std::optional<std::int64_t> pickFace(const MeshData& mesh, const std::optional<Float4>& sectionPlane,
                                     Float2 drawablePoint, Float2 drawableSize, const Float4x4& viewProjection);

// An edge within 6 pixels wins over any face, even one in front of it; of
// two such edges the one with the nearer segment end.
std::optional<HoverTarget> hoverTarget(const MeshData& mesh, const std::optional<Float4>& sectionPlane,
                                       Float2 drawablePoint, Float2 drawableSize, const Float4x4& viewProjection);

struct SegmentClosest {
    float distance = 0;
    Float2 point;
    float offset = 0;  // 0 at a, 1 at b
};
SegmentClosest closestPointOnSegment(Float2 p, Float2 a, Float2 b);

struct DrawablePosition {
    Float2 point;
    float depth = 0;
};
// None when the point lies at or behind the eye.
std::optional<DrawablePosition> projectToDrawable(Float3 world, const Float4x4& viewProjection, Float2 drawableSize);

// The picture as bytes: rows of width × 4, red first, alpha premultiplied
// and last; none for an empty picture.
std::optional<std::vector<std::uint8_t>> rgbaPixels(const gfx::Image& image);
// The darkest luminance (0 … 1) in the square of `radius` pixels about the
// rounded centre; pixels outside the picture count as black.
double minimumLuminance(const std::vector<std::uint8_t>& pixels, int width, int height, Float2 centre, int radius);

}  // namespace morvo
