#include "model/replay/Replay.h"

#include "kernel/MKKernel.h"

namespace morvo {

namespace {

void recordFailure(const ReplayStep& step, const std::string& message, ReplayResult& result) {
    if (!result.errorMessage) result.errorMessage = step.label + ": " + message;
    if (auto id = featureIdFromTag(step.tag)) result.failedFeatures.emplace(*id, message);
}

}  // namespace

MKTessellationRef displayMeshOf(const MKShapeRef& body, bool valid, double deflection) {
    return valid ? MKKernel::tessellate(body, deflection) : MKKernel::tessellate(body, 8 * deflection, 0.5);
}

ReplayResult replaySteps(const std::vector<ReplayStep>& steps, const MKShapeRef& startBody, bool validate,
                         const std::map<int, ToolpathRef>& carriedToolpaths,
                         const std::map<int, MKPlane>& resolvedPlanes, double deflection) {
    ReplayResult result = ReplayResult::empty();
    result.resolvedPlanes = resolvedPlanes;
    MKShapeRef body = startBody;
    bool failed = false;

    for (const ReplayStep& step : steps) {
        const double start = replayNowSeconds();
        MKShapeRef working = body;
        try {
            bool built = runReplayStep(step, working, result, carriedToolpaths);
            body = working;
            if (built && !failed) result.stepShapes.emplace_back(step.cacheKey, body);
        } catch (const ReplayError& error) {
            // A step that fails keeps the body from before it, unless it
            // handed back a partly finished body on purpose (a drilled hole
            // whose printing pass failed).
            body = working;
            recordFailure(step, error.message(), result);
            failed = true;
        } catch (const std::exception& error) {
            recordFailure(step, error.what(), result);
            failed = true;
        }
        result.recordStepTime(step, start);
    }

    result.shape = body;
    if (body) {
        if (validate) result.isValid = MKKernel::isValid(body);
        // No deflection: the caller meshes for display itself, when it draws.
        if (deflection > 0) result.tessellation = displayMeshOf(body, result.isValid, deflection);
    }
    return result;
}

}  // namespace morvo
