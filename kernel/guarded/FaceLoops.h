#pragma once
// Planar faces read back as loops of profile records, and loops offset in
// their plane. Internal to the kernel.

#include "kernel/MKTypes.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace morvo {

using MKLoop = std::vector<MKProfileSeg>;

// The wires of a face (or of an offset's result) as loops in the frame's 2D
// coordinates, widest along u first, so a face's outer boundary comes before
// its holes. Lines and circular arcs stay exact; other curves become short
// lines.
std::vector<MKLoop> faceLoops(const TopoDS_Shape& face, const MKPlaneFrame& frame);

// The same geometry run the other way.
MKLoop reverseLoop(const MKLoop& loop);

// Smallest and largest u over the records' end points.
struct MKExtentU {
    double low = 0, high = 0;
};
MKExtentU loopEndExtentU(const MKLoop& loop);

// Grows (distance > 0) or shrinks the region a closed loop bounds, whatever
// the loop's direction; the result runs the same way as the input. Empty
// when nothing is left or the kernel could not offset it.
MKLoop offsetLoop2D(const MKLoop& loop, const MKPlaneFrame& frame, double distance);

}  // namespace morvo
