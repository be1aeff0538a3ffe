// Move Body: a body picked on the model is dragged on the grid step (Alt
// lifts it instead) or moved by typed X Y Z, and the move is an ordinary
// history feature. One drag is one undo step.
#include <algorithm>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/core/KeyNames.h"

namespace morvo {
namespace {

double noNegativeZero(double value) { return value == 0 ? 0.0 : value; }

// Halves round away from zero.
double snapped(double distance, double step) { return noNegativeZero(step * std::round(distance / step)); }

MKVec3 plus(const MKVec3& a, const MKVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

const Feature* featureWithId(const std::vector<Feature>& features, int id) {
    auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == id; });
    return found == features.end() ? nullptr : &*found;
}

double gridStepOf(const SketchController& controller) {
    double spacing = controller.gridSpacing.get();
    return spacing > 1e-9 ? spacing : 1;
}

}  // namespace

void Document::armMoveBody() {
    const MKShapeRef current = shape();
    if (!current) {
        messages.errorMessage.set("There is no body here yet to move");
        return;
    }
    disarmHole();
    tools.armedText.set(std::nullopt);
    tools.armedLattice.set(std::nullopt);
    clearSelection();
    std::int64_t solids = MKKernel::solidCountOf(current);
    // A part of one solid is picked at once: the whole part moves.
    tools.armedBodyMove.set(ArmedBodyMove{std::nullopt, {}, solids < 2, solids, std::nullopt});
    renderer_->bodyFaceIds.clear();
    updateOverlay();
    if (services_->window.focusViewport) services_->window.focusViewport(*this);
}

void Document::editMoveBody(int featureId) {
    const MKShapeRef current = shape();
    const Feature* feature = featureWithId(part_->features.get(), featureId);
    if (!current || !feature || feature->kind != Feature::Kind::moveBody) return;
    std::optional<std::string> faceName;
    if (!feature->faceNames.empty()) faceName = feature->faceNames.front();
    disarmHole();
    tools.armedText.set(std::nullopt);
    tools.armedLattice.set(std::nullopt);
    clearSelection();
    std::vector<std::int64_t> faces;
    if (faceName) {
        if (std::int64_t id = current->faceIdForName(*faceName); id != 0)
            faces = current->faceIdsOfLumpHoldingFaceId(id);
    } else {
        for (std::int64_t id = 1; id <= current->faceCount(); ++id) faces.push_back(id);
    }
    tools.armedBodyMove.set(ArmedBodyMove{faceName, faces, true, MKKernel::solidCountOf(current), featureId});
    renderer_->bodyFaceIds = faces;
    updateOverlay();
    if (services_->window.focusViewport) services_->window.focusViewport(*this);
}

void Document::highlightBodyUnderCursor(std::optional<std::int64_t> faceId) {
    const auto& armed = tools.armedBodyMove.get();
    const MKShapeRef current = shape();
    if (!armed || armed->picked || !current) return;
    std::vector<std::int64_t> faces;
    if (faceId) faces = current->faceIdsOfLumpHoldingFaceId(*faceId);
    if (faces == armed->faceIds) return;
    ArmedBodyMove hovered = *armed;
    hovered.faceIds = faces;
    tools.armedBodyMove.set(std::move(hovered));
    renderer_->bodyFaceIds = std::move(faces);
}

bool Document::pickBodyToMove(std::int64_t faceId) {
    const auto& armed = tools.armedBodyMove.get();
    const MKShapeRef current = shape();
    if (!armed || !current) return false;
    std::vector<std::int64_t> faces = current->faceIdsOfLumpHoldingFaceId(faceId);
    auto name = current->nameForFaceId(faceId);
    if (faces.empty() || !name) return false;
    tools.armedBodyMove.set(ArmedBodyMove{name, faces, true, armed->lumpCount, armed->editing});
    renderer_->bodyFaceIds = std::move(faces);
    return true;
}

void Document::beginBodyDrag(MKVec3 point) {
    const auto& armed = tools.armedBodyMove.get();
    if (!armed || !armed->picked) return;
    MKVec3 base;
    if (armed->editing) base = moveBodyTranslation(*armed->editing).value_or(MKVec3{});
    tools.bodyDrag.set(BodyDrag{armed->editing, point, {}, base, gridStepOf(*controller_), false});
}

void Document::dragBody(bool lifting, MKVec3 point) {
    if (!tools.bodyDrag->has_value() || !tools.armedBodyMove->has_value()) return;
    BodyDrag drag = *tools.bodyDrag.get();
    MKVec3 delta;
    if (lifting) {
        delta.z = snapped(point.z - drag.origin.z, drag.step);
    } else {
        delta.x = snapped(point.x - drag.origin.x, drag.step);
        delta.y = snapped(point.y - drag.origin.y, drag.step);
    }
    if (delta == drag.delta) return;
    if (!drag.moved) {
        renderer_->bodyFaceIds.clear();
        pushUndoStep();
        rebuildState.validateGeometry.set(false);
    }
    MKVec3 translation = plus(drag.base, delta);
    drag.delta = delta;
    drag.moved = true;
    if (!drag.featureId) {
        Feature feature;
        feature.id = static_cast<int>(part_->takeFeatureId());
        feature.kind = Feature::Kind::moveBody;
        if (const auto& name = tools.armedBodyMove.get()->faceName) feature.faceNames = {*name};
        feature.moveX = translation.x;
        feature.moveY = translation.y;
        feature.moveZ = translation.z;
        drag.featureId = feature.id;
        addFeature(std::move(feature));
        tools.bodyDrag.set(drag);
    } else {
        tools.bodyDrag.set(drag);
        part_->features.edit([&](std::vector<Feature>& features) {
            for (Feature& feature : features) {
                if (feature.id != *drag.featureId) continue;
                feature.moveX = translation.x;
                feature.moveY = translation.y;
                feature.moveZ = translation.z;
            }
        });
    }
    rebuild();
}

void Document::endBodyDrag() {
    if (!tools.bodyDrag->has_value()) return;
    bool moved = tools.bodyDrag.get()->moved;
    tools.bodyDrag.set(std::nullopt);
    if (!moved) return;
    tools.armedBodyMove.set(std::nullopt);
    renderer_->bodyFaceIds.clear();
    rebuildState.validateGeometry.set(true);
    rebuild();
}

void Document::disarmMoveBody() {
    endBodyDrag();
    tools.armedBodyMove.set(std::nullopt);
    renderer_->bodyFaceIds.clear();
}

std::optional<MKVec3> Document::moveBodyTranslation(int featureId) const {
    const Feature* feature = featureWithId(part_->features.get(), featureId);
    if (!feature) return std::nullopt;
    return MKVec3{feature->moveX, feature->moveY, feature->moveZ};
}

std::optional<std::vector<SketchLiveInput::Field>> Document::moveBodyFields() const {
    const auto& armed = tools.armedBodyMove.get();
    if (!armed || !armed->picked) return std::nullopt;
    std::optional<int> shown = armed->editing;
    if (!shown && tools.bodyDrag.get()) shown = tools.bodyDrag.get()->featureId;
    MKVec3 translation = shown ? moveBodyTranslation(*shown).value_or(MKVec3{}) : MKVec3{};

    LengthTextUnit unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    auto text = [&](double millimetres) -> std::string {
        switch (unit) {
        case LengthTextUnit::millimetres:
            return trimmedNumberText(millimetres);
        case LengthTextUnit::centimetres:
            return formatTrimmedDecimal(2, millimetres / 10);
        case LengthTextUnit::metres:
            return formatTrimmedDecimal(3, millimetres / 1000);
        case LengthTextUnit::inches:
            return formatInchFraction(millimetres / 25.4);
        case LengthTextUnit::feetInches:
            return formatFeetInchesText(millimetres);
        }
        return trimmedNumberText(millimetres);
    };
    static constexpr const char* symbols[] = {"mm", "cm", "m", "in", ""};
    std::string symbol = symbols[static_cast<int>(unit)];
    return std::vector<SketchLiveInput::Field>{
        {"X", symbol, translation.x, text(translation.x)},
        {"Y", symbol, translation.y, text(translation.y)},
        {"Z", symbol, translation.z, text(translation.z)},
    };
}

void Document::applyMoveBodyFields(const std::vector<std::string>& texts) {
    const auto armed = tools.armedBodyMove.get();
    if (!armed || !armed->picked) return;
    std::array<double, 3> values{};
    if (auto fields = moveBodyFields()) {
        for (std::size_t i = 0; i < 3; ++i) values[i] = (*fields)[i].value;
    }
    LengthTextUnit unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    for (std::size_t i = 0; i < 3 && i < texts.size(); ++i) {
        if (auto typed = parseLengthText(texts[i], unit)) values[i] = *typed;
    }
    std::optional<int> target = armed->editing;
    if (!target && tools.bodyDrag.get()) target = tools.bodyDrag.get()->featureId;
    tools.bodyDrag.set(std::nullopt);

    if (!target) {
        if (std::any_of(values.begin(), values.end(), [](double v) { return std::fabs(v) > 1e-9; })) {
            pushUndoStep();
            Feature feature;
            feature.id = static_cast<int>(part_->takeFeatureId());
            feature.kind = Feature::Kind::moveBody;
            if (armed->faceName) feature.faceNames = {*armed->faceName};
            feature.moveX = values[0];
            feature.moveY = values[1];
            feature.moveZ = values[2];
            addFeature(std::move(feature));
            rebuild();
        }
    } else {
        // One undo step and a rebuild, even when nothing changes.
        updateFeature(*target, [&](Feature& feature) {
            feature.moveX = values[0];
            feature.moveY = values[1];
            feature.moveZ = values[2];
        });
    }
    rebuildState.validateGeometry.set(true);
    tools.armedBodyMove.set(std::nullopt);
    renderer_->bodyFaceIds.clear();
}

std::optional<std::string> Document::moveBodyStatus() const {
    const auto& armed = tools.armedBodyMove.get();
    if (!armed) return std::nullopt;
    if (const auto& drag = tools.bodyDrag.get()) {
        return cformat("Move Body \u00B7 \u0394 %g, %g, %g mm \u00B7 grid %g", drag->delta.x, drag->delta.y,
                       drag->delta.z, drag->step);
    }
    if (!armed->picked) {
        return "Move Body \u2014 click the body to move (" + std::to_string(armed->lumpCount) +
               " bodies) \u00B7 Esc puts it down";
    }
    double step = gridStepOf(*controller_);
    if (armed->editing) {
        return ui::platformKeyText(
            cformat("Move Body \u2014 drag the body to adjust its move (step %g), or type X Y Z \u00B7 \u2325 lifts "
                    "\u00B7 Esc keeps it",
                    step));
    }
    return ui::platformKeyText(cformat(
        "Move Body \u2014 drag it on the grid (step %g), or type X Y Z \u00B7 \u2325 lifts it \u00B7 Esc puts it down",
        step));
}

}  // namespace morvo
