// The verbs that grow the part's history: sketches, extrusions, revolutions,
// imported bodies, and installing a whole history at once.
#include <algorithm>
#include <utility>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

void Document::addFeature(Feature feature) {
    part_->features.edit([&](std::vector<Feature>& features) {
        const auto& marker = part_->rollbackIndex.get();
        if (!marker) {
            features.push_back(std::move(feature));
            return;
        }
        // A marker read from a file may lie outside the list; inserting there
        // would run past its end. Clamped, the feature goes last and every
        // feature stays active, which is how the replay reads such a marker.
        auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(*marker, 0, std::int64_t(features.size())));
        features.insert(features.begin() + static_cast<std::ptrdiff_t>(at), std::move(feature));
        part_->rollbackIndex.set(static_cast<std::int64_t>(at + 1));
    });
}

std::shared_ptr<Sketch> Document::addSketch(const SketchPlane& plane) {
    pushUndoStep();
    std::shared_ptr<Sketch> sketch;
    int featureId = 0;
    try {
        sketch = std::make_shared<Sketch>(part_->takeSketchId(), SketchPlane::datum(plane.base, plane.offset));
        featureId = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& error) {
        dropLastUndoStep();
        messages.errorMessage.set(error.what());
        return nullptr;
    }
    part_->sketches.edit([&](auto& sketches) { sketches.push_back(sketch); });
    Feature row;
    row.id = featureId;
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch->id);
    addFeature(std::move(row));
    beginSketchEditing(sketch, false);
    return sketch;
}

void Document::beginSketchEditing(const std::shared_ptr<Sketch>& sketch, bool pushUndo) {
    const Mode before = mode();
    const auto& shown = controller_->sketch.get();
    const bool another = !shown || shown->id != sketch->id;
    if (another) disarmHole();
    if (pushUndo) pushUndoStep();
    if (another) controller_->setPickedRegionSeeds({});
    // The unfinished chain is ended while the controller still shows the
    // sketch its points were made in.
    controller_->discardPendingPoints(controller_->tool.get());
    controller_->setSketch(sketch);
    controller_->setSelection({});
    controller_->setTool(SketchTool::line);
    if (before != Mode::sketching)
        view.cameraBeforeSketch.set(CameraBeforeSketch{static_cast<int>(sketch->id), renderer_->camera()});
    switchMode(Mode::sketching);
    renderer_->dimSolid = true;
    // Straight at the plane: the turn, then the tilt, each told to the viewport.
    const auto [azimuth, elevation] = sketch->plane.get().viewAngles();
    OrbitView camera = renderer_->camera();
    camera.azimuth = azimuth;
    renderer_->setCamera(camera);
    camera.elevation = elevation;
    renderer_->setCamera(camera);
    frameSketch();
    updateOverlay();
}

void Document::exitSketch() {
    controller_->tool.set(SketchTool::select);
    switchMode(Mode::modeling);
    renderer_->dimSolid = false;
    rebuild(rebuildState.rebuildsSynchronously.get());
    updateOverlay();
}

std::optional<Feature> Document::startFeatureStep(Feature::Kind kind) {
    pushUndoStep();
    Feature feature;
    try {
        feature.id = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& error) {
        // A counter at its limit (a damaged file): the step recorded nothing.
        dropLastUndoStep();
        messages.errorMessage.set(error.what());
        return std::nullopt;
    }
    feature.kind = kind;
    return feature;
}

std::optional<Feature> Document::startSketchFeature(Feature::Kind kind, const Sketch& sketch) {
    auto feature = startFeatureStep(kind);
    if (feature) feature->sketchId = static_cast<int>(sketch.id);
    return feature;
}

bool Document::addExtrude(double depth, MKBooleanOp op, bool symmetric, Feature::EndCondition endCondition,
                          bool followsDragDirection, std::optional<std::string> stopFaceName,
                          std::optional<double> thinThickness, std::optional<double> endOffset,
                          std::optional<double> startOffset, std::optional<std::string> startFaceName,
                          std::optional<std::string> directionEdgeName, std::optional<double> secondDepth,
                          bool secondThroughAll, std::optional<double> draftAngle) {
    auto sketch = pendingSketch();
    if (!sketch) {
        messages.errorMessage.set("No sketch to extrude");
        return false;
    }
    if (needsFace(endCondition) && !stopFaceName) {
        messages.errorMessage.set(needsFaceMessage(endCondition));
        return false;
    }
    if (!thinThickness) {
        // A thin extrude may follow an open line; a solid one needs closed loops.
        Sketch::Profile profile = sketch->profileLoops();
        if (const auto* problem = std::get_if<Sketch::ProfileError>(&profile)) {
            messages.errorMessage.set(sketch->profileErrorMessage(*problem));
            return false;
        }
        // Loops whose sides lie on one another close without enclosing
        // anything: refused here, before anything is recorded.
        const auto& loops = std::get<std::vector<std::vector<MKProfileSeg>>>(profile);
        if (std::none_of(loops.begin(), loops.end(),
                         [](const auto& loop) { return MKKernel::enclosedAreaOf(loop) > MKKernel::kNoArea; })) {
            messages.errorMessage.set(MKKernel::kNoAreaSentence);
            return false;
        }
    }
    auto made = startSketchFeature(Feature::Kind::extrude, *sketch);
    if (!made) return false;
    Feature& feature = *made;
    feature.value = depth;
    feature.op = op;
    feature.endCondition = endCondition;
    if (symmetric && (endCondition == Feature::EndCondition::blind || endCondition == Feature::EndCondition::symmetric))
        feature.endCondition = Feature::EndCondition::symmetric;
    feature.followsDragDirection = followsDragDirection;
    if (stopFaceName) feature.faceNames = {*stopFaceName};
    feature.thinThickness = thinThickness;
    feature.endOffset = endOffset;
    feature.startOffset = startOffset;
    feature.startFaceName = std::move(startFaceName);
    feature.directionEdgeName = std::move(directionEdgeName);
    feature.secondDepth = secondDepth;
    feature.secondThroughAll = secondThroughAll;
    feature.draftAngle = draftAngle;
    for (const Vec2& seed : controller_->pickedRegionSeeds.get()) feature.regionSeeds.emplace_back(seed.x, seed.y);
    controller_->pickedRegionSeeds.set({});
    addFeature(std::move(feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
    return true;
}

bool Document::addRevolve(MKBooleanOp op, bool axisIsVertical, double angle) {
    auto sketch = pendingSketch();
    if (!sketch) {
        messages.errorMessage.set("No sketch to revolve");
        return false;
    }
    auto made = startSketchFeature(Feature::Kind::revolve, *sketch);
    if (!made) return false;
    Feature& feature = *made;
    feature.value = angle;
    feature.op = op;
    feature.axisIsVertical = axisIsVertical;
    addFeature(std::move(feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
    return true;
}

void Document::addImportedFeature(std::string brep) {
    Feature feature;
    feature.id = static_cast<int>(part_->takeFeatureId());
    feature.kind = Feature::Kind::imported;
    feature.brep = std::move(brep);
    feature.op = shape() ? MKBooleanOp::join : MKBooleanOp::none;
    addFeature(std::move(feature));
}

void Document::replacePartContent(std::vector<std::shared_ptr<Sketch>> sketches, std::vector<Feature> features,
                                  std::int64_t nextSketchId, std::int64_t nextFeatureId,
                                  std::optional<std::int64_t> rollbackIndex) {
    switchMode(Mode::modeling);
    rebuildState.previewSuppressed.set({});
    disarmHole();
    tools.armedText.set(std::nullopt);
    tools.armedLattice.set(std::nullopt);
    renderer_->dimSolid = false;
    std::shared_ptr<Sketch> first = sketches.empty() ? nullptr : sketches.front();
    part_->sketches.set(std::move(sketches));
    part_->features.edit([&](std::vector<Feature>& list) { list = std::move(features); });
    part_->nextSketchId.set(nextSketchId);
    part_->nextFeatureId.set(nextFeatureId);
    part_->rollbackIndex.set(rollbackIndex);
    // With no sketch the editor still needs one to show: a placeholder that
    // is not part of the model.
    controller_->sketch.set(first ? first : std::make_shared<Sketch>(0, SketchPlane::datum(SketchPlane::Base::xy, 0)));
}

void Document::markClean() {
    files.hasUnsavedChanges.set(false);
    files.savedDigest.set(makeDocumentFile().digest());
    if (files.fileURL->has_value()) {
        files.lastSavedAt.set(Clock::now());
    } else {
        files.lastSavedAt.set(std::nullopt);
    }
}

}  // namespace morvo
