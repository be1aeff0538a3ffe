// Editing the part's history as a list: suppressing, deleting, rolling back,
// reordering and renaming features.
#include <algorithm>
#include <set>
#include <utility>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

std::optional<std::size_t> indexOfFeature(const std::vector<Feature>& features, int featureId) {
    for (std::size_t i = 0; i < features.size(); ++i)
        if (features[i].id == featureId) return i;
    return std::nullopt;
}

// The history with the feature taken out and put back `offset` places on;
// none when that place lies outside the list.
std::optional<std::vector<Feature>> movedOrder(const std::vector<Feature>& features, std::size_t index, int offset) {
    const std::int64_t target = static_cast<std::int64_t>(index) + offset;
    if (target < 0 || target >= static_cast<std::int64_t>(features.size())) return std::nullopt;
    std::vector<Feature> order = features;
    Feature moved = order[index];
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(index));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
    return order;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

void Document::toggleSuppressed(int featureId) {
    auto index = indexOfFeature(part_->features.get(), featureId);
    if (!index) return;
    pushUndoStep();
    part_->features.edit(
        [&](std::vector<Feature>& features) { features[*index].suppressed = !features[*index].suppressed; });
    rebuild();
}

void Document::deleteFeature(int featureId) {
    auto index = indexOfFeature(part_->features.get(), featureId);
    if (!index) return;
    // The recovery copy should hold what the user is about to delete.
    files.autoSaver.flush();
    pushUndoStep();

    const std::vector<Feature> before = part_->features.get();
    const Feature removed = before[*index];
    std::vector<Feature> after = before;
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(*index));
    if (removed.kind == Feature::Kind::sketch && removed.sketchId) {
        const int sketchId = *removed.sketchId;
        // Only features drawn from the sketch go with it; a loft that merely
        // reaches it as a second profile or section stays and reports it lost.
        std::erase_if(after, [&](const Feature& feature) { return feature.sketchId == sketchId; });
        part_->sketches.edit([&](std::vector<std::shared_ptr<Sketch>>& sketches) {
            std::erase_if(sketches, [&](const auto& sketch) { return sketch && sketch->id == sketchId; });
        });
    }
    part_->features.edit([&](std::vector<Feature>& features) { features = after; });

    if (const auto& marker = part_->rollbackIndex.get()) {
        // The marker keeps standing under the same surviving feature.
        std::set<int> remaining;
        for (const Feature& feature : after) remaining.insert(feature.id);
        const auto active = static_cast<std::size_t>(std::clamp<std::int64_t>(*marker, 0, std::int64_t(before.size())));
        std::int64_t gone = 0;
        for (std::size_t i = 0; i < active; ++i)
            if (!remaining.contains(before[i].id)) ++gone;
        const std::int64_t moved = std::min<std::int64_t>(static_cast<std::int64_t>(after.size()), *marker - gone);
        if (moved != *marker) part_->rollbackIndex.set(moved);
    }
    rebuild();
}

void Document::setRollbackIndex(std::optional<std::int64_t> index) {
    if (index && *index == static_cast<std::int64_t>(part_->features->size())) index.reset();
    if (part_->rollbackIndex.get() == index) return;
    pushUndoStep();
    part_->rollbackIndex.set(index);
    rebuild();
}

std::string Document::moveFeature(int featureId, int offset) {
    const std::vector<Feature>& features = part_->features.get();
    auto index = indexOfFeature(features, featureId);
    if (!index) return "That feature is no longer here";
    // Staying in place is no move and no undo step.
    if (offset == 0) return {};
    auto order = movedOrder(features, *index, offset);
    if (!order) return offset < 0 ? "That is already first in the history" : "That is already last in the history";
    if (auto problem = featureOrderProblem(*order)) return *problem;
    const Feature moved = features[*index];
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& list) { list = std::move(*order); });
    rebuild();
    return "Moved " + moved.displayName(sketchPlaneLabel(moved.sketchId));
}

bool Document::canMoveFeature(int featureId, int offset) const {
    const std::vector<Feature>& features = part_->features.get();
    auto index = indexOfFeature(features, featureId);
    if (!index || offset == 0) return false;
    auto order = movedOrder(features, *index, offset);
    return order && !featureOrderProblem(*order);
}

std::string Document::renameFeature(int featureId, const std::string& name) {
    auto index = indexOfFeature(part_->features.get(), featureId);
    if (!index) return "That feature is no longer here";
    std::string clean = trimmed(name);
    std::optional<std::string> stored = clean.empty() ? std::nullopt : std::optional<std::string>(clean);
    if (part_->features.get()[*index].name == stored) return {};
    // A name changes no geometry, so there is nothing to rebuild; the undo
    // step marks the document unsaved and tells the autosaver.
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) { features[*index].name = stored; });
    return stored ? "Renamed to " + clean : "Name cleared";
}

}  // namespace morvo
