#pragma once
// The title bar's and the timeline bar's view of a real document: each read
// goes to the document, each write through its verbs, and every property the
// bars show is followed so they redraw when one of them changes.

#include <memory>
#include <vector>

#include "ui/window/TimelineDocument.h"
#include "ui/window/TitleBarDocument.h"

namespace morvo {

class Document;

class DocumentTitleBarSource final : public TitleBarDocument {
public:
    explicit DocumentTitleBarSource(std::shared_ptr<Document> document);

    std::optional<std::string> filePath() const override;
    std::optional<std::string> draftName() const override;
    void clearDraftName() override;
    std::optional<std::string> proposedName() const override;
    std::string displayName() const override;
    bool hasUnsavedChanges() const override;
    std::optional<double> lastSavedAt() const override;
    bool canUndo() const override;
    bool canRedo() const override;
    void undo() override;
    void redo() override;
    bool showsHistory() const override;
    void setShowsHistory(bool on) override;
    void setNoteMessage(std::optional<std::string> message) override;
    ChangeSignal& changed() override { return signal_; }

private:
    std::shared_ptr<Document> document_;
    ChangeSignal signal_;
    std::vector<Subscription> followed_;  // ends before the signal goes
};

class DocumentTimelineSource final : public TimelineDocument {
public:
    explicit DocumentTimelineSource(std::shared_ptr<Document> document);

    const std::vector<Feature>& features() const override;
    std::optional<std::int64_t> rollbackIndex() const override;
    std::optional<int> activeParameterFeatureId() const override;
    const std::map<int, std::string>& unbuiltFeatures() const override;
    void setRollbackIndex(std::optional<std::int64_t> index) override;
    std::optional<std::string> sketchPlaneLabel(std::optional<std::int64_t> sketchId) const override;
    ChangeSignal& changed() override { return signal_; }

private:
    std::shared_ptr<Document> document_;
    ChangeSignal signal_;
    std::vector<Subscription> followed_;
};

}  // namespace morvo
