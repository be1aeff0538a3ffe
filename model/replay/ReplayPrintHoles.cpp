// Holes reshaped so they print without support, judged against world +Z:
// teardrop tops on bores lying on their side, one-layer bridging steps in
// counterbores that open toward the bed.
#include <cmath>

#include "kernel/MKKernel.h"
#include "model/replay/ReplayBuilders.h"
#include "model/replay/ReplayGeometry.h"

namespace morvo {

namespace {

using Vec = std::array<double, 3>;

Vec normalised(double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0) return {x, y, z};
    return {x / length, y / length, z / length};
}

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The sketch plane's unit axes and the world points of the hole centres.
struct HoleFrame {
    Vec n, u, v;
    std::vector<Vec> centres;
};

HoleFrame holeFrame(const MKPlane& plane, const MKBytes& points) {
    HoleFrame frame;
    frame.n = normalised(plane.normalX, plane.normalY, plane.normalZ);
    frame.u = normalised(plane.uX, plane.uY, plane.uZ);
    frame.v = cross(frame.n, frame.u);
    for (const auto& p : unpackPoints(points))
        frame.centres.push_back({plane.originX + p[0] * frame.u[0] + p[1] * frame.v[0],
                                 plane.originY + p[0] * frame.u[1] + p[1] * frame.v[1],
                                 plane.originZ + p[0] * frame.u[2] + p[1] * frame.v[2]});
    return frame;
}

MKShapeRef cutPieces(const MKShapeRef& body, const std::vector<MKShapeRef>& pieces, const std::string& tag) {
    KernelError error;
    MKShapeRef cut = MKKernel::cutAll(pieces, body, tag, &error);
    if (!cut) throw ReplayError::kernel(error);
    return cut;
}

}  // namespace

MKShapeRef teardropHoles(const MKShapeRef& drilled, const MKBytes& points, const MKPlane& plane, const std::string& tag,
                         ReplayResult& result, double diameter, double depth) {
    const HoleFrame frame = holeFrame(plane, points);
    if (std::abs(frame.n[2]) >= 0.01) {
        appendNote(
            "a teardrop only changes a hole lying on its side \u2014 this one stands "
            "upright, and prints round",
            result.note);
        return drilled;
    }
    if (frame.centres.empty()) return drilled;
    const double r = diameter / 2, j = r / std::sqrt(2.0), tip = r * std::sqrt(2.0);
    const MKLoops cap = {packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, j, j), profileLine(j, j, 0, tip),
                                                               profileLine(0, tip, -j, j), profileLine(-j, j, 0, 0)})};
    const MKBytes path = packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, depth, 0)});
    std::vector<MKShapeRef> caps;
    for (const Vec& c : frame.centres) {
        MKPlane pathPlane;
        pathPlane.originX = c[0], pathPlane.originY = c[1], pathPlane.originZ = c[2];
        pathPlane.normalX = 0, pathPlane.normalY = 0, pathPlane.normalZ = 1;
        pathPlane.uX = -frame.n[0], pathPlane.uY = -frame.n[1], pathPlane.uZ = -frame.n[2];
        KernelError error;
        MKShapeRef swept = MKKernel::sweepLoops(cap, path, pathPlane, tag + "r", &error);
        if (!swept) throw ReplayError::kernel(error);
        caps.push_back(swept);
    }
    return cutPieces(drilled, caps, tag);
}

MKShapeRef bridgeCounterbores(const MKShapeRef& drilled, const MKBytes& points, const MKPlane& plane,
                              const std::string& tag, ReplayResult& result, double diameter, double cboreDiameter,
                              double cboreDepth, double bridgeLayer) {
    const HoleFrame frame = holeFrame(plane, points);
    if (!(frame.n[2] < -0.99)) {
        appendNote(
            "a counterbore only needs bridging where it opens downward as the part "
            "prints \u2014 this one does not",
            result.note);
        return drilled;
    }
    if (frame.centres.empty()) return drilled;
    const double r = diameter / 2, big = cboreDiameter / 2;
    const double l = std::sqrt(big * big - r * r);
    const MKLoops strip = {
        packRecords(std::vector<MKProfileSeg>{profileLine(-l, -r, l, -r), profileArc(l, -r, l, r, 0, 0, true),
                                              profileLine(l, r, -l, r), profileArc(-l, r, -l, -r, 0, 0, true)})};
    const MKLoops square = {packRecords(std::vector<MKProfileSeg>{
        profileLine(-r, -r, r, -r), profileLine(r, -r, r, r), profileLine(r, r, -r, r), profileLine(-r, r, -r, -r)})};
    std::vector<MKShapeRef> pieces;
    for (const Vec& c : frame.centres) {
        for (int layer = 0; layer < 2; ++layer) {
            const double down = cboreDepth + layer * bridgeLayer;
            MKPlane at;
            at.originX = c[0] - frame.n[0] * down;
            at.originY = c[1] - frame.n[1] * down;
            at.originZ = c[2] - frame.n[2] * down;
            at.normalX = -frame.n[0], at.normalY = -frame.n[1], at.normalZ = -frame.n[2];
            at.uX = frame.u[0], at.uY = frame.u[1], at.uZ = frame.u[2];
            KernelError error;
            MKShapeRef piece = MKKernel::extrudeLoops(layer == 0 ? strip : square, at, bridgeLayer, false,
                                                      tag + "b" + std::to_string(layer), &error);
            if (!piece) throw ReplayError::kernel(error);
            pieces.push_back(piece);
        }
    }
    return cutPieces(drilled, pieces, tag);
}

}  // namespace morvo
