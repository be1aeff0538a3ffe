#include "model/document/DocumentSketchLiveSizes.h"

#include "model/sketch/SketchController.h"

namespace morvo {

namespace {

std::vector<PlaneDimension> planeDimensions(const std::vector<SketchController::Guide>& guides) {
    std::vector<PlaneDimension> sizes;
    sizes.reserve(guides.size());
    for (const auto& guide : guides) sizes.push_back({guide.start, guide.end, guide.value});
    return sizes;
}

}  // namespace

void fillSketchLiveSizes(DocumentServices::SketchEditor& editor) {
    if (!editor.rectangleSizeGuides)
        editor.rectangleSizeGuides = [](const SketchController& controller) {
            return planeDimensions(controller.rectangleSizeGuides());
        };
    if (!editor.nearbyLineGuides)
        editor.nearbyLineGuides = [](const SketchController& controller) {
            return planeDimensions(controller.nearbyLineGuides());
        };
}

}  // namespace morvo
