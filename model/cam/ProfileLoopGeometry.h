#pragma once
// What the contour and pocket generators need of a closed profile loop in
// plane coordinates: a polyline with arc length, the sign of its area, a
// counter-clockwise copy, the direction a segment starts in, and a point at a
// distance along a polyline. Bézier segments count as their chords.
#include <vector>

#include "exchange/cut/CutProfile.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

struct PolylinePoint {
    Point2D p;
    double s = 0;  // length along the polyline from its first point, mm
    bool operator==(const PolylinePoint&) const = default;
};
using ArcLengthPolyline = std::vector<PolylinePoint>;

struct PolylineStation {
    Point2D point;
    Point2D direction;  // unit
};

// The loop sampled with arcs cut into steps of at most stepDegrees.
ArcLengthPolyline loopPolyline(const ProfileLoop& loop, double stepDegrees);
// Twice the enclosed area, positive for a counter-clockwise loop.
double loopSignedArea(const ProfileLoop& loop);
// The loop run the other way: segments in reverse order, each with its ends
// swapped and its arc direction inverted (a Bézier keeps its controls).
ProfileLoop reversedLoop(const ProfileLoop& loop);
// The loop itself when it runs counter-clockwise (or encloses nothing), else reversed.
ProfileLoop counterClockwiseLoop(const ProfileLoop& loop);
// The unit direction a segment leaves its start in; (1, 0) when it has none.
Point2D segmentStartTangent(const MKProfileSeg& segment);
// The point at a distance along a polyline and the direction of its edge
// there; past the end, the last point heading (1, 0). The polyline must not be empty.
PolylineStation pointAlongPolyline(const ArcLengthPolyline& polyline, double distance);

}  // namespace morvo
