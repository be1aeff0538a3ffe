#pragma once
// The larger builders some steps hand their work to: printable holes,
// lattices, ribs and cable channels. Each returns the new body or throws
// ReplayError; notes go to the result.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/replay/ReplayResult.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

// Teardrop tops on holes that lie on their side (world +Z is up).
MKShapeRef teardropHoles(const MKShapeRef& drilled, const MKBytes& points, const MKPlane& plane, const std::string& tag,
                         ReplayResult& result, double diameter, double depth);
// One-layer bridging steps in counterbores that open downward.
MKShapeRef bridgeCounterbores(const MKShapeRef& drilled, const MKBytes& points, const MKPlane& plane,
                              const std::string& tag, ReplayResult& result, double diameter, double cboreDiameter,
                              double cboreDepth, double bridgeLayer);

// Where the pockets of a lattice go on one face: their centres on the face,
// a second set of ball centres (dimples and lattice styles), how far each
// rod or cell runs into the body, the face's outward unit normal and the
// direction the hexagons' flats face.
struct LatticeLayout {
    std::vector<std::array<double, 3>> centres;
    std::vector<std::array<double, 3>> secondCentres;
    std::vector<double> lengths;
    std::array<double, 3> normal{};
    std::array<double, 3> flats{};
};
// None when the face cannot be found or outlined.
using LatticeLayoutProvider =
    std::function<std::optional<LatticeLayout>(const MKShapeRef& body, const std::string& faceName, LatticeStyle style,
                                               double pitch, double diameter, double margin, double depth)>;

// The part tools' lattice layout. The program lays out no lattice: this
// always throws the not-available sentence for "Lattices".
std::optional<LatticeLayout> latticeLayout(const MKShapeRef& body, const std::string& faceName, LatticeStyle style,
                                           double pitch, double diameter, double margin, double depth);

// Balls, rods or hexagons cut into the named faces, laid out by the part
// tools' lattice layout (or the given provider).
MKShapeRef cutLattice(const MKShapeRef& body, const std::vector<std::string>& faceNames, LatticeStyle style,
                      const std::string& tag, ReplayResult& result, double pitch, double diameter, double margin,
                      double depth);
MKShapeRef cutLattice(const MKShapeRef& body, const std::vector<std::string>& faceNames, LatticeStyle style,
                      const std::string& tag, ReplayResult& result, double pitch, double diameter, double margin,
                      double depth, const LatticeLayoutProvider& layout);

MKShapeRef buildRib(const MKShapeRef& body, const MKBytes& chain, const MKPlane& plane, bool flip,
                    const std::string& tag, ReplayResult& result, double thickness);

MKShapeRef cutChannel(const MKShapeRef& body, const MKBytes& path, bool closed, const MKPlane& plane,
                      const std::string& tag, ReplayResult& result, double width, double depth, double cavityWidth,
                      double lip);
// A channel following a cross-section the channel generator describes.
MKShapeRef cutSectionChannel(const MKShapeRef& body, const ReplayStep::Channel& channel, const MKPlane& plane,
                             const std::string& tag, ReplayResult& result);

}  // namespace morvo
