#include "model/part/NotAvailable.h"
#include "model/replay/ReplayBuilders.h"

#include <algorithm>

#include "kernel/MKKernel.h"

namespace morvo {

MKShapeRef cutLattice(const MKShapeRef& body, const std::vector<std::string>& faceNames, LatticeStyle style,
                      const std::string& tag, ReplayResult& result, double pitch, double diameter, double margin,
                      double depth) {
    return cutLattice(body, faceNames, style, tag, result, pitch, diameter, margin, depth, latticeLayout);
}

MKShapeRef cutLattice(const MKShapeRef& body, const std::vector<std::string>& faceNames, LatticeStyle style,
                      const std::string& tag, ReplayResult& result, double pitch, double diameter, double margin,
                      double depth, const LatticeLayoutProvider& layout) {
    if (pitch <= 0 || diameter * 0.5 <= 0) return body;

    std::vector<double> balls, rods;
    struct HexagonGroup {
        std::vector<double> cells;
        std::array<double, 3> flats;
    };
    std::vector<HexagonGroup> hexagons;
    int lost = 0, tooSmall = 0;
    // A rod or cell starts at its pocket centre and runs into the body.
    auto appendCells = [](std::vector<double>& out, const LatticeLayout& face) {
        const std::size_t count = std::min(face.centres.size(), face.depths.size());
        for (std::size_t i = 0; i < count; ++i) {
            const auto& c = face.centres[i];
            out.insert(out.end(),
                       {c[0], c[1], c[2], -face.normal[0], -face.normal[1], -face.normal[2], face.depths[i]});
        }
    };
    for (const std::string& name : faceNames) {
        auto face = layout(body, name, style, pitch, diameter, margin, depth);
        if (!face) {
            ++lost;
            continue;
        }
        if (face->centres.empty()) ++tooSmall;
        switch (style) {
        case LatticeStyle::dimples:
        case LatticeStyle::lattice:
            for (const auto& c : face->centres) balls.insert(balls.end(), c.begin(), c.end());
            for (const auto& c : face->farPoints) balls.insert(balls.end(), c.begin(), c.end());
            break;
        case LatticeStyle::perforated:
            appendCells(rods, *face);
            break;
        case LatticeStyle::honeycomb: {
            // The u axis meets a flat of every hexagon at right angles.
            HexagonGroup group{{}, face->uAxis};
            appendCells(group.cells, *face);
            if (!group.cells.empty()) hexagons.push_back(std::move(group));
            break;
        }
        }
    }
    if (lost > 0) appendNote(std::to_string(lost) + " face(s) lost", result.note);
    if (tooSmall > 0) appendNote(std::to_string(tooSmall) + " face(s) too small for a ball at this pitch", result.note);

    MKShapeRef current = body;
    KernelError error;
    if (!balls.empty()) {
        current = MKKernel::cutBallsIn(current, packRecords(balls), diameter / 2, tag, &error);
        if (!current) throw ReplayError::kernel(error);
    }
    if (!rods.empty()) {
        current = MKKernel::cutRodsIn(current, packRecords(rods), diameter / 2, tag, &error);
        if (!current) throw ReplayError::kernel(error);
    }
    for (const HexagonGroup& group : hexagons) {
        current = MKKernel::cutHexagonsIn(current, packRecords(group.cells), diameter, group.flats[0], group.flats[1],
                                          group.flats[2], tag, &error);
        if (!current) throw ReplayError::kernel(error);
    }
    return current;
}

namespace {

// A flat band following the channel's path: between the plane moved by
// `offset` along its normal and `thickness` against the normal.
MKShapeRef channelBand(const MKBytes& path, bool closed, const MKPlane& plane, double offset, double halfWidth,
                       double thickness) {
    MKPlane moved = plane;
    moved.originX += offset * plane.normalX;
    moved.originY += offset * plane.normalY;
    moved.originZ += offset * plane.normalZ;
    KernelError error;
    MKShapeRef band = closed ? MKKernel::toolBandAlongLoop(path, moved, halfWidth, thickness, &error)
                             : MKKernel::toolBandAlongRun(path, moved, halfWidth, thickness, &error);
    if (!band) throw ReplayError::kernel(error);
    return band;
}

}  // namespace

MKShapeRef cutChannel(const MKShapeRef& body, const MKBytes& path, bool closed, const MKPlane& plane,
                      const std::string& tag, ReplayResult& result, double width, double depth, double cavityWidth,
                      double lip) {
    if (!(width > 0 && depth > 0)) throw ReplayError::kernel("A channel needs a width and a depth");
    if (path.size() < sizeof(MKProfileSeg)) throw ReplayError::kernel("The channel's path has no length");

    const double volumeBefore = MKKernel::volumeOf(body);
    const bool snapIn = lip > 0 && lip < depth && width < cavityWidth;
    // Downward the channel hangs from the sketch plane into the material;
    // upward it stands on the plane, its mouth still at the plane.
    auto cutBands = [&](bool upward) {
        std::vector<MKShapeRef> bands;
        if (snapIn) {
            bands.push_back(channelBand(path, closed, plane, upward ? lip : 0, width / 2, lip));
            bands.push_back(channelBand(path, closed, plane, upward ? depth : -lip, cavityWidth / 2, depth - lip));
        } else {
            bands.push_back(channelBand(path, closed, plane, upward ? depth : 0, width / 2, depth));
        }
        KernelError error;
        MKShapeRef cut = MKKernel::cutAll(bands, body, tag, &error);
        if (!cut) throw ReplayError::kernel(error);
        return cut;
    };

    MKShapeRef cut = cutBands(false);
    if (volumeBefore - MKKernel::volumeOf(cut) >= 1e-6) return cut;
    cut = cutBands(true);
    if (volumeBefore - MKKernel::volumeOf(cut) < 1e-6)
        throw ReplayError::kernel("The channel misses the body \u2014 sketch its path on the face it cuts into");
    appendNote("cut upward from the sketch's plane, which lies under the body", result.note);
    return cut;
}

// Waits on the channel generator's sections and paths.
MKShapeRef cutSectionChannel(const MKShapeRef&, const ReplayStep::Channel&, const MKPlane&, const std::string&,
                             ReplayResult&) {
    throw ReplayError::kernel(notAvailableAre("Section channels"));
}

}  // namespace morvo
