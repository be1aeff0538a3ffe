// Grip drags and applied values: the whole drag is one undo step, each step
// that changes the value rebuilds once with validation and slow previews
// held back, and a blind extrude dragged level with an earlier face latches
// to it on release.
#include <algorithm>
#include <cmath>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

constexpr double kNoChange = 1e-9;

MKVec3 unitOf(const MKVec3& v) {
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (l <= 0) return v;
    return {v.x / l, v.y / l, v.z / l};
}

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::array<float, 3> single(const MKVec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// A value that started on one side of zero stays there, by at least 0.01.
double holdingSign(const EditableParameter& parameter, double start, double candidate) {
    if (!parameter.holdsSign || start == 0) return candidate;
    return start > 0 ? std::max(candidate, 0.01) : std::min(candidate, -0.01);
}

double raisedToMinimum(const EditableParameter& parameter, double value) {
    if (parameter.minimum && value <= *parameter.minimum) return *parameter.minimum;
    return value;
}

}  // namespace

void Document::beginParameterDrag() {
    const auto active = selection.activeParameter.get();
    if (!active) return;
    renderer_->gripDragOrigin = single(active->anchor);
    pushUndoStep();
    rebuildState.validateGeometry.set(false);
    selection.isDraggingParameter.set(true);
    selection.dragStartValue.set(active->value);
    selection.dragStartAnchor.set(active->anchor);
    std::vector<double> starts;
    std::set<int> dragged{active->featureId};
    for (const EditableParameter& companion : selection.companionParameters.get()) {
        starts.push_back(companion.value);
        dragged.insert(companion.featureId);
    }
    selection.companionStartValues.set(std::move(starts));
    for (const Feature& feature : part_->features.get()) {
        if (dragged.count(feature.id)) {
            suppressPreviewsForDrag(feature.id);
            break;
        }
    }
}

void Document::dragParameter(double distance) {
    if (!selection.isDraggingParameter.get() || !selection.activeParameter->has_value()) return;
    EditableParameter active = *selection.activeParameter.get();

    if (active.unlatchesOnDrag) {
        std::vector<Feature> features = part_->features.get();
        auto feature =
            std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == active.featureId; });
        if (feature != features.end() && feature->endCondition == Feature::EndCondition::upToFace) {
            // The drag works on a blind depth from here on.
            feature->endCondition = Feature::EndCondition::blind;
            feature->faceNames.clear();
            feature->value = active.value * active.sense;
            part_->features.set(std::move(features));
            std::optional<EditableParameter> remade;
            const auto& faces = selection.selectedFaceNames.get();
            if (!faces.empty() && shape() && services_->part.faceParameter) {
                std::int64_t faceId = shape()->faceIdForName(faces.front());
                if (faceId >= 1) remade = services_->part.faceParameter(*this, faceId);
            }
            if (!remade) return;
            active = *remade;
            selection.activeParameter.set(active);
            selection.dragStartValue.set(active.value);
            selection.dragStartAnchor.set(active.anchor);
            renderer_->gripDragOrigin = single(active.anchor);
        }
    }

    double candidate =
        holdingSign(active, selection.dragStartValue.get(), distance * active.sense + selection.dragStartValue.get());
    const auto& companions = selection.companionParameters.get();
    std::optional<std::pair<double, std::int64_t>> snapped;
    if (companions.empty()) snapped = levelSnap(active, distance);
    if (snapped) candidate = snapped->first;
    setDragLevelFaceId(snapped ? std::optional<std::int64_t>(snapped->second) : std::nullopt);
    candidate = raisedToMinimum(active, candidate);
    if (std::fabs(candidate - active.value) <= kNoChange) return;

    EditableParameter moved = active;
    moved.value = candidate;
    selection.activeParameter.set(applyToTarget(moved, false));

    std::vector<EditableParameter> following = companions;
    const auto& starts = selection.companionStartValues.get();
    for (std::size_t i = 0; i < following.size() && i < starts.size(); ++i) {
        EditableParameter& companion = following[i];
        if (companion.unlatchesOnDrag) continue;
        double value = holdingSign(companion, starts[i], distance * companion.sense + starts[i]);
        value = raisedToMinimum(companion, value);
        if (std::fabs(value - companion.value) > kNoChange) {
            companion.value = value;
            companion = applyToTarget(companion, false);
        }
    }
    selection.companionParameters.set(std::move(following));

    if (auto point = gripPoint()) {
        renderer_->grip = DocumentRenderer::Grip{single(*point), single(unitOf(selection.activeParameter.get()->axis))};
    }
    rebuild();
}

std::optional<std::pair<double, std::int64_t>> Document::levelSnap(const EditableParameter& parameter,
                                                                   double distance) const {
    const MKShapeRef current = shape();
    if (parameter.kind != EditableParameter::Kind::linear || std::fabs(parameter.sense) <= kNoChange || !current) {
        return std::nullopt;
    }
    MKVec3 axis = unitOf(parameter.axis);
    double reach = std::max(selection.dragCaptureWorld.get(), 0.5);
    const std::string ownPrefix = "F" + std::to_string(parameter.featureId) + "|";
    const auto& selected = selection.selectedFaceNames.get();
    const MKVec3& start = selection.dragStartAnchor.get();

    std::optional<std::pair<double, std::int64_t>> best;  // (offset, face id)
    double bestMiss = 0;
    std::int64_t count = std::max<std::int64_t>(current->faceCount(), 1);
    for (std::int64_t id = 1; id <= count; ++id) {
        auto name = current->nameForFaceId(id);
        if (!name || name->starts_with(ownPrefix)) continue;
        if (std::find(selected.begin(), selected.end(), *name) != selected.end()) continue;
        auto plane = current->planeForFaceNamed(*name);
        if (!plane) continue;
        const MKPlane& p = plane->plane();
        MKVec3 normal = unitOf({p.normalX, p.normalY, p.normalZ});
        if (std::fabs(dot(normal, axis)) <= 0.999) continue;
        double offset = dot(axis, {p.originX - start.x, p.originY - start.y, p.originZ - start.z});
        if (std::fabs(offset) <= 0.25) continue;
        double miss = std::fabs(offset - distance);
        if (miss >= reach) continue;
        if (!best || miss < bestMiss) {
            best = {offset, id};
            bestMiss = miss;
        }
    }
    if (!best) return std::nullopt;
    double value = parameter.sense * best->first + selection.dragStartValue.get();
    if (parameter.minimum && *parameter.minimum > value) return std::nullopt;
    if (std::fabs(value) < kNoChange) return std::nullopt;
    if (parameter.holdsSign && selection.dragStartValue.get() * value < 0) return std::nullopt;
    return std::make_pair(value, best->second);
}

std::optional<LevelLatch> Document::pendingLevelLatch() const {
    const auto& active = selection.activeParameter.get();
    auto level = dragLevelFaceId();
    if (!level || !selection.companionParameters->empty() || !active) return std::nullopt;
    if (!std::holds_alternative<EditableParameter::Target::OwnValue>(active->target.value)) return std::nullopt;
    const auto& features = part_->features.get();
    auto feature =
        std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == active->featureId; });
    if (feature == features.end() || feature->kind != Feature::Kind::extrude ||
        feature->endCondition != Feature::EndCondition::blind) {
        return std::nullopt;
    }
    std::size_t index = static_cast<std::size_t>(feature - features.begin());
    const MKShapeRef current = shape();
    auto name = current ? current->nameForFaceId(*level) : std::nullopt;
    if (!name) return std::nullopt;
    auto owner = featureIdOfFaceName(*name);
    if (!owner) return std::nullopt;
    for (std::size_t i = 0; i < index; ++i) {
        if (features[i].id == *owner) return LevelLatch{index, *name};
    }
    return std::nullopt;
}

void Document::endParameterDrag() {
    renderer_->gripDragOrigin.reset();
    bool running = selection.isDraggingParameter.get();
    if (running) {
        if (auto latch = pendingLevelLatch()) {
            part_->features.edit([&](std::vector<Feature>& features) {
                Feature& feature = features[latch->featureIndex];
                feature.endCondition = Feature::EndCondition::upToFace;
                feature.faceNames = {latch->faceName};
            });
        }
    }
    setDragLevelFaceId(std::nullopt);
    if (!running) return;
    selection.isDraggingParameter.set(false);
    rebuildState.validateGeometry.set(true);
    clearPreviewSuppression();
    rebuild();
    refreshEditableParameters();
}

bool Document::valueExpressionDiffers(const ValueExpression& expression, const Feature* feature) {
    if (expression.action == ValueExpression::Action::leave || !feature) return false;
    if (feature->valueExpression) {
        if (expression.action == ValueExpression::Action::clear) return true;
        return *feature->valueExpression != expression.text;
    }
    return expression.action == ValueExpression::Action::store;
}

void Document::applyParameterValue(double value, const ValueExpression& expression) {
    if (!selection.activeParameter->has_value()) return;
    const EditableParameter active = *selection.activeParameter.get();
    value = raisedToMinimum(active, value);

    const Feature* feature = nullptr;
    if (std::holds_alternative<EditableParameter::Target::OwnValue>(active.target.value)) {
        for (const Feature& f : part_->features.get())
            if (f.id == active.featureId) feature = &f;
    }
    bool storesExpression = feature && expression.action != ValueExpression::Action::leave;
    auto storeExpression = [&](int featureId) {
        part_->features.edit([&](std::vector<Feature>& features) {
            for (Feature& f : features) {
                if (f.id != featureId) continue;
                if (expression.action == ValueExpression::Action::store) {
                    f.valueExpression = expression.text;
                } else {
                    f.valueExpression.reset();
                }
            }
        });
    };

    const auto& companions = selection.companionParameters.get();
    if (std::fabs(value - active.value) > kNoChange) {
        pushUndoStep();
        EditableParameter moved = active;
        moved.value = value;
        bool hasCompanions = !companions.empty();
        selection.activeParameter.set(applyToTarget(moved, !storesExpression && !hasCompanions));
        if (storesExpression) {
            storeExpression(active.featureId);
            if (!hasCompanions) rebuild();
        }
        double change = value - active.value;
        std::vector<EditableParameter> following = companions;
        for (EditableParameter& companion : following) {
            if (companion.unlatchesOnDrag) continue;
            companion.value = raisedToMinimum(companion, companion.value + change);
            companion = applyToTarget(companion, false);
        }
        selection.companionParameters.set(std::move(following));
        if (hasCompanions) rebuild();
    } else if (valueExpressionDiffers(expression, feature)) {
        pushUndoStep();
        storeExpression(active.featureId);
        rebuild();
    } else {
        return;
    }
    refreshEditableParameters();
}

}  // namespace morvo
