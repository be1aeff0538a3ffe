// What choosing a workspace tab does to the document.
#include <algorithm>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

void Document::enterWorkspace(Mode mode) {
    if (hasPlan()) {
        switchMode(mode);
        return;
    }
    if (mode == Mode::drawing) {
        // A first visit finds the sheet already laid out; what the layout
        // answers is shown by the sheet itself.
        if (!hasSheetViews()) addStandardViewSet();
        switchMode(Mode::drawing);
        return;
    }
    if (mode == Mode::sketching) {
        if (this->mode() == Mode::sketching) return;
        const auto sketches = activeFeatureSketches();
        if (!sketches.empty() && !sketchIsConsumed(sketches.back()->id)) {
            beginSketchEditing(sketches.back(), false);
            return;
        }
        if (canSketchOnSelectedFace()) {
            performContextAction(ContextAction::sketchOnFace);
            return;
        }
        addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        return;
    }
    if (this->mode() == Mode::sketching) exitSketch();
    switchMode(mode);
}

bool Document::sketchIsConsumed(std::int64_t sketchId) const {
    return std::any_of(part_->features->begin(), part_->features->end(), [&](const Feature& feature) {
        if (feature.kind == Feature::Kind::sketch) return false;
        return feature.sketchId == sketchId || feature.secondSketchId == sketchId ||
               std::find(feature.loftSectionIds.begin(), feature.loftSectionIds.end(), sketchId) !=
                   feature.loftSectionIds.end();
    });
}

void Document::adoptDraftName(const std::string& name) {
    if (files.fileURL.get()) return;
    if (const auto& draft = files.draftName.get(); draft && !draft->empty()) return;
    if (shape()) return;
    files.draftName.set(name);
}

}  // namespace morvo
