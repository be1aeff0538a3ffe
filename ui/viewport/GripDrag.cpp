#include "ui/viewport/GripDrag.h"

#include <algorithm>
#include <cmath>

namespace morvo {

std::optional<GripDragMapping> GripDragMapping::make(Float2 anchor, Float2 axisEnd, Float2 side) {
    const float r = std::hypot(side.x - anchor.x, side.y - anchor.y);
    if (!(r > 1e-4f)) return std::nullopt;
    const float g = std::hypot(axisEnd.x - anchor.x, axisEnd.y - anchor.y);
    if (g < 0.3f * r) return GripDragMapping{{0, -1}, 1.0 / r, true};
    const Float2 axis{(axisEnd.x - anchor.x) / g, (axisEnd.y - anchor.y) / g};
    // A strongly foreshortened axis is never more than twice as sensitive as
    // the square scale.
    return GripDragMapping{axis, 1.0 / std::max(g, 0.5f * r), false};
}

double GripDragMapping::change(Float2 origin, Float2 pointer) const {
    const double along = double(screenAxis.x) * (pointer.x - origin.x) + double(screenAxis.y) * (pointer.y - origin.y);
    return worldPerPixel * along;
}

std::optional<Vec2> GripDimensionLayer::screenPoint(const MKVec3& point, const ViewportSize& size,
                                                    const std::array<float, 16>& m) {
    if (!(size.width > 1) || !(size.height > 1)) return std::nullopt;
    const float x = float(point.x), y = float(point.y), z = float(point.z);
    // Column-major: element (row, column) sits at column * 4 + row.
    auto row = [&](int r) { return m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]; };
    const float cx = row(0), cy = row(1), cw = row(3);
    if (!(cw > 1e-6f)) return std::nullopt;
    return Vec2{size.width * (cx / cw + 1) * 0.5, size.height * (1 - cy / cw) * 0.5};
}

GripDimensionLayer::Placement GripDimensionLayer::layout(Vec2 tip, std::optional<Vec2> base, const ViewportSize& size,
                                                         std::optional<Vec2> gripPoint) {
    Placement placement;
    bool final = false;
    const double run = base ? std::hypot(tip.x - base->x, tip.y - base->y) : 0;
    if (base && run > kEndOnRun) {
        Vec2 n{-(tip.y - base->y) / run, (tip.x - base->x) / run};
        const Vec2 mid{(base->x + tip.x) / 2, (base->y + tip.y) / 2};
        // Stand off on the side away from the view's centre.
        if ((mid.x - size.width / 2) * n.x + (mid.y - size.height / 2) * n.y < 0) n = {-n.x, -n.y};
        placement.lineStart = {base->x + kLineOffset * n.x, base->y + kLineOffset * n.y};
        placement.lineEnd = {tip.x + kLineOffset * n.x, tip.y + kLineOffset * n.y};
        placement.labelAt = {mid.x + kLabelOffset * n.x, mid.y + kLabelOffset * n.y};
        placement.hasLine = true;
        const double line = std::hypot(placement.lineEnd.x - placement.lineStart.x,
                                       placement.lineEnd.y - placement.lineStart.y);
        final = line >= kShortLine;
    } else {
        placement.lineStart = placement.lineEnd = tip;
        placement.labelAt = {tip.x + 18, tip.y - 18};
    }
    if (!final && gripPoint) {
        placement.lineStart = placement.lineEnd = placement.labelAt = *gripPoint;
        placement.hasLine = false;
    }
    return placement;
}

std::optional<double> gripRoundingStep(bool angular, bool imperial, bool shift, bool alt) {
    if (alt) return std::nullopt;
    if (angular) return shift ? 0.1 : 1.0;
    if (imperial) return shift ? 0.0254 : 0.396875;
    return shift ? 0.01 : 0.5;
}

double roundedGripOffset(double offset, std::optional<double> step) {
    if (!step || !(*step > 0)) return offset;
    return *step * std::round(offset / *step);
}

}  // namespace morvo
