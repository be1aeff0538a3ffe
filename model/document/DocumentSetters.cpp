// Changing one parameter of one existing feature from outside its sheet:
// the main value, a hole's printing options, size and style, a loft's
// ruling, and showing a shell's thickness on the model.
#include <utility>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

std::optional<std::size_t> indexOf(const std::vector<Feature>& features, int featureId,
                                   std::optional<Feature::Kind> kind = std::nullopt) {
    for (std::size_t i = 0; i < features.size(); ++i)
        if (features[i].id == featureId && (!kind || features[i].kind == *kind)) return i;
    return std::nullopt;
}

}  // namespace

void Document::setFeatureValue(int featureId, bool pushUndo, double value) {
    auto index = indexOf(part_->features.get(), featureId);
    if (!index) return;
    if (pushUndo) pushUndoStep();
    // A number typed over an expression replaces it, so a later change of a
    // variable no longer moves this feature.
    part_->features.edit([&](std::vector<Feature>& features) {
        features[*index].value = value;
        features[*index].valueExpression.reset();
    });
    rebuild();
}

void Document::setHoleTeardrop(int featureId, bool teardrop) {
    auto index = indexOf(part_->features.get(), featureId, Feature::Kind::hole);
    if (!index || part_->features.get()[*index].holeTeardrop == teardrop) return;
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) { features[*index].holeTeardrop = teardrop; });
    rebuild();
}

void Document::setHoleBridgeLayer(int featureId, bool on, double layerHeight) {
    auto index = indexOf(part_->features.get(), featureId, Feature::Kind::hole);
    if (!index) return;
    const double layer = on ? layerHeight : 0;
    if (part_->features.get()[*index].holeBridgeLayer == layer) return;
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) { features[*index].holeBridgeLayer = layer; });
    rebuild();
}

void Document::setHoleSize(int featureId, const std::string& size) {
    auto index = indexOf(part_->features.get(), featureId, Feature::Kind::hole);
    if (!index || !fastenerSize(size)) return;
    if (part_->features.get()[*index].holeSize == size) return;
    pushUndoStep();
    // The saved document has to carry a size that only the user's library knows.
    adoptFastenerSize(size);
    part_->features.edit([&](std::vector<Feature>& features) { features[*index].holeSize = size; });
    rebuild();
}

void Document::setHoleStyle(int featureId, HoleStyle style) {
    auto index = indexOf(part_->features.get(), featureId, Feature::Kind::hole);
    if (!index || part_->features.get()[*index].holeStyle == style) return;
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) { features[*index].holeStyle = style; });
    rebuild();
}

void Document::setLoftRuled(bool ruled, int featureId) {
    auto index = indexOf(part_->features.get(), featureId, Feature::Kind::loft);
    if (!index) {
        messages.errorMessage.set("That is not a loft");
        return;
    }
    const Feature& loft = part_->features.get()[*index];
    if (loft.loftIsRuled == ruled) return;
    if (!ruled && loft.loftSectionIds.empty()) {
        messages.errorMessage.set(
            "A smooth loft needs a section in between to curve through — two profiles can only be joined straight");
        return;
    }
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) { features[*index].loftIsRuled = ruled; });
    rebuild();
}

void Document::showShellParameters(int featureId) {
    auto index = indexOf(part_->features.get(), featureId);
    if (!index || part_->features.get()[*index].kind != Feature::Kind::shell) return;
    selection.selectedFaceNames.set({});
    selection.selectedEdgeNames.set({});
    pruneSelection();
    selection.treeParameterFeatureId.set(featureId);
    refreshEditableParameters();
    if (services_->window.focusViewport) services_->window.focusViewport(*this);
}

}  // namespace morvo
