#pragma once
// The extrude sheet: the pending sketch's closed profile becomes one extrude
// feature, with its depth (typed, or the distance between two picks), its
// direction, where it starts, an edge to run along, its end condition, the
// result and a draft. The state and its derived values live here; the view
// only draws them. It has no edit form: every Apply adds a feature.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/MKTypes.h"
#include "model/part/Feature.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/sheets/ExtrudeSheetPicks.h"
#include "ui/sheets/SheetFrame.h"

namespace morvo {

class Document;

inline constexpr const char* kExtrudeTitle = "EXTRUDE";
inline constexpr double kExtrudeSheetWidth = 360;
inline constexpr const char* kNoSketchToExtrude = "No sketch to extrude";
inline constexpr const char* kCutRemovedNothing =
    "The cut removed nothing \u2014 it ran away from the part. Edit it and choose Reversed.";

class ExtrudeSheet {
public:
    enum class Direction { forward, reversed, symmetric, twoSided };
    static const std::array<Direction, 4>& allDirections();
    static std::string_view rawValue(Direction direction);
    static std::optional<Direction> directionNamed(std::string_view raw);
    // "Forward", "Reversed", "Symmetric", "Two sided".
    static std::string_view label(Direction direction);
    // The help under the end menu, and the caption standing in for the depth
    // row when the end condition takes no depth (empty for blind and symmetric).
    static std::string_view endHelp(Feature::EndCondition condition);
    static std::string_view depthCaption(Feature::EndCondition condition);
    // "New body", "Join", "Cut".
    static std::string_view resultLabel(MKBooleanOp op);

    ExtrudeSheet(std::shared_ptr<Document> document, ui::Binding<bool> isPresented, SheetToast showToast);

    // ---- the state, as typed
    std::string depthText;
    std::string secondText;
    bool secondThrough = false;
    bool startFromFace = false;
    bool alongEdge = false;
    std::string startText = "0";
    std::string draftText = "0";
    Direction direction = Direction::forward;
    Feature::EndCondition endCondition = Feature::EndCondition::blind;
    MKBooleanOp operation = MKBooleanOp::join;
    bool depthFocused = false;

    // On being shown: the last depth in both depth fields, in the document's
    // unit, and the focus in the depth field.
    void seed();
    // Choosing Cut while going forward from a sketch on a face of the part
    // turns the direction round; nothing else moves it.
    void setOperation(MKBooleanOp op);

    // ---- derived, from the texts and the document at every call
    bool usesDepth() const;
    std::optional<double> signedDepth() const;
    bool offersStart() const;
    FacePickSplit pickedFaces() const;
    bool offersAlong() const;
    std::optional<std::string> directionEdge() const;
    bool canApply() const;
    // The distance between exactly two picks, millimetres.
    std::optional<double> measuredDistance() const;
    // The depth text set to that distance, in the document's unit.
    void useMeasured();
    // The caption under the start offset field.
    std::string startCaption() const;
    // The caption under the draft field.
    std::string draftCaption() const;
    std::string applyTitle() const { return operation == MKBooleanOp::cut ? "Cut" : "Extrude"; }

    // Closes the sheet and changes nothing else.
    void cancel() { isPresented_.set(false); }
    // Closes the sheet and adds the feature, or leaves the refusal in the
    // document's error message; both end with a toast.
    void apply();

    // The sheet drawn for the presenter: a fresh state each time it is shown.
    static ui::View view(std::shared_ptr<Document> document, ui::Binding<bool> isPresented, SheetToast showToast);

private:
    std::shared_ptr<Document> document_;
    ui::Binding<bool> isPresented_;
    SheetToast showToast_;
};

}  // namespace morvo
