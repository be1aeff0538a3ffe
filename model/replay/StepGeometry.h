#pragma once
// The small pieces of geometry several replay steps read from a sketch or a
// feature: the plane a sketch lies on, the loops of the regions a feature
// picked, a sketch's one run, the edge an extrusion follows and the plane of
// a mirror or split. All read the model and change nothing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

class Sketch;

// A face sketch follows its face by name; any other lies on its fixed plane.
ReplayStep::PlaneSource planeSource(const Sketch& sketch);

// The packed loops of the regions the seeds pick: every loop when there are
// no seeds or no seed picks a region; an empty list when the sketch has no
// loops; none when its profile fails.
std::optional<MKLoops> pickedRegionLoops(const Sketch& sketch, const std::vector<std::pair<double, double>>& seeds);

// A sketch's one usable run: its open path, else its only closed loop.
struct SketchRun {
    std::vector<MKProfileSeg> path;
    bool closed = false;
};
std::optional<SketchRun> sketchSingleRun(const Sketch& sketch);

// The direction edge, kept only for a plain one-sided blind extrusion.
std::optional<std::string> plainDirectionEdge(const Feature& feature);

// The picked face, else the principal plane of moveAxis moved to `value`.
ReplayStep::PlaneSource mirrorPlaneSource(const Feature& feature);

// True when the feature picks regions of a sketch that another extrude or
// revolve of the part also picks regions of: its result may stand apart
// from the body without that being a fault.
bool expectsSeparateBodies(const Feature& feature, const std::vector<Feature>& features);

// Segment records back from packed data; a trailing part record is ignored.
std::vector<MKProfileSeg> unpackSegments(const MKBytes& packed);

}  // namespace morvo
