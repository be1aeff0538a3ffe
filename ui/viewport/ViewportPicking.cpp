#include "ui/viewport/ViewportPicking.h"

#include <cmath>
#include <limits>

namespace morvo {

namespace {

constexpr float kDeterminantFloor = 1e-9f;
constexpr float kSlackBelow = -1e-5f;
constexpr float kSlackAbove = 1.00001f;
constexpr float kNearestDistance = 1e-4f;
constexpr float kClipGuard = 1e-6f;
constexpr float kDegenerateSegment = 1e-9f;

Float3 divided(const Float4& v) { return {v.x / v.w, v.y / v.w, v.z / v.w}; }

}  // namespace

PointerRay pointerRay(Float2 p, Float2 size, const Float4x4& viewProjection) {
    const float x = p.x / size.x * 2 - 1;
    const float y = 1 - p.y / size.y * 2;
    const Float4x4 m = inverse(viewProjection);
    const Float3 near = divided(m * Float4{x, y, 0, 1});
    const Float3 far = divided(m * Float4{x, y, 1, 1});
    return {near, normalize(far - near)};
}

bool isCutAway(const std::optional<Float4>& plane, Float3 p) {
    if (!plane || (plane->x == 0 && plane->y == 0 && plane->z == 0)) return false;
    return plane->x * p.x + plane->y * p.y + plane->z * p.z > plane->w;
}

std::optional<MeshHit> pickFaceHit(const MeshData& mesh, const std::optional<Float4>& sectionPlane, Float2 point,
                                   Float2 size, const Float4x4& viewProjection) {
    if (mesh.indices.size() < 3) return std::nullopt;
    const PointerRay ray = pointerRay(point, size, viewProjection);
    const std::size_t vertexCount = mesh.positions.size();
    float bestT = std::numeric_limits<float>::infinity();
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        // The mesh builder never makes such an index; a stray one is skipped
        // rather than read out of bounds.
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        const Float3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
        if (isCutAway(sectionPlane, a) && isCutAway(sectionPlane, b) && isCutAway(sectionPlane, c)) continue;
        const Float3 e1 = b - a, e2 = c - a;
        const Float3 p = cross(ray.direction, e2);
        const float det = dot(e1, p);
        if (std::abs(det) <= kDeterminantFloor) continue;
        const float inv = 1 / det;
        const Float3 s = ray.origin - a;
        const float u = inv * dot(s, p);
        if (u < kSlackBelow || u > kSlackAbove) continue;
        const Float3 q = cross(s, e1);
        const float v = inv * dot(ray.direction, q);
        if (v < kSlackBelow || u + v > kSlackAbove) continue;
        const float t = inv * dot(e2, q);
        if (!(t > kNearestDistance)) continue;
        if (t < bestT) {
            bestT = t;
            best = i;
        }
    }
    if (!best) return std::nullopt;
    const auto faceId = mesh.faceIdAt(static_cast<std::int64_t>(*best));
    if (!faceId) return std::nullopt;
    return MeshHit{*faceId, ray.origin + ray.direction * bestT};
}

std::optional<std::int64_t> pickFace(const MeshData& mesh, const std::optional<Float4>& sectionPlane, Float2 point,
                                     Float2 size, const Float4x4& viewProjection) {
    const auto hit = pickFaceHit(mesh, sectionPlane, point, size, viewProjection);
    if (!hit) return std::nullopt;
    return hit->faceId;
}

std::optional<DrawablePosition> projectToDrawable(Float3 world, const Float4x4& viewProjection, Float2 size) {
    const Float4 clip = viewProjection * Float4{world.x, world.y, world.z, 1};
    if (!(clip.w > kClipGuard)) return std::nullopt;
    const float nx = clip.x / clip.w, ny = clip.y / clip.w;
    return DrawablePosition{{(nx + 1) * 0.5f * size.x, (1 - ny) * 0.5f * size.y}, clip.z / clip.w};
}

SegmentClosest closestPointOnSegment(Float2 p, Float2 a, Float2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0;
    if (!(lengthSquared < kDegenerateSegment)) {
        t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
        t = t <= 0 ? 0 : (t > 1 ? 1 : t);
    }
    const Float2 closest{a.x + dx * t, a.y + dy * t};
    return {std::hypot(p.x - closest.x, p.y - closest.y), closest, t};
}

std::optional<HoverTarget> hoverTarget(const MeshData& mesh, const std::optional<Float4>& sectionPlane, Float2 point,
                                       Float2 size, const Float4x4& viewProjection) {
    std::optional<std::int64_t> edge;
    float edgeDepth = 0;
    for (const auto& line : mesh.edges) {
        std::optional<DrawablePosition> previous;
        for (const Float3& p : line.points) {
            std::optional<DrawablePosition> here;
            if (!isCutAway(sectionPlane, p)) here = projectToDrawable(p, viewProjection, size);
            if (here && previous) {
                const auto closest = closestPointOnSegment(point, previous->point, here->point);
                if (closest.distance < kEdgeHoverRadius) {
                    const float depth = std::min(previous->depth, here->depth);
                    if (!edge || depth < edgeDepth) {
                        edge = line.edgeId;
                        edgeDepth = depth;
                    }
                }
            }
            previous = here;
        }
    }
    if (edge) return HoverTarget::edge(*edge);
    if (const auto face = pickFace(mesh, sectionPlane, point, size, viewProjection)) return HoverTarget::face(*face);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> rgbaPixels(const gfx::Image& image) {
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4, 0);
    const std::uint32_t* words = image.data();
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        const std::uint32_t v = words[i];
        bytes[i * 4 + 0] = std::uint8_t((v >> 16) & 255);
        bytes[i * 4 + 1] = std::uint8_t((v >> 8) & 255);
        bytes[i * 4 + 2] = std::uint8_t(v & 255);
        bytes[i * 4 + 3] = std::uint8_t(v >> 24);
    }
    return bytes;
}

double minimumLuminance(const std::vector<std::uint8_t>& pixels, int width, int height, Float2 centre, int radius) {
    const long cx = std::lround(centre.x), cy = std::lround(centre.y);
    double lowest = 1;
    for (long y = cy - radius; y <= cy + radius; ++y)
        for (long x = cx - radius; x <= cx + radius; ++x) {
            double luminance = 0;
            if (x >= 0 && y >= 0 && x < width && y < height) {
                const std::size_t at = (std::size_t(y) * width + std::size_t(x)) * 4;
                if (at + 2 < pixels.size())
                    luminance = 0.2126 * pixels[at] / 255.0 + 0.7152 * pixels[at + 1] / 255.0 +
                                0.0722 * pixels[at + 2] / 255.0;
            }
            lowest = std::min(lowest, luminance);
        }
    return lowest;
}

}  // namespace morvo
