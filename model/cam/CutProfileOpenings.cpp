#include "model/cam/CutProfileOpenings.h"

#include <cmath>
#include <numbers>

#include "kernel/MKShape.h"

namespace morvo {
namespace {

constexpr double kAboveFace = 0.5;

MKVec3 unit(MKVec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? MKVec3{v.x / length, v.y / length, v.z / length} : v;
}

MKVec3 cross(MKVec3 a, MKVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The middle of a segment in plane coordinates.
MKPoint2 middleOf(const MKProfileSeg& seg) {
    if (seg.kind == MKProfileSeg::arc) {
        const double a0 = std::atan2(seg.y1 - seg.cy, seg.x1 - seg.cx);
        const double a1 = std::atan2(seg.y2 - seg.cy, seg.x2 - seg.cx);
        const double turn = 2 * std::numbers::pi;
        double sweep = seg.counterClockwise ? a1 - a0 : a0 - a1;
        while (sweep <= 1e-12) sweep += turn;  // a whole circle starts where it ends
        const double mid = seg.counterClockwise ? a0 + sweep / 2 : a0 - sweep / 2;
        const double r = std::hypot(seg.x1 - seg.cx, seg.y1 - seg.cy);
        return {seg.cx + r * std::cos(mid), seg.cy + r * std::sin(mid)};
    }
    if (seg.kind == MKProfileSeg::bezier)
        return {(seg.x1 + 3 * seg.cx + 3 * seg.c2x + seg.x2) / 8, (seg.y1 + 3 * seg.cy + 3 * seg.c2y + seg.y2) / 8};
    return {(seg.x1 + seg.x2) / 2, (seg.y1 + seg.y2) / 2};
}

}  // namespace

std::optional<CutProfile> cutProfileOfFace(const MKShape& shape, std::string_view faceName, double kerf) {
    CutProfile profile;
    profile.kerf = kerf;
    auto loops = shape.outlineOfFaceNamed(faceName, kerf, &profile.plane);
    if (!loops) return std::nullopt;
    for (const auto& loop : *loops) profile.loops.push_back(unpackRecords<MKProfileSeg>(loop));
    return profile;
}

CutProfile throughOpenings(const CutProfile& profile, const MKShape& shape) {
    const MKPlane& p = profile.plane;
    const MKVec3 n = unit({p.normalX, p.normalY, p.normalZ});
    const MKVec3 u = unit({p.uX, p.uY, p.uZ});
    const MKVec3 v = cross(n, u);
    auto standsOnMaterial = [&](MKPoint2 q) {
        const double x = p.originX + q.u * u.x + q.v * v.x + kAboveFace * n.x;
        const double y = p.originY + q.u * u.y + q.v * v.y + kAboveFace * n.y;
        const double z = p.originZ + q.u * u.z + q.v * v.z + kAboveFace * n.z;
        return shape.containsPointX(x, y, z);
    };
    CutProfile out = profile;
    out.loops.clear();
    out.faces.reset();
    for (std::size_t i = 0; i < profile.loops.size(); ++i) {
        bool through = true;
        if (i > 0) {
            for (const MKProfileSeg& seg : profile.loops[i]) {
                if (standsOnMaterial({seg.x1, seg.y1}) || standsOnMaterial(middleOf(seg))) {
                    through = false;
                    break;
                }
            }
        }
        if (through) out.loops.push_back(profile.loops[i]);
    }
    return out;
}

}  // namespace morvo
