// The rebuild pipeline: resolve values, reuse the cached prefix, replay the
// rest under a generation, and take the newest result into the document.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/mass/MassProperties.h"
#include "model/document/DocumentReplay.h"
#include "model/part/NotAvailable.h"
#include "model/replay/BuildReplay.h"
#include "model/replay/Replay.h"
#include "model/replay/ReplayQueue.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr double kReplayDeflection = 0.08;
constexpr double kCubicMillimetresPerCubicInch = 16387.064;

// The feature id of a step made from one feature ("F12"); pattern copies
// ("F12i3") and anything else read as none.
std::optional<int> plainFeatureId(const std::string& tag) {
    if (tag.size() < 2) return std::nullopt;
    const char* digits = tag.c_str() + 1;
    char* end = nullptr;
    long id = std::strtol(digits, &end, 10);
    if (end == digits || *end != '\0' || !std::isdigit(static_cast<unsigned char>(*digits))) return std::nullopt;
    return static_cast<int>(id);
}

MKVec3 unit(double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0) return {x, y, z};
    return {x / length, y / length, z / length};
}

// The unit names whose lengths read in inches.
bool isImperialUnitName(const std::string& unit) { return unit == "inches" || unit == "feetInches"; }

std::string plural(std::int64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

void Document::rebuild() {
    // A filled rebuild hook stands in for the whole pipeline, for tests that
    // only count rebuilds.
    if (services_->window.rebuild) {
        services_->window.rebuild(*this);
    } else {
        rebuild(rebuildState.rebuildsSynchronously.get());
    }
}

void Document::rebuild(bool synchronously) {
    if (assembly->has_value()) {
        rebuildAssembly();
        finishRebuild();
        return;
    }

    resolveExpressions();
    std::vector<ReplayStep> steps = buildReplay(*this);

    const std::vector<NamedShape>& cache = rebuildState.replayCache.get();
    std::size_t prefix = 0;
    MKShapeRef startShape;
    while (prefix < steps.size() && prefix < cache.size() && cache[prefix].key == steps[prefix].cacheKey) {
        startShape = cache[prefix].shape;
        ++prefix;
    }
    std::vector<ReplayStep> remaining(steps.begin() + static_cast<std::ptrdiff_t>(prefix), steps.end());
    std::vector<NamedShape> cachedPrefix(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(prefix));

    // Operations whose steps are not replayed again keep their toolpaths.
    std::map<int, ToolpathRef> keptToolpaths;
    for (std::size_t j = 0; j < prefix; ++j) {
        auto id = plainFeatureId(steps[j].tag);
        if (!id) continue;
        auto found = machining.toolpaths->find(*id);
        if (found != machining.toolpaths->end()) keptToolpaths[*id] = std::make_shared<const Toolpath>(found->second);
    }

    // Sketches on faces of the reused prefix keep the plane they found then.
    std::map<int, MKPlane> resolvedPlanes;
    for (std::size_t j = 0; j < prefix; ++j) {
        const auto* define = std::get_if<ReplayStep::DefineSketch>(&steps[j].kind);
        if (!define || !define->plane.isFace() || define->plane.faceName.empty()) continue;
        if (!cachedPrefix[j].shape) continue;
        if (auto found = cachedPrefix[j].shape->planeForFaceNamed(define->plane.faceName)) {
            resolvedPlanes[define->sketchId] = found->plane();
        }
    }

    std::string lastKey = steps.empty() ? std::string() : steps.back().cacheKey;

    if (remaining.empty() && rebuildState.appliedKey.get() == lastKey) {
        rebuildState.rebuildGeneration.set(rebuildState.rebuildGeneration.get() + 1);
        latestGeneration_->setStored(rebuildState.rebuildGeneration.get());
        rebuildState.isRebuilding.set(false);
        updateOverlay();
        finishRebuild();
        return;
    }

    const std::int64_t generation = rebuildState.rebuildGeneration.get() + 1;
    rebuildState.rebuildGeneration.set(generation);
    latestGeneration_->setStored(generation);
    rebuildState.isRebuilding.set(true);

    if (synchronously) {
        // Nothing else can have started in between, so no generation test.
        ReplayResult result = replaySteps(remaining, startShape, rebuildState.validateGeometry.get(), keptToolpaths,
                                          resolvedPlanes, replayDeflection());
        applyRebuildResult(std::move(result), std::move(cachedPrefix), std::move(lastKey));
        return;
    }

    ReplayRequest request;
    request.steps = std::move(remaining);
    request.startBody = std::move(startShape);
    request.validate = rebuildState.validateGeometry.get();
    request.carriedToolpaths = std::move(keptToolpaths);
    request.resolvedPlanes = std::move(resolvedPlanes);
    request.deflection = replayDeflection();
    std::weak_ptr<Document> weak = weak_from_this();
    auto carried =
        std::make_shared<std::pair<std::vector<NamedShape>, std::string>>(std::move(cachedPrefix), std::move(lastKey));
    enqueueReplay(latestGeneration_, generation, std::move(request),
                  [weak, carried](std::int64_t madeFor, ReplayResult result) {
                      auto document = weak.lock();
                      if (!document) return;
                      // A newer rebuild has started since: this result is outdated.
                      if (document->rebuildState.rebuildGeneration.get() != madeFor) return;
                      document->applyRebuildResult(std::move(result), carried->first, carried->second);
                  });
}

double Document::replayDeflection() const { return rebuildState.displayMeshOnDemand ? 0 : kReplayDeflection; }

const MKTessellationRef& Document::displayMesh() {
    if (fullMesh || !shape() || !rebuildState.displayMeshOnDemand) return fullMesh;
    // Meshed as the rebuild would have: coarser when the solid is invalid.
    const bool valid = !rebuildState.validateGeometry.get() || MKKernel::isValid(shape());
    fullMesh = displayMeshOf(shape(), valid, kReplayDeflection);
    if (fullMesh) renderer_->setMesh(fullMesh, false);
    return fullMesh;
}

void Document::finishRebuild() {
    runAfterRebuildActions();
    if (const auto& running = view.guide.get()) running->advance(*this);
    if (machining.plannedWithoutStock.get()) {
        // The setup's stock needs the solid this rebuild made; operations
        // keyed before it existed are planned again with it.
        if (camStock()) {
            machining.plannedWithoutStock.set(false);
            rebuild(rebuildState.rebuildsSynchronously.get());
        }
    }
}

void Document::clearReplayCache() {
    rebuildState.replayCache.set({});
    rebuildState.appliedKey.set(std::nullopt);
}

void Document::applyRebuildResult(ReplayResult result, std::vector<NamedShape> cachedPrefix, std::string lastKey) {
    rebuildState.isRebuilding.set(false);
    if (result.errorMessage) {
        rebuildState.appliedKey.set(std::nullopt);
    } else {
        rebuildState.appliedKey.set(std::move(lastKey));
    }

    for (const auto& [sketchId, plane] : result.resolvedPlanes) {
        auto sketch = sketchWithId(sketchId);
        if (!sketch) continue;
        SketchPlane facePlane = SketchPlane::datum(SketchPlane::Base::xy, 0);
        facePlane.faceOrigin = MKVec3{plane.originX, plane.originY, plane.originZ};
        facePlane.faceNormal = unit(plane.normalX, plane.normalY, plane.normalZ);
        facePlane.faceUAxis = unit(plane.uX, plane.uY, plane.uZ);
        sketch->plane.set(facePlane);
        sketch->referenceLost.set(false);
    }
    for (int sketchId : result.lostSketchIds) {
        if (auto sketch = sketchWithId(sketchId)) sketch->referenceLost.set(true);
    }

    messages.rejectedFillet.set(result.rejectedFillet);

    std::vector<NamedShape> cache = std::move(cachedPrefix);
    for (auto& [key, stepShape] : result.stepShapes) cache.push_back({key, stepShape});
    rebuildState.replayCache.set(std::move(cache));

    if (!result.stepSeconds.empty()) {
        auto seconds = rebuildState.lastStepSeconds.get();
        for (const auto& [id, time] : result.stepSeconds) seconds[id] = time;
        rebuildState.lastStepSeconds.set(std::move(seconds));
    }

    auto paths = machining.toolpaths.get();
    auto pathErrors = machining.toolpathErrors.get();
    for (const auto& [id, path] : result.toolpaths) {
        if (path) paths[id] = *path;
    }
    for (const auto& [id, message] : result.toolpathErrors) {
        pathErrors[id] = message;
        paths.erase(id);
    }
    std::set<int> featureIds;
    for (const Feature& feature : part_->features.get()) featureIds.insert(feature.id);
    for (auto it = paths.begin(); it != paths.end();) {
        if (featureIds.count(it->first)) {
            ++it;
            continue;
        }
        pathErrors.erase(it->first);
        it = paths.erase(it);
    }
    for (const auto& entry : result.toolpaths) pathErrors.erase(entry.first);
    machining.toolpaths.set(std::move(paths));
    machining.toolpathErrors.set(std::move(pathErrors));

    machining.simulationCache.set({});
    machining.simulationLevelCache.set({});
    machining.simulationRestCache.set({});
    if (!result.toolpaths.empty()) machining.camWarnings.set({});

    messages.errorMessage.set(result.errorMessage);
    messages.buildFailure.set(result.errorMessage);
    messages.failedFeatures.set(result.failedFeatures);
    messages.noteMessage.set(result.note);
    messages.featureWarnings.set(result.warnings);
    setShape(result.shape);

    refreshCheckpointHealth();
    if (files.checkLastGoodAfterBuild.get()) {
        files.checkLastGoodAfterBuild.set(false);
        refreshLastGoodOffer();
    }

    // A document nothing draws leaves its display mesh to displayMesh.
    const bool meshLater = result.shape && !result.tessellation && rebuildState.displayMeshOnDemand;
    if (result.shape && meshLater) {
        fullMesh = nullptr;
        renderer_->setMesh(nullptr, false);
    } else if (result.shape && result.tessellation) {
        fullMesh = result.tessellation;
        if (!part_->hiddenBodies->empty()) {
            refreshBodyDisplay();
        } else {
            renderer_->setMesh(result.tessellation, false);
            if (hasBodyColours()) applyBodyTints();
        }
    }
    if (result.shape && (result.tessellation || meshLater)) {
        if (printing.showsPrintCheck.get()) refreshPrintCheck();

        massProperties.set(massPropertiesOf(result.shape));

        const MKTessellation* mesh = result.tessellation.get();
        std::string status = mesh ? plural(static_cast<std::int64_t>(mesh->faces.size()), "face") + " · " +
                                        plural(static_cast<std::int64_t>(mesh->indices.size() / 4) / 3, "tri")
                                  : plural(result.shape->faceCount(), "face");
        if (const auto& mass = massProperties.get()) {
            if (auto material = PartMaterial::withId(part_->partMaterialId.get())) {
                status += " · " + material->name + " · " + formatMass(mass->volume / 1000 * material->density);
            } else if (isImperialUnitName(lengthUnit.get())) {
                status += " · " + cformat("%.3f in³", mass->volume / kCubicMillimetresPerCubicInch);
            } else {
                status += " · " + formatVolume(mass->volume);
            }
        }
        if (mesh && mesh->skippedFaces > 0)
            status += " · " + std::to_string(mesh->skippedFaces) + " face(s) not displayable";
        if (part_->rollbackIndex->has_value()) status += " · rolled back";
        if (!result.isValid) {
            status += " · ⚠︎ invalid";
            if (!messages.errorMessage->has_value()) messages.errorMessage.set(invalidSolidSentence());
        }
        messages.statusMessage.set(status);

        if (machining.showingSimulation.get()) updateSimulationStock();
        if (view.sectionAxis->has_value() && services_->window.refreshSectionView)
            services_->window.refreshSectionView(*this);
        pruneSelection();
        // During a drag the parameters in hand stay as they are.
        if (!selection.isDraggingParameter.get()) refreshEditableParameters();
    } else if (result.shape) {
        // The replay built a solid the kernel could not mesh: keep showing the last mesh.
        messages.statusMessage.set("Showing the previous result");
    } else {
        fullMesh = nullptr;
        renderer_->setMesh(nullptr, false);
        massProperties.set(std::nullopt);
        if (part_->sketches->empty()) {
            messages.statusMessage.set("Create a sketch to begin");
        } else if (const auto& held = controller_->sketch.get(); held && held->isAllConstruction()) {
            messages.statusMessage.set("Draw a closed profile — then extrude or revolve it");
        } else {
            messages.statusMessage.set("Sketch ready — extrude or revolve it");
        }
    }
    updateOverlay();
    finishRebuild();
}

std::string Document::invalidSolidSentence() const {
    const auto& features = part_->features.get();
    std::size_t active = features.size();
    if (const auto& marker = part_->rollbackIndex.get(); marker && *marker >= 0) {
        active = std::min(active, static_cast<std::size_t>(*marker));
    }
    for (std::size_t i = active; i-- > 0;) {
        const Feature& feature = features[i];
        if ((feature.kind == Feature::Kind::fillet || feature.kind == Feature::Kind::chamfer) && !feature.suppressed) {
            return "The kernel produced a structurally invalid solid after " + feature.displayName() +
                   " — an edge that ends on another face cannot always be rounded; try a smaller radius, or leave "
                   "that edge";
        }
    }
    return "The kernel produced a structurally invalid solid";
}

}  // namespace morvo
