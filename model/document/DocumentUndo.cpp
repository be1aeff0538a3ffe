// Undo by snapshot: a step is the whole document in its saved form, taken
// just before an edit; undo and redo apply a stored snapshot to this same
// document and then put the user's view back where it still makes sense.
#include "model/document/Document.h"

#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

void Document::pushUndoStep() {
    history.dirtyBeforeLastStep.set(files.hasUnsavedChanges.get());
    history.undoStack.edit([&](std::vector<DocumentFile>& stack) {
        stack.push_back(makeDocumentFile());
        if (stack.size() > undoLimit) stack.erase(stack.begin());
    });
    // Kept so that dropping this step again gives back the redo history.
    redoClearedByLastStep_ = history.redoStack.get();
    history.redoStack.set({});
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
}

void Document::undo() { stepThroughHistory(history.undoStack, history.redoStack); }

void Document::redo() { stepThroughHistory(history.redoStack, history.undoStack); }

void Document::stepThroughHistory(ObservedProperty<std::vector<DocumentFile>>& from,
                                  ObservedProperty<std::vector<DocumentFile>>& to) {
    if (from->empty()) return;
    DocumentFile snapshot = from->back();
    DocumentFile present = makeDocumentFile();
    ViewState view = captureViewState();
    applyDocumentFile(snapshot);
    redoClearedByLastStep_.reset();
    from.edit([](std::vector<DocumentFile>& stack) { stack.pop_back(); });
    files.suppressAutoCheckpoint.set(true);
    // Neither direction caps the stack it adds to.
    to.edit([&](std::vector<DocumentFile>& stack) { stack.push_back(std::move(present)); });
    restoreViewState(view);
    refreshUnsavedState();
    files.autoSaver.noteChange();
}

void Document::dropLastUndoStep() {
    if (history.undoStack->empty()) return;
    history.undoStack.edit([](std::vector<DocumentFile>& stack) { stack.pop_back(); });
    // A refused edit must not cost the redo history its step cleared.
    if (redoClearedByLastStep_) {
        if (!redoClearedByLastStep_->empty()) history.redoStack.set(std::move(*redoClearedByLastStep_));
        redoClearedByLastStep_.reset();
    }
    files.hasUnsavedChanges.set(history.dirtyBeforeLastStep.get());
}

void Document::replaceUndoHistory(std::optional<DocumentFile> snapshot) {
    redoClearedByLastStep_.reset();
    history.undoStack.set({});
    history.redoStack.set({});
    if (!snapshot) return;
    history.undoStack.edit([&](std::vector<DocumentFile>& stack) { stack.push_back(std::move(*snapshot)); });
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
}

Document::ViewState Document::captureViewState() const {
    ViewState state;
    state.mode = mode();
    if (state.mode == Mode::sketching && controller_->sketch.get()) state.sketchId = controller_->sketch.get()->id;
    state.tool = controller_->tool.get();
    return state;
}

void Document::restoreViewState(const ViewState& state) {
    // A snapshot that opened its own workspace (plan, board, assembly) wins.
    if (mode() != Mode::modeling) return;
    if (state.mode == Mode::sketching) {
        if (auto sketch = state.sketchId ? sketchWithId(state.sketchId) : nullptr) {
            controller_->sketch.set(sketch);
            controller_->tool.set(state.tool);
            setMode(Mode::sketching);
            renderer_->dimSolid = true;
            updateOverlay();
            return;
        }
        controller_->tool.set(SketchTool::select);
        const auto& before = view.cameraBeforeSketch.get();
        if (before && state.sketchId && before->sketchId == *state.sketchId) {
            renderer_->setCamera(before->camera);
            view.cameraBeforeSketch.set(std::nullopt);
        }
        return;
    }
    switch (state.mode) {
    case Mode::drawing:
        if (hasSheetViews()) setMode(Mode::drawing);
        break;
    case Mode::manufacture:
    case Mode::printing:
        setMode(state.mode);
        break;
    default:
        break;
    }
}

void Document::refreshUnsavedState() {
    if (!files.savedDigest->has_value()) {
        files.hasUnsavedChanges.set(true);
        return;
    }
    // An empty digest (a snapshot that does not encode) differs from any
    // saved one, so the document counts as unsaved.
    files.hasUnsavedChanges.set(makeDocumentFile().digest() != *files.savedDigest.get());
}

bool Document::hasSheetViews() const {
    const auto& hasSheetViews = services_->sheets.hasSheetViews;
    return hasSheetViews ? hasSheetViews(*this) : false;
}

}  // namespace morvo
