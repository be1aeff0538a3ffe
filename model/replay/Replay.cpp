#include "model/replay/Replay.h"

#include "kernel/MKKernel.h"

namespace morvo {

namespace {

void recordFailure(const ReplayStep& step, const std::string& message, ReplayResult& result) {
    if (!result.errorMessage) result.errorMessage = step.label + ": " + message;
    if (auto id = featureIdFromTag(step.tag)) result.failedFeatures.emplace(*id, message);
}

// "F12i" for a pattern copy's tag F12i3; empty for any other tag.
std::string copyPrefix(const std::string& tag) {
    const auto at = tag.find('i');
    if (tag.empty() || tag[0] != 'F' || at == std::string::npos || at + 1 >= tag.size()) return {};
    return tag.substr(0, at + 1);
}

// The end of the run of pattern copies that starts at `at`.
std::size_t copyRunEnd(const std::vector<ReplayStep>& steps, std::size_t at) {
    const std::string prefix = copyPrefix(steps[at].tag);
    std::size_t end = at + 1;
    if (prefix.empty()) return end;
    while (end < steps.size() && copyPrefix(steps[end].tag) == prefix) ++end;
    return end;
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
    std::size_t triedUpTo = 0;

    for (std::size_t at = 0; at < steps.size(); ++at) {
        const ReplayStep& step = steps[at];
        const double start = replayNowSeconds();
        // A pattern's copies share one cut where that gives the same body.
        if (const std::size_t end = copyRunEnd(steps, at); at >= triedUpTo && end - at > 1) {
            triedUpTo = end;
            std::vector<const ReplayStep*> copies;
            for (std::size_t i = at; i < end; ++i) copies.push_back(&steps[i]);
            MKShapeRef working = body;
            bool batched = false;
            try {
                batched = runHoleCopies(copies, working, result) || runExtrudeCopies(copies, working, result);
            } catch (const std::exception&) {
                batched = false;
            }
            if (batched) {
                body = working;
                for (const ReplayStep* copy : copies)
                    if (!failed) result.stepShapes.emplace_back(copy->cacheKey, body);
                result.recordStepTime(steps[end - 1], start);
                at = end - 1;
                continue;
            }
        }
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
