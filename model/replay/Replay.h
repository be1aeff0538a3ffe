#pragma once
// The replay: turns a part's history of steps into a body, its display mesh
// and one message per feature. It never stops at a failed step.
#include <map>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/replay/ReplayResult.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

// The display mesh of a body: at `deflection`, or coarser (8 × deflection,
// 0.5 rad) for a body that failed the validity check.
MKTessellationRef displayMeshOf(const MKShapeRef& body, bool valid, double deflection);

// Runs the steps in order on the calling thread, starting from `startBody`;
// the final body is meshed at `deflection`, or not at all when it is zero.
ReplayResult replaySteps(const std::vector<ReplayStep>& steps, const MKShapeRef& startBody, bool validate,
                         const std::map<int, ToolpathRef>& carriedToolpaths,
                         const std::map<int, MKPlane>& resolvedPlanes, double deflection);

// Runs one step on `body` (replaced when the step builds). Answers false when
// the step's guard did not hold and it was skipped; throws ReplayError when
// it fails, leaving `body` as it was unless the step says otherwise.
bool runReplayStep(const ReplayStep& step, MKShapeRef& body, ReplayResult& result,
                   const std::map<int, ToolpathRef>& carriedToolpaths);

// Records the toolpath of one CAM operation step, or the sentence why it has
// none; the body is only read.
void runCamStep(const ReplayStep& step, const MKShapeRef& body, ReplayResult& result,
                const std::map<int, ToolpathRef>& carriedToolpaths);

// Drills the hole copies of one pattern (steps F<id>i1, F<id>i2, ...) in one
// cut. Answers false, having changed neither body nor notes, when they cannot
// share a cut with the result of drilling them one after another; the caller
// then runs them one by one.
bool runHoleCopies(const std::vector<const ReplayStep*>& copies, MKShapeRef& body, ReplayResult& result);

// The same for the extrude copies of one pattern, cut or joined in one
// boolean.
bool runExtrudeCopies(const std::vector<const ReplayStep*>& copies, MKShapeRef& body, ReplayResult& result);

}  // namespace morvo
