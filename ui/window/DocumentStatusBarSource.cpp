#include "ui/window/DocumentStatusBarSource.h"

#include "model/sketch/SketchController.h"

namespace morvo {

DocumentStatusBarSource::DocumentStatusBarSource(std::shared_ptr<Document> document)
    : document_(std::move(document)) {
    Document& d = *document_;
    SketchController& c = d.controller();
    auto tell = [this] { signal_.notify(); };
    followed_.push_back(d.observeMode(tell));
    followed_.push_back(d.observeShape(tell));
    followed_.push_back(d.rebuildState.isRebuilding.observe(tell));
    followed_.push_back(d.rebuildState.expressionWarning.observe(tell));
    followed_.push_back(d.messages.statusMessage.observe(tell));
    followed_.push_back(d.messages.errorMessage.observe(tell));
    followed_.push_back(d.messages.noteMessage.observe(tell));
    followed_.push_back(d.messages.rejectedFillet.observe(tell));
    followed_.push_back(d.messages.unbuiltFeatures.observe(tell));
    followed_.push_back(d.messages.failedFeatures.observe(tell));
    followed_.push_back(d.messages.featureWarnings.observe(tell));
    followed_.push_back(d.selection.selectedFaceNames.observe(tell));
    followed_.push_back(d.selection.selectedEdgeNames.observe(tell));
    followed_.push_back(d.view.gridStepReadout.observe(tell));
    followed_.push_back(d.plan.observe(tell));
    followed_.push_back(d.board.observe(tell));
    followed_.push_back(d.tools.armedHole.observe(tell));
    followed_.push_back(d.tools.armedText.observe(tell));
    followed_.push_back(d.tools.armedLattice.observe(tell));
    followed_.push_back(d.tools.armedBodyMove.observe(tell));
    followed_.push_back(c.statusHint.observe(tell));
    followed_.push_back(c.tool.observe(tell));
    followed_.push_back(c.lengthUnit.observe(tell));
    followed_.push_back(c.cursor.observe(tell));
    followed_.push_back(c.snap.observe(tell));
    followed_.push_back(c.snappingEnabled.observe(tell));
    followed_.push_back(c.snapToGrid.observe(tell));
    followed_.push_back(c.objectSnaps.observe(tell));
}

Document::Mode DocumentStatusBarSource::mode() const { return document_->mode(); }
bool DocumentStatusBarSource::isRebuilding() const { return document_->rebuildState.isRebuilding.get(); }
std::string DocumentStatusBarSource::statusText() const { return document_->statusText(); }
std::optional<std::string> DocumentStatusBarSource::measurementText() const { return document_->measurementText(); }
std::size_t DocumentStatusBarSource::selectedFaceCount() const {
    return document_->selection.selectedFaceNames.get().size();
}
std::size_t DocumentStatusBarSource::selectedEdgeCount() const {
    return document_->selection.selectedEdgeNames.get().size();
}
bool DocumentStatusBarSource::hasPlan() const { return document_->hasPlan(); }

std::vector<WallOffset> DocumentStatusBarSource::outOfSquareWalls(double toleranceDegrees) const {
    if (!nearlySquareWalls || !document_->hasPlan()) return {};
    return nearlySquareWalls(*document_, toleranceDegrees);
}

SketchStatus DocumentStatusBarSource::sketchStatus() const {
    SketchController& c = document_->controller();
    SketchStatus s;
    if (auto at = c.snappedCursor()) s.snappedCursor = std::make_pair(at->x, at->y);
    s.lengthUnit = c.lengthUnit.get();
    s.snapSummary = c.snapSummary();
    s.statusHint = c.statusHint.get();
    s.toolHint = c.tool.get().statusPrompt();
    return s;
}

std::optional<std::string> DocumentStatusBarSource::gridStepReadout() const {
    return document_->view.gridStepReadout.get();
}
std::optional<std::string> DocumentStatusBarSource::expressionWarning() const {
    return document_->rebuildState.expressionWarning.get();
}
std::optional<std::string> DocumentStatusBarSource::errorMessage() const {
    return document_->messages.errorMessage.get();
}
std::optional<std::string> DocumentStatusBarSource::noteMessage() const {
    return document_->messages.noteMessage.get();
}
std::vector<std::pair<int, std::string>> DocumentStatusBarSource::featureIssues() const {
    return document_->featureIssues();
}
void DocumentStatusBarSource::selectFaceNamed(int featureId, bool askForValue) {
    document_->selectFaceNamed(featureId, askForValue);
}
bool DocumentStatusBarSource::hasRejectedFillet() const {
    return document_->messages.rejectedFillet.get().has_value();
}
int DocumentStatusBarSource::selectRejectedFilletEdges() { return document_->selectRejectedFilletEdges(); }
std::optional<std::string> DocumentStatusBarSource::rejectedFilletMessage() {
    return document_->rejectedFilletMessage();
}

}  // namespace morvo
