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
#include "model/parttools/LatticePlacement.h"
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

// None when the face cannot be found or outlined.
using LatticeLayoutProvider =
    std::function<std::optional<LatticeLayout>(const MKShapeRef& body, const std::string& faceName, LatticeStyle style,
                                               double pitch, double diameter, double margin, double depth)>;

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
