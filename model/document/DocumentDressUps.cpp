// The verbs that dress the built solid at picked edges and faces — fillet,
// chamfer, shell, dome and draft — and the in-place edit of any feature.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

// Radii this close are the same fillet.
constexpr double kSameRadius = 1e-9;
// The picked edge lies on the fillet's face.
constexpr double kTouching = 1e-6;

}  // namespace

void Document::updateFeature(int featureId, const std::function<void(Feature&)>& change) {
    const auto& features = part_->features.get();
    auto found =
        std::find_if(features.begin(), features.end(), [&](const Feature& feature) { return feature.id == featureId; });
    if (found == features.end()) return;
    const auto at = found - features.begin();
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& list) { change(list[static_cast<std::size_t>(at)]); });
    rebuild();
}

std::vector<std::string> Document::expandTangentChains(const std::vector<std::string>& edgeNames) const {
    const MKShapeRef& solid = shape();
    if (!solid) return edgeNames;
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto keep = [&](const std::string& name) {
        if (seen.insert(name).second) out.push_back(name);
    };
    for (const std::string& name : edgeNames) {
        const std::int64_t edgeId = solid->edgeIdForName(name);
        std::vector<std::string> group;
        if (edgeId >= 1) {
            for (std::int64_t member : solid->tangentChainOfEdgeId(edgeId)) {
                if (auto memberName = solid->nameForEdgeId(member)) group.push_back(std::move(*memberName));
            }
        }
        if (group.empty()) group.push_back(name);
        for (const std::string& member : group) keep(member);
    }
    return out;
}

std::optional<Feature> Document::adjacentFillet(const std::vector<std::string>& edgeNames) const {
    const MKShapeRef& solid = shape();
    if (!solid) return std::nullopt;
    std::vector<std::int64_t> edgeIds;
    for (const std::string& name : edgeNames) {
        const std::int64_t edgeId = solid->edgeIdForName(name);
        if (edgeId >= 1) edgeIds.push_back(edgeId);
    }
    if (edgeIds.empty()) return std::nullopt;
    const std::vector<std::string> faceNames = solid->faceNamesById();
    const auto& features = part_->features.get();
    for (auto it = features.rbegin(); it != features.rend(); ++it) {
        if (it->kind != Feature::Kind::fillet || it->suppressed) continue;
        const std::string prefix = "F" + std::to_string(it->id) + "|";
        for (std::size_t index = 0; index < faceNames.size(); ++index) {
            if (faceNames[index].rfind(prefix, 0) != 0) continue;
            const auto faceId = static_cast<std::int64_t>(index + 1);
            for (std::int64_t edgeId : edgeIds) {
                const double distance = MKKernel::minimumDistanceIn(solid, faceId, 0, 0, edgeId);
                if (distance >= 0 && distance < kTouching) return *it;
            }
        }
    }
    return std::nullopt;
}

namespace {


}  // namespace

void Document::addFillet(const std::vector<std::string>& edgeNames, double radius, std::optional<double> radiusEnd) {
    tools.lastFilletRadius.set(radius);
    tools.lastFilletRadiusEnd.set(radiusEnd);
    const std::vector<std::string> widened = expandTangentChains(edgeNames);

    std::optional<Feature> adjacent;
    if (!radiusEnd) {
        adjacent = adjacentFillet(widened);
        if (adjacent && std::fabs(adjacent->value - radius) < kSameRadius && !adjacent->radiusEnd) {
            const int joinedId = adjacent->id;
            pushUndoStep();
            std::string label;
            part_->features.edit([&](std::vector<Feature>& features) {
                for (Feature& feature : features) {
                    if (feature.id != joinedId) continue;
                    for (const std::string& name : widened) {
                        if (std::find(feature.edgeNames.begin(), feature.edgeNames.end(), name) ==
                            feature.edgeNames.end())
                            feature.edgeNames.push_back(name);
                    }
                    label = feature.displayName();
                    break;
                }
            });
            rebuild();
            if (!messages.errorMessage->has_value())
                messages.noteMessage.set("Rounded with " + label + " \u2014 the edges meet at a corner");
            return;
        }
    }

    auto feature = startFeatureStep(Feature::Kind::fillet);
    if (!feature) return;
    feature->value = radius;
    feature->radiusEnd = radiusEnd;
    feature->edgeNames = widened;
    addFeature(std::move(*feature));
    rebuild();

    // A fillet that fails beside one of another radius usually fails at the
    // corner where the two meet; rounding both alike lets them join.
    if (adjacent && messages.errorMessage->has_value() &&
        messages.errorMessage->value().find("Fillet") != std::string::npos) {
        messages.errorMessage.set(messages.errorMessage->value() +
                                  cformat(" \u2014 it meets %s (r %g): round it at %g to join them",
                                          adjacent->displayName().c_str(), adjacent->value, adjacent->value));
    }
}

void Document::addChamfer(const std::vector<std::string>& edgeNames, double distance) {
    tools.lastChamferDistance.set(distance);
    auto feature = startFeatureStep(Feature::Kind::chamfer);
    if (!feature) return;
    feature->value = distance;
    feature->edgeNames = expandTangentChains(edgeNames);
    addFeature(std::move(*feature));
    rebuild();
}

void Document::addShell(const std::vector<std::string>& openFaceNames, double thickness) {
    tools.lastShellThickness.set(thickness);
    auto feature = startFeatureStep(Feature::Kind::shell);
    if (!feature) return;
    feature->value = thickness;
    feature->faceNames = openFaceNames;
    addFeature(std::move(*feature));
    rebuild();
}

void Document::addDome(const std::vector<std::string>& faceNames, double height, double radius) {
    tools.lastDomeHeight.set(height);
    tools.lastDomeRadius.set(radius);
    auto feature = startFeatureStep(Feature::Kind::dome);
    if (!feature) return;
    feature->value = height;
    feature->domeRadius = radius;
    feature->faceNames = faceNames;
    addFeature(std::move(*feature));
    rebuild();
}

void Document::addDraftFeature(const std::vector<std::string>& faceNames, double angle, double neutralZ) {
    // Checked before anything is recorded, so a refusal leaves the undo and
    // redo histories exactly as they were.
    if (faceNames.empty()) {
        messages.errorMessage.set("Select the faces to draft");
        return;
    }
    auto feature = startFeatureStep(Feature::Kind::draft);
    if (!feature) return;
    feature->value = angle;
    feature->draftNeutralZ = neutralZ;
    feature->faceNames = faceNames;
    tools.lastDraftAngle.set(angle);
    addFeature(std::move(*feature));
    rebuild();
}

double Document::solidBottomZ() const {
    const MKShapeRef& solid = shape();
    if (!solid) return 0;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    if (!MKKernel::boundingBoxOf(solid, min, max)) return 0;
    return min[2];
}

}  // namespace morvo
