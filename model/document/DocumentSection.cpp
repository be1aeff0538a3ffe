// The section view: a clip plane across one principal axis, and the outline
// of the cut the renderer draws over it.
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"

namespace morvo {

namespace {

MKVec3 unitAlong(SectionAxis axis) {
    switch (axis) {
    case SectionAxis::x:
        return {1, 0, 0};
    case SectionAxis::y:
        return {0, 1, 0};
    case SectionAxis::z:
        break;
    }
    return {0, 0, 1};
}

int axisIndex(SectionAxis axis) { return static_cast<int>(axis); }

double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

MKVec3 cross(MKVec3 a, MKVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The outline goes to the renderer as points only; the window's adapter
// makes the GPU buffer from them on the redraw.
void showOutline(DocumentRenderer& renderer, std::vector<std::array<float, 3>> outline) {
    renderer.sectionOutline = std::move(outline);
    if (renderer.redraw) renderer.redraw();
}

}  // namespace

void Document::refreshSectionView() {
    DocumentRenderer& renderer = *renderer_;
    const auto& axis = view.sectionAxis.get();
    if (!axis) {
        renderer.setSectionPlane(std::nullopt);
        showOutline(renderer, {});
        return;
    }

    // Flipping turns the normal round and keeps the plane at the same point.
    const double sign = view.sectionFlipped.get() ? -1.0 : 1.0;
    const MKVec3 e = unitAlong(*axis);
    const MKVec3 n{e.x * sign, e.y * sign, e.z * sign};
    const double d = sign * view.sectionOffset.get();
    renderer.setSectionPlane(std::array<float, 4>{float(n.x), float(n.y), float(n.z), float(d)});
    if (!shape()) {
        showOutline(renderer, {});
        return;
    }

    const MKVec3 origin{n.x * d, n.y * d, n.z * d};
    MKVec3 u = std::abs(n.x) > 0.9 ? MKVec3{0, 1, 0} : MKVec3{1, 0, 0};
    const double along = dot(u, n);
    u = {u.x - n.x * along, u.y - n.y * along, u.z - n.z * along};
    const double length = std::sqrt(dot(u, u));
    u = {u.x / length, u.y / length, u.z / length};
    const MKVec3 v = cross(n, u);
    MKPlane plane;
    plane.originX = origin.x, plane.originY = origin.y, plane.originZ = origin.z;
    plane.normalX = n.x, plane.normalY = n.y, plane.normalZ = n.z;
    plane.uX = u.x, plane.uY = u.y, plane.uZ = u.z;

    // A clip the kernel cannot make leaves the plane hiding its side, with no
    // outline and nothing said.
    KernelError error;
    MKShapeRef clipped = MKKernel::clipShape(shape(), plane, &error);
    if (!clipped) {
        showOutline(renderer, {});
        return;
    }

    std::vector<std::array<float, 3>> outline;
    for (const MKBytes& loop : MKKernel::sectionLoopsOf(clipped, plane)) {
        const auto points = unpackRecords<MKPoint2>(loop);
        if (points.size() < 2) continue;
        auto world = [&](const MKPoint2& p) {
            return std::array<float, 3>{float(origin.x + p.u * u.x + p.v * v.x),
                                        float(origin.y + p.u * u.y + p.v * v.y),
                                        float(origin.z + p.u * u.z + p.v * v.z)};
        };
        for (std::size_t j = 1; j <= points.size(); ++j) {
            outline.push_back(world(points[j - 1]));
            outline.push_back(world(points[j % points.size()]));
        }
    }
    showOutline(renderer, std::move(outline));
}

std::pair<double, double> Document::sectionOffsetRange() const {
    const auto& axis = view.sectionAxis.get();
    if (!axis || !shape()) return {-1, 1};
    double low[3], high[3];
    if (!MKKernel::tightBoundingBoxOf(shape(), low, high)) return {-1, 1};
    const int i = axisIndex(*axis);
    // A part flat along the axis still gets a little travel around it.
    if (low[i] < high[i]) return {low[i], high[i]};
    return {low[i] - 1, low[i] + 1};
}

}  // namespace morvo
