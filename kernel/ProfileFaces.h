#pragma once
// Turns the closed loops of a profile into the planar region they bound, and
// names each profile segment so the faces swept from it get stable names.
// Kernel-only.

#include <string>
#include <utility>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include "kernel/MKTypes.h"

namespace morvo {

// Where a profile segment's edge lies, and its name (L<loop>S<segment>).
struct MKSegmentName {
    gp_Pnt midpoint;
    std::string name;
};

// One loop's wire. Lines shorter than 1e-9 mm make no edge; `edges` pairs
// each edge made with its record's index; `crossSum` sums segmentCrossSum
// over every record.
struct MKLoopWire {
    TopoDS_Wire wire;
    std::vector<std::pair<TopoDS_Edge, std::size_t>> edges;
    double crossSum = 0;
};

// 0 on success; 12 for an arc of no radius; 13 when an edge does not join
// the wire so far. Kernel failures pass through.
int buildLoopWire(const std::vector<MKProfileSeg>& segments, const MKPlaneFrame& frame, MKLoopWire& loop);

// Builds one face, or a compound of faces, from loops in any order and
// direction; nesting decides holes and islands. False with codes 10, 12-15.
// Kernel exceptions (a zero frame normal, an unplaceable arc) pass through
// to the calling operation.
bool buildProfileFaces(const MKLoops& loops, const MKPlaneFrame& frame, TopoDS_Shape& region,
                       std::vector<MKSegmentName>* segmentNames, KernelError* error);

// The segment's share of twice its loop's signed area (arcs and Béziers
// sampled at twelve steps).
double segmentCrossSum(const MKProfileSeg& segment);

// A coarser signed area (not doubled): chords, and two chords per arc.
double halfLoopSignedArea(const std::vector<MKProfileSeg>& segments);

// Pairs each region edge with the segment whose recorded midpoint (moved by
// `move`) it passes through.
std::vector<std::pair<TopoDS_Edge, std::string>> matchSegmentNames(const TopoDS_Shape& region,
                                                                   const std::vector<MKSegmentName>& segmentNames,
                                                                   const gp_Trsf& move);

}  // namespace morvo
