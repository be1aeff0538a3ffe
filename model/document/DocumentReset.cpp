// Emptying a document in place, so that the window, its renderer and its
// sketch controller stay: the first step of a new document, a sample, a new
// board or plan. The caller decides about the undo history and the file.
#include "model/document/Document.h"

#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

void Document::resetToEmpty() {
    clearReplayCache();

    assembly.set(std::nullopt);
    occurrenceProblems.set({});
    unmetConstraints.set({});
    brokenConstraints.set({});
    occurrenceFreedom.set({});
    lastInterference.edit([](auto& value) { value.reset(); });
    assemblyFaces.clear();
    if (madeComponentStore_) madeComponentStore_->entries.clear();

    postedGCode.set(false);

    plan.set(std::nullopt);
    planFraming.set({});

    board.set(std::nullopt);
    boardPick.set({});
    boardSelection.set({});
    boardFraming.set({});
    boardTool.set(std::nullopt);
    boardSolidSource.set(std::nullopt);
    boardPourCache.reset();
    boardIssuesCache.reset();

    previewSuppressed.edit([](auto& features) { features.clear(); });

    disarmHole();
    clearSelection();

    part_->sketches.set({});
    part_->features.edit([](auto& features) { features.clear(); });
    part_->rollbackIndex.set(std::nullopt);
    part_->nextFeatureId.set(1);
    part_->nextSketchId.set(1);

    setShape(nullptr);
    switchMode(Mode::modeling);
    renderer_->dimSolid = false;
    controller_->sketch.set(std::make_shared<Sketch>(0, SketchPlane::datum(SketchPlane::Base::xy, 0)));

    sheetSet.set(std::nullopt);
    sheetSelectionStorage.set({});
    sheetVersionStorage.set(sheetVersionStorage.get() + 1);
}

}  // namespace morvo
