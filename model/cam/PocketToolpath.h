#pragma once
// The pocket generator: clears the material above a flat floor inside its
// outline, level by level, in rings of offset outlines entered by a helix or a
// plunge, with rest machining, islands and adaptive clearing as options.
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/cam/PocketClearing.h"
#include "model/cam/Toolpath.h"

namespace morvo {

struct PocketToolpathInput {
    MKPlane plane;  // the floor, normal up out of the pocket
    int toolId = 0;
    int featureId = 0;
    std::optional<double> finishFeed;  // absent: the cutting feed
    MKShapeRef restMaterial;           // what earlier operations left in the pocket
    bool adaptive = false;
    bool parallelRings = true;
    double toolRadius = 0;
    double stepover = 0;  // raised to 0.01
    double height = 0;    // top of the material above the floor
    double stepdown = 0;  // raised to 0.01
    double feed = 0;
    double plunge = 0;
    double safe = 0;  // rapid clearance above the material top
    double allowance = 0;
    double rampAngle = 0;  // degrees; 0 or less plunges
    MKShapeRef islands;    // part material standing inside the pocket
    std::string faceName;
    MKShapeRef part;
    PocketProfileFunction profile;
};

// The adaptive walk stops past this many engagement samples (72 a
// measurement) and the operation comes back marked too large.
inline constexpr std::int64_t kMaxEngagementSamples = 50000000;

// Never fails: an outline the kernel cannot offset gives fewer rings, and
// settings that ask for too much work an empty toolpath marked tooManyPasses.
Toolpath pocketToolpath(const PocketToolpathInput& input);

// The area the cutter sweeps from the tool-centre region: outer loops grown
// and holes shrunk by the radius; nothing when an outer loop fails.
std::optional<std::vector<std::vector<ProfileLoop>>> regionFaces(const std::vector<std::vector<ProfileLoop>>& faces,
                                                                  double toolRadius, const MKPlane& plane);

// The roughing levels from the top down to the allowance.
std::vector<double> pocketLevels(double height, double stepdown, double allowance);

}  // namespace morvo
