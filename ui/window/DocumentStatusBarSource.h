#pragma once
// The status bar's view of a real document: each read goes to the document
// or its sketch controller, and every property the bar shows is followed so
// the bar redraws when one of them changes.

#include <functional>
#include <memory>
#include <vector>

#include "ui/window/StatusBarDocument.h"

namespace morvo {

class DocumentStatusBarSource final : public StatusBarDocument {
public:
    explicit DocumentStatusBarSource(std::shared_ptr<Document> document);

    // The plan's walls lying within a tolerance (degrees) of an axis but not
    // on it. The plan model that answers this is not part of this build:
    // until it is installed here the out-of-square item is left out.
    std::function<std::vector<WallOffset>(const Document&, double toleranceDegrees)> nearlySquareWalls;

    Document::Mode mode() const override;
    bool isRebuilding() const override;
    std::string statusText() const override;
    std::optional<std::string> measurementText() const override;
    std::size_t selectedFaceCount() const override;
    std::size_t selectedEdgeCount() const override;
    bool hasPlan() const override;
    std::vector<WallOffset> outOfSquareWalls(double toleranceDegrees) const override;
    SketchStatus sketchStatus() const override;
    std::optional<std::string> gridStepReadout() const override;
    std::optional<std::string> expressionWarning() const override;
    std::optional<std::string> errorMessage() const override;
    std::optional<std::string> noteMessage() const override;
    std::vector<std::pair<int, std::string>> featureIssues() const override;
    void selectFaceNamed(int featureId, bool askForValue) override;
    bool hasRejectedFillet() const override;
    int selectRejectedFilletEdges() override;
    std::optional<std::string> rejectedFilletMessage() override;
    ChangeSignal& changed() override { return signal_; }

private:
    std::shared_ptr<Document> document_;
    ChangeSignal signal_;
    std::vector<Subscription> followed_;  // ends before the signal goes
};

}  // namespace morvo
