// The document's side of the print simulation: the solid printed when part
// of the history is not printed as modelled, and the simulation of the
// current solid by layers.
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "model/document/Document.h"
#include "model/document/DocumentReplay.h"
#include "model/replay/Replay.h"

namespace morvo {
namespace {

constexpr const char* kNoSolidToPrint = "There is no solid to print";
// The print body is only sliced, never shown: a coarse mesh will do.
constexpr double kPrintBodyDeflection = 0.5;

}  // namespace

MKShapeRef Document::printBody() const {
    const std::vector<ReplayStep> steps = planReplay(replayInput(*this)).steps;
    std::set<std::string> excluded;
    for (const LayerChange& change : layerChanges.get())
        if (change.kind == LayerChange::Kind::pause && change.featureId)
            excluded.insert("F" + std::to_string(*change.featureId));
    auto leftOut = [&](const ReplayStep& step) {
        return std::holds_alternative<ReplayStep::Thread>(step.kind) || excluded.count(step.tag) > 0;
    };

    std::size_t first = 0;
    while (first < steps.size() && !leftOut(steps[first])) ++first;
    if (first == steps.size()) return nullptr;

    // Everything before the first left-out step stands in the cache when
    // the last rebuild made it from the same steps.
    const auto& cache = rebuildState.replayCache.get();
    std::size_t start = 0;
    MKShapeRef startShape;
    if (first > 0 && cache.size() >= first && cache[first - 1].key == steps[first - 1].cacheKey) {
        start = first;
        startShape = cache[first - 1].shape;
    }
    std::vector<ReplayStep> rest;
    for (std::size_t i = start; i < steps.size(); ++i)
        if (!leftOut(steps[i])) rest.push_back(steps[i]);
    if (rest.empty()) return startShape;

    const ReplayResult result = replaySteps(rest, startShape, false, {}, {}, kPrintBodyDeflection);
    if (result.errorMessage) return nullptr;
    return result.shape;
}

std::optional<PrintSimulation> Document::runPrintCheck(const PrintSimulation::Settings& settings) {
    if (!shape()) {
        messages.errorMessage.set(std::string(kNoSolidToPrint));
        return std::nullopt;
    }
    KernelError error;
    auto simulation = PrintSimulation::slice(shape(), printBody(), settings, &error);
    if (!simulation) messages.errorMessage.set(error.sentence);
    return simulation;
}

}  // namespace morvo
