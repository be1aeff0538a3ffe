// The features the selection stands for, read back out of the persistent
// names of the picked faces and edges, and the two verbs that act on them:
// deleting what is selected, and switching a feature between join and cut.
#include <algorithm>
#include <set>
#include <string_view>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"

namespace morvo {
namespace {

// The pieces of a face or edge name: an edge names its two faces joined by "^".
std::vector<std::string_view> nameParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('^', start);
        if (end == std::string_view::npos) end = name.size();
        if (end > start) parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::vector<int> featureIdsOfName(std::string_view name) {
    std::vector<int> ids;
    for (std::string_view part : nameParts(name)) {
        if (auto id = featureIdOfFaceName(part)) ids.push_back(*id);
    }
    return ids;
}

std::vector<Feature> Document::selectedFeatures() const {
    std::vector<int> ids;
    auto note = [&](const std::string& name) {
        for (int id : featureIdsOfName(name))
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const std::string& name : selection.selectedFaceNames.get()) note(name);
    for (const std::string& name : selection.selectedEdgeNames.get()) note(name);

    std::vector<Feature> found;
    const auto& features = part_->features.get();
    for (int id : ids) {
        auto feature = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == id; });
        if (feature == features.end() || feature->kind == Feature::Kind::sketch) continue;
        found.push_back(*feature);
    }
    std::stable_sort(found.begin(), found.end(), [](const Feature& a, const Feature& b) { return a.id > b.id; });
    return found;
}

void fillDirectEditing(DocumentServices& services) {
    auto& part = services.part;
    if (!part.editableParametersOfSelection)
        part.editableParametersOfSelection = [](Document& document) { return document.editableParameters(); };
    if (!part.faceParameter) {
        part.faceParameter = [](Document& document, std::int64_t faceId) -> std::optional<EditableParameter> {
            if (!document.shape()) return std::nullopt;
            auto name = document.shape()->nameForFaceId(faceId);
            if (!name || name->empty()) return std::nullopt;
            return document.faceParameter(faceId, *name);
        };
    }
    if (!part.facesSharingParameter) {
        part.facesSharingParameter = [](Document& document, const EditableParameter& parameter) {
            return document.facesSharingParameter(parameter);
        };
    }
    if (!part.featuresOfSelection) {
        part.featuresOfSelection = [](Document& document) {
            std::vector<int> ids;
            for (const Feature& feature : document.selectedFeatures()) ids.push_back(feature.id);
            return ids;
        };
    }
}

void Document::deleteSelectedFeatures() {
    const auto& features = part_->features.get();
    if (mode() == Mode::manufacture) {
        if (const auto operation = selection.selectedOperation.get()) {
            bool exists = std::any_of(features.begin(), features.end(),
                                      [&](const Feature& f) { return f.id == *operation; });
            if (exists) {
                deleteFeature(*operation);
                selection.selectedOperation.set(std::nullopt);
                return;
            }
        }
    }
    const std::vector<Feature> doomed = selectedFeatures();
    if (doomed.empty()) return;
    // The names would point at faces that are about to go.
    clearSelection();
    for (const Feature& feature : doomed) deleteFeature(feature.id);
}

void Document::setFeatureOperation(MKBooleanOp op, int featureId) {
    const auto& features = part_->features.get();
    if (std::none_of(features.begin(), features.end(), [&](const Feature& f) { return f.id == featureId; })) return;
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& all) {
        auto feature = std::find_if(all.begin(), all.end(), [&](const Feature& f) { return f.id == featureId; });
        feature->op = op;
        feature->followsDragDirection = false;
        // An extrude's depth carries its side: joins grow out, cuts go in.
        if (feature->kind == Feature::Kind::extrude) {
            if (op == MKBooleanOp::join && feature->value < 0) feature->value = -feature->value;
            if (op == MKBooleanOp::cut && feature->value > 0) feature->value = -feature->value;
        }
    });
    rebuild();
}

}  // namespace morvo
