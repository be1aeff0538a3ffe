#pragma once
// What the status bar reads of its document, and the three things it asks
// of it. The main window binds the real document to this
// (DocumentStatusBarSource); tests and the demo use a fake.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/document/Document.h"
#include "platform/observe/Observable.h"

namespace morvo {

// A wall lying close to an axis but not on it, and how far its far end
// stands off that axis, in millimetres.
struct WallOffset {
    int wallId = 0;
    double offset = 0;
};

// The sketch editor's part of the bar.
struct SketchStatus {
    std::optional<std::pair<double, double>> snappedCursor;  // millimetres on the sketch plane
    std::string lengthUnit = "millimetres";                  // the stored unit name
    std::string snapSummary;
    std::string statusHint;  // the editor's own line; empty when it has none
    std::string toolHint;    // the active tool's prompt
};

class StatusBarDocument {
public:
    virtual ~StatusBarDocument() = default;

    virtual Document::Mode mode() const = 0;
    virtual bool isRebuilding() const = 0;
    virtual std::string statusText() const = 0;
    // The one-line reading of the picked faces and edges, if any.
    virtual std::optional<std::string> measurementText() const = 0;
    virtual std::size_t selectedFaceCount() const = 0;
    virtual std::size_t selectedEdgeCount() const = 0;
    virtual bool hasPlan() const = 0;
    // The plan's walls within `toleranceDegrees` of an axis but not on it.
    virtual std::vector<WallOffset> outOfSquareWalls(double toleranceDegrees) const = 0;
    virtual SketchStatus sketchStatus() const = 0;
    virtual std::optional<std::string> gridStepReadout() const = 0;
    virtual std::optional<std::string> expressionWarning() const = 0;
    virtual std::optional<std::string> errorMessage() const = 0;
    virtual std::optional<std::string> noteMessage() const = 0;
    // (feature id, text) of the last rebuild's problems, in history order.
    virtual std::vector<std::pair<int, std::string>> featureIssues() const = 0;
    // Selects the first face of the current shape made by the feature.
    virtual void selectFaceNamed(int featureId, bool askForValue) = 0;
    virtual bool hasRejectedFillet() const = 0;
    // Selects the refused fillet's edges that still exist; how many.
    virtual int selectRejectedFilletEdges() = 0;
    virtual std::optional<std::string> rejectedFilletMessage() = 0;
    // Fires whenever any of the values above changes.
    virtual ChangeSignal& changed() = 0;
};

}  // namespace morvo
