#include "proofs/closures/ChainClosures.h"

#include <algorithm>
#include <cmath>

#include "kernel/MKShape.h"
#include "model/part/PartModel.h"
#include "model/sketch/SketchPlane.h"

namespace morvo {

namespace {
constexpr double kClose = 1e-6;
}

Point2D worldToPlane(const SketchPlane& plane, const MKVec3& point) {
    const MKVec3 origin = plane.origin();
    const MKVec3 u = plane.uAxis();
    const MKVec3 v = plane.vAxis();
    const double dx = point.x - origin.x, dy = point.y - origin.y, dz = point.z - origin.z;
    return {dx * u.x + dy * u.y + dz * u.z, dx * v.x + dy * v.y + dz * v.z};
}

std::vector<Point2D> boreRimCentres(const MKShapeRef& shape, double diameter, double height) {
    std::vector<Point2D> centres;
    if (!shape) return centres;
    const std::int64_t edges = shape->edgeCount();
    for (std::int64_t id = 1; id <= edges; ++id) {
        if (!shape->edgeIsClosed(id)) continue;
        if (std::fabs(shape->circleDiameterOfEdgeId(id) - diameter) > kClose) continue;
        double x = 0, y = 0, z = 0;
        if (!shape->centerOfEdgeId(id, &x, &y, &z) || std::fabs(z - height) > kClose) continue;
        const bool taken = std::any_of(centres.begin(), centres.end(), [&](const Point2D& c) {
            return std::hypot(c.x - x, c.y - y) <= kClose;
        });
        if (!taken) centres.push_back({x, y});
    }
    std::sort(centres.begin(), centres.end(),
              [](const Point2D& a, const Point2D& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return centres;
}

std::optional<std::string> edgeNameAt(const MKShapeRef& shape, double x, double y) {
    if (!shape) return std::nullopt;
    const std::int64_t edges = shape->edgeCount();
    for (std::int64_t id = 1; id <= edges; ++id) {
        if (std::fabs(shape->lengthOfEdgeId(id) - 20) > kClose) continue;
        double cx = 0, cy = 0, cz = 0;
        if (!shape->centerOfEdgeId(id, &cx, &cy, &cz)) continue;
        if (std::fabs(cx - x) <= kClose && std::fabs(cy - y) <= kClose && std::fabs(cz - 10) <= kClose)
            return shape->nameForEdgeId(id);
    }
    return std::nullopt;
}

std::string filletChamferSignature(const PartModel& part) {
    std::string letters;
    for (const Feature& feature : part.features.get())
        letters += feature.kind == Feature::Kind::chamfer ? 'C' : feature.kind == Feature::Kind::fillet ? 'F' : '.';
    return letters;
}

}  // namespace morvo
