#include "ui/window/DocumentChromeSources.h"

#include <chrono>

#include "model/document/Document.h"
#include "model/part/PartModel.h"

namespace morvo {

DocumentTitleBarSource::DocumentTitleBarSource(std::shared_ptr<Document> document)
    : document_(std::move(document)) {
    Document& d = *document_;
    auto tell = [this] { signal_.notify(); };
    followed_.push_back(d.files.fileURL.observe(tell));
    followed_.push_back(d.files.draftName.observe(tell));
    followed_.push_back(d.files.hasUnsavedChanges.observe(tell));
    followed_.push_back(d.files.lastSavedAt.observe(tell));
    followed_.push_back(d.history.undoStack.observe(tell));
    followed_.push_back(d.history.redoStack.observe(tell));
    followed_.push_back(d.view.showsHistory.observe(tell));
    followed_.push_back(d.messages.noteMessage.observe(tell));
    // The proposed name follows the features.
    followed_.push_back(d.part().features.observe(tell));
}

std::optional<std::string> DocumentTitleBarSource::filePath() const {
    const auto& url = document_->files.fileURL.get();
    if (!url) return std::nullopt;
    return url->string();
}
std::optional<std::string> DocumentTitleBarSource::draftName() const { return document_->files.draftName.get(); }
void DocumentTitleBarSource::clearDraftName() {
    if (document_->files.draftName.get()) document_->files.draftName.set(std::nullopt);
}
std::optional<std::string> DocumentTitleBarSource::proposedName() const { return document_->proposedName(); }
std::string DocumentTitleBarSource::displayName() const { return document_->displayName(); }
bool DocumentTitleBarSource::hasUnsavedChanges() const { return document_->files.hasUnsavedChanges.get(); }
std::optional<double> DocumentTitleBarSource::lastSavedAt() const {
    const auto& at = document_->files.lastSavedAt.get();
    if (!at) return std::nullopt;
    return std::chrono::duration<double>(at->time_since_epoch()).count();
}
bool DocumentTitleBarSource::canUndo() const { return !document_->history.undoStack.get().empty(); }
bool DocumentTitleBarSource::canRedo() const { return !document_->history.redoStack.get().empty(); }
void DocumentTitleBarSource::undo() { document_->undo(); }
void DocumentTitleBarSource::redo() { document_->redo(); }
bool DocumentTitleBarSource::showsHistory() const { return document_->view.showsHistory.get(); }
void DocumentTitleBarSource::setShowsHistory(bool on) {
    if (document_->view.showsHistory.get() != on) document_->view.showsHistory.set(on);
}
void DocumentTitleBarSource::setNoteMessage(std::optional<std::string> message) {
    document_->messages.noteMessage.set(std::move(message));
}

DocumentTimelineSource::DocumentTimelineSource(std::shared_ptr<Document> document)
    : document_(std::move(document)) {
    Document& d = *document_;
    auto tell = [this] { signal_.notify(); };
    followed_.push_back(d.part().features.observe(tell));
    followed_.push_back(d.part().rollbackIndex.observe(tell));
    followed_.push_back(d.part().sketches.observe(tell));
    followed_.push_back(d.selection.activeParameter.observe(tell));
    followed_.push_back(d.messages.unbuiltFeatures.observe(tell));
}

const std::vector<Feature>& DocumentTimelineSource::features() const { return document_->part().features.get(); }
std::optional<std::int64_t> DocumentTimelineSource::rollbackIndex() const {
    return document_->part().rollbackIndex.get();
}
std::optional<int> DocumentTimelineSource::activeParameterFeatureId() const {
    const auto& parameter = document_->selection.activeParameter.get();
    if (!parameter) return std::nullopt;
    return parameter->featureId;
}
const std::map<int, std::string>& DocumentTimelineSource::unbuiltFeatures() const {
    return document_->messages.unbuiltFeatures.get();
}
void DocumentTimelineSource::setRollbackIndex(std::optional<std::int64_t> index) {
    document_->setRollbackIndex(index);
}
std::optional<std::string> DocumentTimelineSource::sketchPlaneLabel(std::optional<std::int64_t> sketchId) const {
    return document_->sketchPlaneLabel(sketchId);
}

}  // namespace morvo
