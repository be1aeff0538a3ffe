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
    assemblies.occurrenceProblems.set({});
    assemblies.unmetConstraints.set({});
    assemblies.brokenConstraints.set({});
    assemblies.occurrenceFreedom.set({});
    assemblies.lastInterference.edit([](auto& value) { value.reset(); });
    assemblies.assemblyFaces.clear();
    if (madeComponentStore_) madeComponentStore_->entries.clear();

    machining.postedGCode.set(false);

    plan.set(std::nullopt);
    plans.planFraming.set({});

    board.set(std::nullopt);
    boards.boardPick.set({});
    boards.boardSelection.set({});
    boards.boardFraming.set({});
    boards.boardTool.set(std::nullopt);
    boardSolidSource.set(std::nullopt);
    boards.boardPourCache.reset();
    boards.boardIssuesCache.reset();

    rebuildState.previewSuppressed.edit([](auto& features) { features.clear(); });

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

    sheets.sheetSet.set(std::nullopt);
    sheets.sheetSelectionStorage.set({});
    sheets.sheetVersionStorage.set(sheets.sheetVersionStorage.get() + 1);
}

}  // namespace morvo
