#pragma once
// The hole generators: helical boring with an endmill, and drilling,
// counterboring and tapping with their cycles.
#include <optional>
#include <vector>

#include "model/cam/DrillHole.h"
#include "model/cam/Toolpath.h"

namespace morvo {

// Circles at decreasing radii, level by level, each level entered by one
// helical turn, in every hole wider than the tool; other holes are skipped.
// Never fails; settings that ask for too many levels or rings give an empty
// toolpath marked tooManyPasses.
Toolpath boreToolpath(const std::vector<DrillHole>& holes, int toolId, int featureId, double toolRadius,
                      double stepover, double stepdown, double feed, double plunge);

// One cycle per hole (and per counterbore), smallest holes first; tapping
// takes the tapped, threaded holes at one pitch per spindle turn. The
// drilling feed is the operation's plunge feed. Never fails.
Toolpath drillToolpath(const std::vector<DrillHole>& holes, std::optional<double> peck, bool chipBreak, int toolId,
                       int featureId, bool tap, double drillingFeed, double tapRPM);

}  // namespace morvo
