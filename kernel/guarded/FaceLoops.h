#pragma once
// Planar faces read back as loops of profile records, and loops offset in
// their plane. Internal to the kernel.

#include "kernel/MKTypes.h"

#include <TopoDS_Face.hxx>

#include <vector>

namespace morvo {

using MKLoop = std::vector<MKProfileSeg>;

// The face's wires as loops in the frame's 2D coordinates, widest along u
// first, so a face's outer boundary comes before its holes. Lines and circular
// arcs stay exact; other curves become short lines.
std::vector<MKLoop> faceLoops(const TopoDS_Face& face, const MKPlaneFrame& frame);

// The same geometry run the other way.
MKLoop reverseLoop(const MKLoop& loop);

// Smallest and largest u over the records' end points.
struct MKExtentU {
  double low = 0, high = 0;
};
MKExtentU loopEndExtentU(const MKLoop& loop);

}  // namespace morvo
