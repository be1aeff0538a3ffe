// Faces and edges are selected by persistent name, never by kernel id: ids
// belong to one shape object, names to the feature history, so a selection
// outlives rebuilds. Every pick and every new shape prunes it.
#include "model/document/Document.h"

#include <algorithm>

#include "kernel/MKShape.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

void Document::pickByName(std::optional<std::string> name, bool extending,
                          ObservedProperty<std::vector<std::string>>& picked,
                          ObservedProperty<std::vector<std::string>>& other) {
    if (name) {
        selection.treeParameterFeatureId.set(std::nullopt);
        other.set({});
        if (extending) {
            // A second pick of a selected item deselects it.
            std::vector<std::string> names = picked.get();
            auto found = std::find(names.begin(), names.end(), *name);
            if (found != names.end()) {
                names.erase(found);
            } else {
                names.push_back(*name);
            }
            picked.set(std::move(names));
        } else {
            picked.set({*name});
        }
        pruneSelection();
    }
    refreshEditableParameters();
}

void Document::selectFace(std::int64_t faceId, bool extending) {
    std::optional<std::string> name = shape() ? shape()->nameForFaceId(faceId) : std::nullopt;
    pickByName(std::move(name), extending, selection.selectedFaceNames, selection.selectedEdgeNames);
}

void Document::selectEdge(std::int64_t edgeId, bool extending) {
    std::optional<std::string> name = shape() ? shape()->nameForEdgeId(edgeId) : std::nullopt;
    pickByName(std::move(name), extending, selection.selectedEdgeNames, selection.selectedFaceNames);
}

void Document::pruneSelection() {
    const MKShapeRef& current = shape();
    if (!current) {
        // A rebuild that briefly has no solid keeps the names.
        renderer_->selectedFaceIds.clear();
        renderer_->selectedEdgeIds.clear();
        return;
    }
    std::vector<std::string> faces;
    for (const auto& name : selection.selectedFaceNames.get()) {
        if (current->faceIdForName(name) != 0) faces.push_back(name);
    }
    if (!part_->hiddenBodies->empty()) {
        const std::set<int> hidden = hiddenLumps();
        std::erase_if(faces, [&](const std::string& name) {
            auto lump = lumpOfFace(name);
            return lump && hidden.count(*lump) > 0;
        });
    }
    std::vector<std::string> edges;
    for (const auto& name : selection.selectedEdgeNames.get()) {
        if (current->edgeIdForName(name) != 0) edges.push_back(name);
    }
    selection.selectedFaceNames.set(std::move(faces));
    selection.selectedEdgeNames.set(std::move(edges));

    renderer_->selectedFaceIds.clear();
    for (const auto& name : selection.selectedFaceNames.get())
        renderer_->selectedFaceIds.insert(current->faceIdForName(name));
    renderer_->selectedEdgeIds.clear();
    for (const auto& name : selection.selectedEdgeNames.get())
        renderer_->selectedEdgeIds.insert(current->edgeIdForName(name));
}

void Document::clearSelection() {
    selection.treeParameterFeatureId.set(std::nullopt);
    selection.selectedFaceNames.edit([](auto& names) { names.clear(); });
    selection.selectedEdgeNames.edit([](auto& names) { names.clear(); });
    pruneSelection();
    clearEditableParameters();
}

void Document::clearEditableParameters() {
    selection.activeParameter.set(std::nullopt);
    selection.companionParameters.set({});
    renderer_->grip.reset();
    renderer_->movedFaceIds.clear();
    renderer_->gripDragOrigin.reset();
    selection.isDraggingParameter.set(false);
}

void Document::disarmHole() {
    if (!tools.armedHole->has_value()) return;
    tools.armedHole.set(std::nullopt);
    tools.holeGhost.set({});
    tools.holeGhostTarget.set(std::nullopt);
    tools.holeGhostDimensions.set({});
    tools.holeGhostAngle.set(std::nullopt);
}

}  // namespace morvo
