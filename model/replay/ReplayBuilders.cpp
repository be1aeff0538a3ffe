#include "model/replay/ReplayBuilders.h"

namespace morvo {

// Each builder below fails plainly until its geometry is written; none
// pretends to have built anything.

// Waits on the part tools' lattice layout and the kernel's ball, rod and
// hexagon cuts.
MKShapeRef cutLattice(const MKShapeRef&, const std::vector<std::string>&, LatticeStyle,
                      const std::string&, ReplayResult&, double, double, double, double)
{
    throw ReplayError::kernel("Lattices are not available in this build yet");
}

MKShapeRef cutChannel(const MKShapeRef&, const MKBytes&, bool, const MKPlane&, const std::string&,
                      ReplayResult&, double, double, double, double)
{
    throw ReplayError::kernel("Cable channels are not available in this build yet");
}

// Waits on the channel generator's sections and paths.
MKShapeRef cutSectionChannel(const MKShapeRef&, const ReplayStep::Channel&, const MKPlane&,
                             const std::string&, ReplayResult&)
{
    throw ReplayError::kernel("Section channels are not available in this build yet");
}

}  // namespace morvo
