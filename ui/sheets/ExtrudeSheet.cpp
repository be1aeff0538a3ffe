#include "ui/sheets/ExtrudeSheet.h"

#include <cmath>
#include <variant>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/CommandHeader.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using namespace ui;
using EndCondition = Feature::EndCondition;

namespace {

constexpr std::array<std::string_view, 4> kDirectionRaw = {"forward", "reversed", "symmetric", "twoSided"};
constexpr std::array<std::string_view, 4> kDirectionLabels = {"Forward", "Reversed", "Symmetric", "Two sided"};
constexpr std::array<std::string_view, 7> kEndHelp = {
    "Stops at the depth you type.",
    "Grows both ways from the sketch, half each side.",
    "Runs until it leaves the part.",
    "Runs out of both sides of the part.",
    "Stops flush against a face you pick \u2014 and follows it when the model changes.",
    "Stops at the first face it meets along the way.",
    "Stops a set distance past a face you pick.",
};
constexpr std::array<std::string_view, 7> kDepthCaptions = {
    "",
    "",
    "Runs through everything ahead of it.",
    "Runs through everything, both ways.",
    "Stops at the selected face, and follows it.",
    "Stops at the first surface it meets.",
    "Stops a set distance from a face.",
};

constexpr double kLabelWidth = 48;
constexpr double kTextWidth = kExtrudeSheetWidth - 28;
constexpr const char* kDepthPlaceholder = "mm, in, 1 1/2\"";

// A length that reads and is not zero.
std::optional<double> nonZeroLength(const std::string& text, LengthUnit unit) {
    const auto value = parseLength(text, unit);
    if (!value || *value == 0) return std::nullopt;
    return value;
}

std::optional<double> nonZeroNumber(const std::string& text) {
    const auto value = readPlainNumber(text);
    if (!value || *value == 0) return std::nullopt;
    return value;
}

}  // namespace

const std::array<ExtrudeSheet::Direction, 4>& ExtrudeSheet::allDirections() {
    static const std::array<Direction, 4> all = {Direction::forward, Direction::reversed, Direction::symmetric,
                                                 Direction::twoSided};
    return all;
}

std::string_view ExtrudeSheet::rawValue(Direction direction) { return kDirectionRaw[std::size_t(direction)]; }

std::optional<ExtrudeSheet::Direction> ExtrudeSheet::directionNamed(std::string_view raw) {
    for (Direction direction : allDirections())
        if (rawValue(direction) == raw) return direction;
    return std::nullopt;
}

std::string_view ExtrudeSheet::label(Direction direction) { return kDirectionLabels[std::size_t(direction)]; }
std::string_view ExtrudeSheet::endHelp(EndCondition condition) { return kEndHelp[std::size_t(condition)]; }
std::string_view ExtrudeSheet::depthCaption(EndCondition condition) { return kDepthCaptions[std::size_t(condition)]; }

std::string_view ExtrudeSheet::resultLabel(MKBooleanOp op) {
    switch (op) {
        case MKBooleanOp::none:
            return "New body";
        case MKBooleanOp::join:
            return "Join";
        case MKBooleanOp::cut:
            break;
    }
    return "Cut";
}

ExtrudeSheet::ExtrudeSheet(std::shared_ptr<Document> document, Binding<bool> isPresented, SheetToast showToast)
    : document_(std::move(document)), isPresented_(std::move(isPresented)), showToast_(std::move(showToast)) {}

void ExtrudeSheet::seed() {
    // The remembered depth is millimetres; written in the document's unit
    // the field reads back the same length.
    depthText = seededLengthText(document_->tools.lastExtrudeDepth.get(), documentUnit(*document_));
    secondText = depthText;
    depthFocused = true;
}

void ExtrudeSheet::setOperation(MKBooleanOp op) {
    const bool toCut = op == MKBooleanOp::cut && operation != MKBooleanOp::cut;
    operation = op;
    if (!toCut || direction != Direction::forward) return;
    const std::shared_ptr<Sketch>& sketch = document_->controller().sketch.get();
    if (sketch && sketch->plane.get().faceNormal) direction = Direction::reversed;
}

bool ExtrudeSheet::usesDepth() const {
    return endCondition == EndCondition::blind || endCondition == EndCondition::symmetric;
}

std::optional<double> ExtrudeSheet::signedDepth() const {
    const auto depth = parseLength(depthText, documentUnit(*document_));
    if (!depth || !(*depth > 0)) return std::nullopt;
    return direction == Direction::reversed ? -*depth : *depth;
}

bool ExtrudeSheet::offersStart() const {
    return endCondition != EndCondition::symmetric && endCondition != EndCondition::throughAllBoth &&
           direction != Direction::symmetric && direction != Direction::twoSided;
}

FacePickSplit ExtrudeSheet::pickedFaces() const {
    return splitFacePicks(document_->selection.selectedFaceNames.get(), offersStart() && startFromFace,
                          needsFace(endCondition));
}

bool ExtrudeSheet::offersAlong() const {
    return endCondition == EndCondition::blind &&
           (direction == Direction::forward || direction == Direction::reversed) &&
           !nonZeroLength(startText, documentUnit(*document_)) && !startFromFace && !nonZeroNumber(draftText) &&
           document_->shape() != nullptr;
}

std::optional<std::string> ExtrudeSheet::directionEdge() const {
    const auto& edges = document_->selection.selectedEdgeNames.get();
    if (!offersAlong() || !alongEdge || edges.empty()) return std::nullopt;
    return edges.front();
}

bool ExtrudeSheet::canApply() const {
    if (usesDepth() && !signedDepth()) return false;
    return !(needsFace(endCondition) && !pickedFaces().end);
}

std::optional<double> ExtrudeSheet::measuredDistance() const { return document_->selectionDistance(); }

void ExtrudeSheet::useMeasured() {
    if (const auto distance = measuredDistance()) depthText = seededLengthText(*distance, documentUnit(*document_));
}

std::string ExtrudeSheet::startCaption() const {
    const auto start = nonZeroLength(startText, documentUnit(*document_));
    if (!start) return "Starts on the sketch plane.";
    return "Starts " + formatPlainNumber(std::fabs(*start)) + " mm " +
           (*start > 0 ? "along the normal." : "behind the plane.") +
           (usesDepth() ? " Depth is measured from there." : " The end does not move.");
}

std::string ExtrudeSheet::draftCaption() const {
    if (!nonZeroNumber(draftText)) return "Straight sides.";
    return "Sides taper " + draftText + "\u00B0 from the sketch plane.";
}

void ExtrudeSheet::apply() {
    const bool depthUsed = usesDepth();
    const auto depth = signedDepth();
    if (depthUsed && !depth) return;
    isPresented_.set(false);

    Document& document = *document_;
    const LengthUnit unit = documentUnit(document);
    const double d = depth.value_or(1);
    const bool hadShape = document.shape() != nullptr;
    const double volumeBefore = hadShape ? MKKernel::volumeOf(document.shape()) : 0;

    const FacePickSplit faces = pickedFaces();
    std::optional<double> startOffset;
    if (offersStart() && !faces.start) startOffset = nonZeroLength(startText, unit);
    std::optional<double> secondDepth;
    if (direction == Direction::twoSided && !secondThrough) secondDepth = parseLength(secondText, unit);
    const bool secondThroughAll = direction == Direction::twoSided && secondThrough;
    const std::optional<double> draft = nonZeroNumber(draftText);
    const std::optional<std::string> edge = directionEdge();

    std::shared_ptr<Sketch> sketch = document.pendingSketch();
    if (!sketch) {
        document.messages.errorMessage.set(std::string(kNoSketchToExtrude));
    } else if (needsFace(endCondition) && !faces.end) {
        document.messages.errorMessage.set(needsFaceMessage(endCondition));
    } else if (const Sketch::Profile profile = sketch->profileLoops();
               const auto* problem = std::get_if<Sketch::ProfileError>(&profile)) {
        document.messages.errorMessage.set(sketch->profileErrorMessage(*problem));
    } else {
        document.pushUndoStep();
        Feature feature;
        feature.id = int(document.part().takeFeatureId());
        feature.kind = Feature::Kind::extrude;
        feature.sketchId = int(sketch->id);
        feature.value = d;
        feature.op = operation;
        feature.endCondition =
            direction == Direction::symmetric &&
                    (endCondition == EndCondition::blind || endCondition == EndCondition::symmetric)
                ? EndCondition::symmetric
                : endCondition;
        for (const Vec2& seed : document.controller().pickedRegionSeeds.get())
            feature.regionSeeds.emplace_back(seed.x, seed.y);
        document.controller().setPickedRegionSeeds({});
        feature.startOffset = startOffset;
        feature.startFaceName = faces.start;
        feature.directionEdgeName = edge;
        feature.secondDepth = secondDepth;
        feature.secondThroughAll = secondThroughAll;
        if (faces.end) feature.faceNames = {*faces.end};
        feature.draftAngle = draft;

        // A cut that misses the part leaves the volume as it was: say so
        // once the rebuild has landed, unless the rebuild itself complained.
        const bool isCut = operation == MKBooleanOp::cut;
        std::weak_ptr<Document> weak = document_;
        document.afterNextRebuild([isCut, weak, hadShape, volumeBefore] {
            auto held = weak.lock();
            if (!isCut || !held || held->messages.errorMessage->has_value() || !hadShape || !held->shape()) return;
            if (std::fabs(MKKernel::volumeOf(held->shape()) - volumeBefore) < 1e-6)
                held->messages.noteMessage.set(std::string(kCutRemovedNothing));
        });
        document.addFeature(std::move(feature));
        rebuildAfterApply(document);
    }

    if (depthUsed) document.tools.lastExtrudeDepth.set(std::fabs(d));
    const std::string summary = depthUsed ? (operation == MKBooleanOp::cut ? "Cut " : "Extruded ") +
                                                formatPlainNumber(std::fabs(d)) + " mm"
                                          : std::string(morvo::label(endCondition));
    toastAfterApply(document, showToast_, summary);
}

// ---- the view

namespace {

std::vector<PickerOption> directionChoices() {
    std::vector<PickerOption> choices;
    for (auto direction : ExtrudeSheet::allDirections())
        choices.push_back({std::string(ExtrudeSheet::label(direction)), std::string(ExtrudeSheet::rawValue(direction))});
    return choices;
}

std::vector<PickerOption> endChoices() {
    std::vector<PickerOption> choices;
    for (auto condition : Feature::allEndConditions())
        choices.push_back({std::string(label(condition)), std::string(storedName(condition))});
    return choices;
}

std::vector<PickerOption> resultChoices() {
    std::vector<PickerOption> choices;
    for (auto op : {MKBooleanOp::none, MKBooleanOp::join, MKBooleanOp::cut})
        choices.push_back({std::string(ExtrudeSheet::resultLabel(op)), std::to_string(int(op))});
    return choices;
}

Binding<std::string> boolChoice(std::shared_ptr<ExtrudeSheet> s, bool ExtrudeSheet::*member, Window* window) {
    return {[s, member] { return std::string((*s).*member ? "1" : "0"); },
            [s, member, window](const std::string& v) {
                (*s).*member = v == "1";
                markNeedsUpdate(window);
            }};
}

View drawExtrudeSheet(const std::shared_ptr<ExtrudeSheet>& s, Window* window, MorvoTheme::Appearance a,
                      const Document& document) {
    using namespace sheetform;
    const LengthUnit unit = documentUnit(document);
    auto apply = [s] { s->apply(); };
    auto lengthField = [&](std::string ExtrudeSheet::*member, const std::string& label) {
        TextFieldOptions options;
        options.focused = stateBinding(s, &ExtrudeSheet::depthFocused, window);
        options.onSubmit = apply;
        return labelledRow(label, kLabelWidth,
                           field(stateBinding(s, member, window), kDepthPlaceholder, options)
                               .testId(label == "Depth" ? "depth" : "back"));
    };

    std::vector<View> items{CommandHeader{kExtrudeTitle}.view()};
    const bool usesDepth = s->usesDepth();
    if (usesDepth) {
        items.push_back(lengthField(&ExtrudeSheet::depthText, "Depth"));
        std::vector<View> under{readout(lengthReadout(s->depthText, unit), a), Spacer(0)};
        if (const auto d = s->measuredDistance()) {
            under.push_back(font(Button([s, window] {
                                        s->useMeasured();
                                        markNeedsUpdate(window);
                                    },
                                    Text(cformat("Measured %.4g", *d))),
                                 9)
                                .environment(buttonStyleKey, linkButtonStyle(colorScheme(a)))
                                .environment(controlSizeKey, ControlSize::small)
                                .help("Use the distance between the two things you have selected"));
        }
        items.push_back(HStack(std::move(under), 6));
    } else {
        items.push_back(font(Text(std::string(ExtrudeSheet::depthCaption(s->endCondition))), 10)
                            .foreground(MorvoInk{MorvoInk::Role::secondary}.resolve(a)));
    }

    Binding<std::string> direction{
        [s] { return std::string(ExtrudeSheet::rawValue(s->direction)); },
        [s, window](const std::string& raw) {
            if (auto d = ExtrudeSheet::directionNamed(raw)) s->direction = *d;
            markNeedsUpdate(window);
        }};
    items.push_back(segmented("Direction", directionChoices(), direction).disabled(!usesDepth));

    if (s->direction == ExtrudeSheet::Direction::twoSided && usesDepth) {
        items.push_back(labelledRow("Back", kLabelWidth,
                                    segmented("Back", {{"Blind", "0"}, {"Through All", "1"}},
                                              boolChoice(s, &ExtrudeSheet::secondThrough, window))));
        if (s->secondThrough) {
            items.push_back(caption("The back runs until it clears the body.", a, kTextWidth));
        } else {
            items.push_back(lengthField(&ExtrudeSheet::secondText, "Back"));
            items.push_back(readout(lengthReadout(s->secondText, unit), a));
        }
    }

    const auto& faces = document.selection.selectedFaceNames.get();
    if (s->offersStart()) {
        items.push_back(labelledRow("From", kLabelWidth,
                                    segmented("From", {{"Plane", "0"}, {"Surface", "1"}},
                                              boolChoice(s, &ExtrudeSheet::startFromFace, window))));
        if (s->startFromFace) {
            if (!faces.empty()) {
                items.push_back(caption("Begins on the selected face, and follows it when the model changes \u2014 "
                                        "not a distance frozen when the feature was made.",
                                        a, kTextWidth));
                items.push_back(nameLine(faces.front(), a));
            } else {
                items.push_back(warningCaption(
                    "Pick a flat face in the viewport first. A curved one has no single plane to begin on.", a,
                    kTextWidth));
            }
            if (needsFace(s->endCondition)) {
                if (faces.size() < 2) {
                    const Color orange = systemInks(colorScheme(a)).orange;
                    items.push_back(
                        font(RichText(gfx::AttributedText{{gfx::TextRun{
                                 "Pick a second face: the first is where it starts, the second is where it stops.",
                                 MorvoTheme::font(9)}}}),
                             9)
                            .foreground(orange)
                            .frame(kTextWidth, std::nullopt, Alignment::leading())
                            .fixedSize(false, true));
                } else {
                    items.push_back(caption("Starts at the first face picked, stops at the second.", a, kTextWidth));
                    if (const auto end = s->pickedFaces().end) items.push_back(nameLine("stops at " + *end, a));
                }
            }
        } else {
            items.push_back(labelledRow("", kLabelWidth,
                                        field(stateBinding(s, &ExtrudeSheet::startText, window), "0").testId("start")));
            items.push_back(caption(s->startCaption(), a, kTextWidth));
        }
    }

    if (s->offersAlong()) {
        items.push_back(labelledRow("Along", kLabelWidth,
                                    segmented("Along", {{"Normal", "0"}, {"Edge", "1"}},
                                              boolChoice(s, &ExtrudeSheet::alongEdge, window))));
        if (s->alongEdge) {
            const auto& edges = document.selection.selectedEdgeNames.get();
            if (!edges.empty()) {
                items.push_back(caption("Runs along the selected edge, and follows it when the model changes. The "
                                        "depth is measured ALONG that edge, so a direction at 45\u00B0 to the sketch "
                                        "rises by depth \u00F7 \u221A2.",
                                        a, kTextWidth));
                items.push_back(nameLine(edges.front(), a));
            } else {
                items.push_back(warningCaption("Pick a straight edge in the viewport first. An arc has a different "
                                               "direction at every point, so there is none to run along.",
                                               a, kTextWidth));
            }
        }
    }

    Binding<std::string> end{[s] { return std::string(storedName(s->endCondition)); },
                             [s, window](const std::string& raw) {
                                 if (auto c = endConditionNamed(raw)) s->endCondition = *c;
                                 markNeedsUpdate(window);
                             }};
    items.push_back(labelledRow("End", kLabelWidth, menu("End", endChoices(), end)));
    items.push_back(caption(std::string(ExtrudeSheet::endHelp(s->endCondition)), a, kTextWidth));
    if (needsFace(s->endCondition) && !s->pickedFaces().end)
        items.push_back(warningCaption("Pick the face it should stop at in the viewport.", a, kTextWidth));

    Binding<std::string> result{[s] { return std::to_string(int(s->operation)); },
                                [s, window](const std::string& raw) {
                                    s->setOperation(MKBooleanOp(raw == "0" ? 0 : raw == "2" ? 2 : 1));
                                    markNeedsUpdate(window);
                                }};
    items.push_back(labelledRow("Result", kLabelWidth, menu("Result", resultChoices(), result)));
    items.push_back(labelledRow(
        "Draft", kLabelWidth,
        HStack({field(stateBinding(s, &ExtrudeSheet::draftText, window), "0").testId("draft"),
                font(Text("\u00B0"), 9).foreground(MorvoInk{MorvoInk::Role::tertiary}.resolve(a))},
               4)));
    items.push_back(caption(s->draftCaption(), a, kTextWidth));

    items.push_back(buttonRow([s] { s->cancel(); }, s->applyTitle(), apply, s->canApply()));
    return column(std::move(items), kExtrudeSheetWidth);
}

}  // namespace

View ExtrudeSheet::view(std::shared_ptr<Document> document, Binding<bool> isPresented, SheetToast showToast) {
    return Component([document, isPresented, showToast](BuildContext& bc) -> View {
        // One state per showing: made when the sheet first draws, seeded from
        // the document then, and gone when the sheet closes.
        auto state = bc.state<std::shared_ptr<ExtrudeSheet>>("sheet", nullptr);
        if (!state.get()) {
            auto made = std::make_shared<ExtrudeSheet>(document, isPresented, showToast);
            made->seed();
            state.set(made);
        }
        bc.observeProperty(document->selection.selectedFaceNames);
        bc.observeProperty(document->selection.selectedEdgeNames);
        bc.observeProperty(document->lengthUnit);
        bc.observeWith(&document->shapeGeneration,
                       [document](std::function<void()> tell) { return document->observeShape(std::move(tell)); });
        return drawExtrudeSheet(state.get(), bc.window(), MorvoTheme::appearance(bc.env()), *document)
            .testId("extrudeSheet");
    });
}

}  // namespace morvo
