// A rib: a wall of the given thickness filling the space between a drawn
// line and the body, on the side the line faces.
#include <algorithm>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/replay/ReplayBuilders.h"
#include "model/replay/ReplayGeometry.h"

namespace morvo {

namespace {

ReplayPoint unit(double x, double y) {
    double length = std::hypot(x, y);
    if (length <= 0) return {0, 0};
    return {x / length, y / length};
}

ReplayPoint3 planeDirection(const MKPlane& plane, const ReplayPoint& d) {
    ReplayPoint3 origin = planePoint(plane, 0, 0);
    ReplayPoint3 tip = planePoint(plane, d[0], d[1]);
    return {tip[0] - origin[0], tip[1] - origin[1], tip[2] - origin[2]};
}

}  // namespace

MKShapeRef buildRib(const MKShapeRef& body, const MKBytes& chain, const MKPlane& plane, bool flip,
                    const std::string& tag, ReplayResult& result, double thickness) {
    ReplayPolygon points = sampledPath(chain);
    const auto records = unpackRecords<MKProfileSeg>(chain);
    if (!records.empty()) points.push_back({records.back().x2, records.back().y2});
    const std::size_t n = points.size();
    if (n < 2 || thickness <= 0 || std::hypot(points[n - 1][0] - points[0][0], points[n - 1][1] - points[0][1]) <= 1e-6)
        throw ReplayError::kernel("The rib's line has no length");

    // The side the line faces: the nearer body hit across its chord.
    const double dx = points[n - 1][0] - points[0][0], dy = points[n - 1][1] - points[0][1];
    const double chord = std::hypot(dx, dy);
    const ReplayPoint m{-dy / chord, dx / chord};
    const ReplayPoint3 c =
        planePoint(plane, (points[0][0] + points[n - 1][0]) / 2, (points[0][1] + points[n - 1][1]) / 2);
    const ReplayPoint3 along = planeDirection(plane, m);
    const double a = MKKernel::distanceToFirstHitIn(body, c[0], c[1], c[2], along[0], along[1], along[2], 1e-4);
    const double b = MKKernel::distanceToFirstHitIn(body, c[0], c[1], c[2], -along[0], -along[1], -along[2], 1e-4);
    ReplayPoint side;
    if (a > 0 && b > 0)
        side = b >= a ? m : ReplayPoint{-m[0], -m[1]};
    else if (a > 0)
        side = m;
    else if (b > 0)
        side = {-m[0], -m[1]};
    else
        throw ReplayError::kernel("The rib's line does not face the body on either side");
    if (flip) side = {-side[0], -side[1]};

    double reach = 2 * MKKernel::boundingDiagonalOf(body);
    if (reach <= 50) reach = 50;

    // The slab: the line stretched past both ends, closed far out on the side.
    const ReplayPoint startOut = unit(points[0][0] - points[1][0], points[0][1] - points[1][1]);
    const ReplayPoint endOut = unit(points[n - 1][0] - points[n - 2][0], points[n - 1][1] - points[n - 2][1]);
    ReplayPolygon outline;
    const ReplayPoint first{points[0][0] + reach * startOut[0], points[0][1] + reach * startOut[1]};
    const ReplayPoint last{points[n - 1][0] + reach * endOut[0], points[n - 1][1] + reach * endOut[1]};
    outline.push_back(first);
    outline.insert(outline.end(), points.begin(), points.end());
    outline.push_back(last);
    outline.push_back({last[0] + reach * side[0], last[1] + reach * side[1]});
    outline.push_back({first[0] + reach * side[0], first[1] + reach * side[1]});
    double area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const auto& p = outline[i];
        const auto& q = outline[(i + 1) % outline.size()];
        area += p[0] * q[1] - p[1] * q[0];
    }
    if (area < 0) std::reverse(outline.begin(), outline.end());
    std::vector<MKProfileSeg> loop;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const auto& p = outline[i];
        const auto& q = outline[(i + 1) % outline.size()];
        loop.push_back(profileLine(p[0], p[1], q[0], q[1]));
    }

    KernelError error;
    MKShapeRef slab = MKKernel::extrudeLoops({packRecords(loop)}, plane, thickness, true, tag, &error);
    if (!slab) throw ReplayError::kernel(error);
    MKShapeRef pockets = MKKernel::cutAll({body}, slab, tag, &error);
    if (!pockets) throw ReplayError::kernel(error);

    const auto probes = ribProbePoints(points, side, plane, thickness);
    double bodyMin[3], bodyMax[3];
    const bool bodyBox = MKKernel::boundingBoxOf(body, bodyMin, bodyMax);
    std::vector<MKShapeRef> kept;
    for (const auto& piece : MKKernel::solidsOf(pockets)) {
        const bool touches = std::any_of(probes.begin(), probes.end(), [&](const ReplayPoint3& p) {
            return piece->containsPointX(p[0], p[1], p[2]);
        });
        if (!touches) continue;
        double min[3], max[3];
        if (!bodyBox || !MKKernel::boundingBoxOf(piece, min, max)) continue;
        bool within = true;
        for (int axis = 0; axis < 3; ++axis)
            within = within && min[axis] >= bodyMin[axis] - 0.5 && max[axis] <= bodyMax[axis] + 0.5;
        if (within) kept.push_back(piece);
    }
    if (kept.empty())
        throw ReplayError::kernel("The rib meets nothing \u2014 its line has to close a corner of the body off");

    MKShapeRef joined = body;
    for (const auto& piece : kept) {
        joined = MKKernel::combine(joined, piece, MKBooleanOp::join, tag, &error);
        if (!joined) throw ReplayError::kernel(error);
    }
    return joined;
}

}  // namespace morvo
