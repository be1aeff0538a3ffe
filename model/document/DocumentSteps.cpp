// The document's side of the replay: gathering the replay's input, applying
// its plan, and the features a drag holds back.
#include <algorithm>
#include <set>

#include "model/document/Document.h"
#include "model/document/DocumentReplay.h"
#include "model/cam/ToolLibrary.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/replay/StepLookups.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;

// The active history: the features before the rollback marker.
std::vector<Feature> activeFeatures(const PartModel& part) {
    std::vector<Feature> features = part.features.get();
    if (auto index = part.rollbackIndex.get()) {
        auto count = static_cast<std::size_t>(std::max<std::int64_t>(*index, 0));
        if (count < features.size()) features.resize(count);
    }
    return features;
}

// The size a hole names, as the document resolves it, for the replay to read.
void resolveHoleSize(ReplayInput& input, const Document& document, const Feature& feature) {
    if (feature.kind != Kind::hole || !feature.holeSize || input.fastenerSizes.count(*feature.holeSize)) return;
    if (auto size = document.fastenerSize(*feature.holeSize)) input.fastenerSizes.emplace(*feature.holeSize, *size);
}

}  // namespace

double Document::slowPreviewThreshold = 0.08;

ReplayInput replayInput(const Document& document) {
    ReplayInput input;
    input.features = document.part().features.get();
    input.rollbackIndex = document.part().rollbackIndex.get();
    input.sketches = document.part().sketches.get();
    input.heldBack = document.rebuildState.previewSuppressed.get();
    for (const Feature& feature : input.features) resolveHoleSize(input, document, feature);
    input.lookups = document.services().stepLookups;
    input.camStock = [&document]() -> std::optional<StockCorners> {
        auto stock = document.camStock();
        if (!stock) return std::nullopt;
        return StockCorners{{stock->min.x, stock->min.y, stock->min.z}, {stock->max.x, stock->max.y, stock->max.z}};
    };
    CamLookups& cam = input.cam;
    cam.tool = [](int id) { return ToolLibrary::shared().tool(id); };
    cam.allTools = [] { return ToolLibrary::shared().allTools(); };
    cam.cuttingData = [&document](const CAMTool& tool) { return document.toolCuttingData(tool); };
    cam.clearance = [&document] { return document.camClearance(); };
    cam.spindleLimit = [&document] { return document.camSpindleCap(); };
    cam.contourSafeHeight = [&document](const std::string& face) { return document.clearanceAboveFace(face); };
    cam.surfaceArea = [&document](const std::vector<std::string>& faces) { return document.faceAreaBounds(faces); };
    cam.drillableHoles = [&document](int featureId, const std::optional<std::string>& size) {
        return document.drillableHoles(featureId, size);
    };
    return input;
}

std::vector<ReplayStep> buildReplay(Document& document) {
    ReplayPlan plan = planReplay(replayInput(document));
    document.planHasBodyBefore.set(plan.planHasBodyBefore);
    if (plan.plannedWithoutStock) document.machining.plannedWithoutStock.set(true);
    document.messages.unbuiltFeatures.set(std::move(plan.unbuiltFeatures));
    return std::move(plan.steps);
}

MKBooleanOp Document::effectiveOp(const Feature& feature) const {
    const ReplayInput input;
    return StepPlanner(input, planHasBodyBefore.get()).effectiveOp(feature);
}

std::optional<ReplayStep::Kind> Document::stepKind(const Feature& feature) const {
    ReplayInput input = replayInput(*this);
    resolveHoleSize(input, *this, feature);
    return StepPlanner(input, planHasBodyBefore.get()).stepKind(feature);
}

std::optional<ReplayStep::Kind> Document::patternInstanceKind(const Feature& source, const Feature& pattern,
                                                              int n) const {
    ReplayInput input = replayInput(*this);
    resolveHoleSize(input, *this, source);
    return StepPlanner(input, planHasBodyBefore.get()).patternInstanceKind(source, pattern, n);
}

std::string Document::featureKey(const Feature& feature) {
    ReplayInput input = replayInput(*this);
    resolveHoleSize(input, *this, feature);
    StepPlanner planner(input, planHasBodyBefore.get());
    std::string key = planner.featureKey(feature);
    if (planner.plannedWithoutStock) machining.plannedWithoutStock.set(true);
    return key;
}

void Document::suppressPreviewsForDrag(int featureId) {
    const std::vector<Feature> history = activeFeatures(part());
    auto dragged = std::find_if(history.begin(), history.end(), [&](const Feature& f) { return f.id == featureId; });
    if (dragged == history.end()) return;

    std::set<int> held;
    for (auto it = history.end() - 1; it != dragged; --it) {
        const bool dressUp =
            it->kind == Kind::fillet || it->kind == Kind::chamfer || it->kind == Kind::shell || it->kind == Kind::draft;
        if (!dressUp) break;
        if (!it->suppressed) held.insert(it->id);
    }
    const auto& seconds = rebuildState.lastStepSeconds.get();
    for (auto it = dragged + 1; it != history.end(); ++it) {
        if (it->suppressed) continue;
        auto found = seconds.find(it->id);
        if (found != seconds.end() && found->second > slowPreviewThreshold) held.insert(it->id);
    }
    if (!held.empty()) rebuildState.previewSuppressed.set(std::move(held));
}

bool Document::clearPreviewSuppression() {
    if (rebuildState.previewSuppressed.get().empty()) return false;
    rebuildState.previewSuppressed.set({});
    return true;
}

}  // namespace morvo
