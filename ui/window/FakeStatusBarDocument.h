#pragma once
// A document stand-in for the status bar's tests and the demo: plain fields,
// the calls it was asked to make, and the change signal.

#include "ui/window/StatusBarDocument.h"

namespace morvo {

class FakeStatusBarDocument final : public StatusBarDocument {
public:
    Document::Mode workspace = Document::Mode::modeling;
    bool rebuilding = false;
    std::string status = "Ready";
    std::optional<std::string> measurement;
    std::size_t faces = 0, edges = 0;
    bool plan = false;
    std::vector<WallOffset> walls;  // answered for any tolerance
    SketchStatus sketch;
    std::optional<std::string> grid, expression, error, note;
    std::vector<std::pair<int, std::string>> issues;
    std::vector<int> selectedFaceFeatures;
    bool rejectedFillet = false;
    int rejectedEdgesLeft = 0;
    std::optional<std::string> filletMessage;
    ChangeSignal signal;

    Document::Mode mode() const override { return workspace; }
    bool isRebuilding() const override { return rebuilding; }
    std::string statusText() const override { return status; }
    std::optional<std::string> measurementText() const override { return measurement; }
    std::size_t selectedFaceCount() const override { return faces; }
    std::size_t selectedEdgeCount() const override { return edges; }
    bool hasPlan() const override { return plan; }
    std::vector<WallOffset> outOfSquareWalls(double) const override { return walls; }
    SketchStatus sketchStatus() const override { return sketch; }
    std::optional<std::string> gridStepReadout() const override { return grid; }
    std::optional<std::string> expressionWarning() const override { return expression; }
    std::optional<std::string> errorMessage() const override { return error; }
    std::optional<std::string> noteMessage() const override { return note; }
    std::vector<std::pair<int, std::string>> featureIssues() const override { return issues; }
    void selectFaceNamed(int featureId, bool) override { selectedFaceFeatures.push_back(featureId); }
    bool hasRejectedFillet() const override { return rejectedFillet; }
    int selectRejectedFilletEdges() override {
        edges = static_cast<std::size_t>(rejectedEdgesLeft);
        return rejectedEdgesLeft;
    }
    std::optional<std::string> rejectedFilletMessage() override { return filletMessage; }
    ChangeSignal& changed() override { return signal; }
};

}  // namespace morvo
