#pragma once
// Small geometric helpers the replay's steps share: a sketch's plane on a
// face, through-all depths, up-to-next distances, an extrusion's side faces,
// and packed profiles turned into polygons and points.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/cam/PocketClearing.h"
#include "model/replay/ReplayResult.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

using ReplayPoint = std::array<double, 2>;
using ReplayPoint3 = std::array<double, 3>;
using ReplayPolygon = std::vector<ReplayPoint>;

// The plane of a datum, or of the named face on the body; a face sketch keeps
// the first plane it resolved to. A face that cannot be found marks the
// sketch lost and answers none.
std::optional<MKPlane> resolvePlane(const ReplayStep::PlaneSource& source, int sketchId, const MKShapeRef& body,
                                    ReplayResult& result);

// The signed depth a through-all extrude hands the kernel.
double throughAllExtent(ReplayStep::ThroughAll through, MKBooleanOp op, const MKPlane& plane, const MKShapeRef& body,
                        double height);

// Distance along the normal (or against it) from the profile to the first
// face of the body; none when nothing is met.
std::optional<double> distanceToNextFace(const MKLoops& loops, const MKPlane& plane, const MKShapeRef& body,
                                         bool reversed);

// The names of an extrusion's faces other than its two caps.
std::vector<std::string> sideFaceNames(const MKShapeRef& tool);

std::vector<std::vector<MKProfileSeg>> segmentRuns(const std::vector<MKBytes>& runs);
ReplayPolygon sampleSegments(const std::vector<MKProfileSeg>& segments);
// Even-odd over all polygons: holes inside outlines cancel out.
bool isInsideLoops(const std::vector<ReplayPolygon>& polygons, const ReplayPoint& point);
// The sampled points of one packed path (whole records only).
ReplayPolygon sampledPath(const MKBytes& path);
std::vector<ReplayPoint> unpackPoints(const MKBytes& packed);
std::vector<ReplayPoint3> ribProbePoints(const std::vector<ReplayPoint>& pathPoints, const ReplayPoint& side,
                                         const MKPlane& plane, double thickness);

// The named face of `body` as the pocket generator asks for it: its cut
// profile at any kerf, loops grouped into faces (an outer loop, then its
// holes); none where the kernel refuses the outline.
PocketProfileFunction pocketProfileAtKerf(const std::string& faceName, const MKShapeRef& body);

// origin + x·u + y·v with the plane's vectors as given.
ReplayPoint3 planePoint(const MKPlane& plane, double x, double y);

}  // namespace morvo
