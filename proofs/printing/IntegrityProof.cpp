// Ten sections, each on documents of its own, driven through the verbs,
// the sketch controller and the files a user's actions reach. Only the block
// of the expression section and the stack of the rollback section end the
// proof when missing: every later section would measure nothing.
#include "proofs/printing/IntegrityProof.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "kernel/MKShape.h"
#include "model/cam/Post.h"
#include "model/document/DimensionText.h"
#include "model/persistence/DocumentFile.h"
#include "model/sketch/SketchAnnotations.h"
#include "model/sketch/SketchController.h"
#include "platform/files/Files.h"
#include "proofs/LabelText.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/PrintingClosures.h"
#include "proofs/closures/ProofOrderings.h"

namespace morvo {

using namespace proofsteps;

namespace {

constexpr double kPixel = 0.1;  // the world size of one pixel in the pointer calls

// A constraint added by hand, with a fresh id; unused references stay -1.
std::int64_t addConstraint(Sketch& sketch, MKConstraintKind kind, double value, std::int64_t pointA = -1,
                           std::int64_t pointB = -1, std::int64_t entityA = -1) {
    SketchConstraint constraint;
    constraint.id = sketch.allocateId();
    constraint.kind = kind;
    constraint.value = value;
    constraint.pointA = pointA;
    constraint.pointB = pointB;
    constraint.entityA = entityA;
    sketch.constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(constraint); });
    return constraint.id;
}

// A blind extrude of the pending sketch that joins the solid when there is
// one, as the modelling ribbon's own extrude does.
void extrudeOnto(Document& document, double depth) {
    extrude(document, depth, document.shape() ? MKBooleanOp::join : MKBooleanOp::none);
}

bool near(double a, double b, double within = 1e-6) { return std::fabs(a - b) <= within; }

std::optional<Feature> featureWithId(const Document& document, int id) {
    for (const Feature& feature : document.part().features.get())
        if (feature.id == id) return feature;
    return std::nullopt;
}

std::vector<Feature> featuresOfKind(const Document& document, Feature::Kind kind) {
    std::vector<Feature> found;
    for (const Feature& feature : document.part().features.get())
        if (feature.kind == kind) found.push_back(feature);
    return found;
}

std::vector<Point2D> pointPositions(const Sketch& sketch) {
    std::vector<Point2D> positions;
    for (const SketchPoint& point : sketch.points.get()) positions.push_back(point.position());
    return positions;
}

// Section 1: deletions take their constraints with them.
void sketchDeletions(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    sketch->addRectangle({0, 0}, {40, 20});
    const auto start = sketch->addPoint(60, 0), end = sketch->addPoint(80, 0);
    const auto line = sketch->addLine(start, end);
    addConstraint(*sketch, MKConstraintKind::distance, 20, start, end);
    check(sketch->solve(), "integrity: the dimensioned line solves");

    sketch->deleteSelection({SketchSelection::line(line)});
    const bool solvedAfterLine = sketch->solve();
    const auto& failed = sketch->failedConstraintIds.get();
    check(solvedAfterLine && failed.empty(),
          "integrity: deleting a dimensioned line leaves a sketch that still solves — " + labelText(failed));
    const auto& left = sketch->constraints.get();
    check(std::none_of(left.begin(), left.end(),
                       [&](const SketchConstraint& c) { return c.pointA == start || c.pointB == end; }),
          "integrity: and the dimension went with it");

    const auto centre = sketch->addPoint(100, 0);
    const auto circle = sketch->addCircle(centre, 5);
    addConstraint(*sketch, MKConstraintKind::diameter, 10, -1, -1, circle);
    sketch->deleteSelection({SketchSelection::point(centre)});
    const bool solvedAfterCentre = sketch->solve();
    const auto& rest = sketch->constraints.get();
    check(solvedAfterCentre &&
              std::none_of(rest.begin(), rest.end(), [&](const SketchConstraint& c) { return c.entityA == circle; }),
          "integrity: deleting a circle's centre takes its radius too");

    addConstraint(*sketch, MKConstraintKind::distance, 5, 9001, 9002);
    const auto reread = DocumentFile::SketchFile::fromSketch(*sketch).makeSketch();
    const auto& kept = reread->constraints.get();
    check(std::none_of(kept.begin(), kept.end(), [](const SketchConstraint& c) { return c.pointA == 9001; }) &&
              reread->solve(),
          "integrity: a sketch saved with a dangling constraint opens solving");
}

// Section 2: a typed length means the document's unit unless it says
// otherwise, and angles are never converted.
void typedLengths(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->lengthUnit.set("inches");
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    const auto first = sketch->addPoint(0, 0), second = sketch->addPoint(30, 0);
    const auto lineId = sketch->addLine(first, second);
    const auto dimension = addConstraint(*sketch, MKConstraintKind::distance, 30, first, second);
    sketch->solve();

    const std::string twoInches = "integrity: \"2\" in an inch document is 2 inches — ";
    const auto line = sketch->line(lineId);
    if (!line) {
        check(false, twoInches + "the line just drawn is missing");
        return;
    }
    auto distance = [&] { return sketchPointDistance(*document, line->start, line->end); };

    bool accepted = setDimensionText(*document, dimension, "2");
    check(accepted && near(distance(), 50.8), twoInches + labelText(distance()) + " mm");
    accepted = setDimensionText(*document, dimension, "25mm");
    check(accepted && near(distance(), 25),
          "integrity: a marked unit is believed — 25mm is 25 mm, " + labelText(distance()));
    document->lengthUnit.set("feetInches");
    accepted = setDimensionText(*document, dimension, "1' 6\"");
    check(accepted && near(distance(), 457.2), "integrity: 1' 6\" is 457.2 mm — " + labelText(distance()));
    document->undo();
    check(near(distance(), 25), "integrity: the typed dimension is one undo step — " + labelText(distance()));

    const double before = distance();
    const auto depth = document->undoDepth();
    const bool refused = !setDimensionText(*document, dimension, "wibble");
    check(refused && distance() == before && document->undoDepth() == depth, "integrity: nonsense changes nothing");
    check(angleLabelText(90) == "90" && angleLabelText(12.5) == "12.5",
          "integrity: angles read in degrees whatever the length unit");
}

// Section 3: a file with a feature kind this version does not know is refused
// whole, and this build's own file has nothing of the kind.
void unknownFeatureKinds(const DocumentServices& services) {
    auto bracket = syncDocument(services);
    bracket->loadSampleBracket();
    DocumentFile file = bracket->makeDocumentFile();
    if (!file.features.empty()) file.features.back().kind = "frobnicate";
    const auto path = freshTemporaryFile("newer-feature.morvo");
    try {
        writeFileAtomically(path, file.encoded());
    } catch (...) {
        // Left unwritten, the open below fails the check.
    }

    auto opener = syncDocument(services);
    const std::string message = opener->open(path);
    const auto& location = opener->files.fileURL.get();
    check(message.find("newer version") != std::string::npos && message.find("frobnicate") != std::string::npos &&
              (!location || *location != path),
          "integrity: an unknown feature kind refuses the open, naming it — " + message);
    check(bracket->makeDocumentFile().unknownParts().empty(),
          "integrity: this build's own file has nothing unsupported");
}

// Section 4: a typed value attaches or detaches an expression, and undo
// restores exactly that link. False when the block is missing.
bool typedNumbersAndExpressions(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->setVariable("w", 40);
    rectangleSketch(*document, {0, 0}, {30, 30});
    extrudeOnto(*document, 10);
    const auto block = firstOfKind(*document, Feature::Kind::extrude);
    if (!block) {
        check(false, "integrity: the block builds");
        return false;
    }
    const int id = block->id;
    auto height = [&] { return shapeVolumeOrMinusOne(*document) / 900; };
    auto typeIntoCap = [&](const std::string& text) {
        if (const auto feature = featureWithId(*document, id)) selectEndCap(*document, *feature);
        document->applyTypedValue(text);
    };

    typeIntoCap("w/2");
    typeIntoCap("12");
    document->undo();
    document->setVariable("w", 60);
    check(std::fabs(shapeVolumeOrMinusOne(*document) - 27000) < 0.5,
          "integrity: undoing a typed number brings the expression back — w=60 gives 30 high, " + labelText(height()));

    typeIntoCap("30");
    const auto detached = featureWithId(*document, id);
    check(!detached || !detached->valueExpression, "integrity: the same number typed detaches it");
    document->undo();
    const auto reattached = featureWithId(*document, id);
    check(reattached && reattached->valueExpression == "w/2", "integrity: and undo reattaches it");

    document->setFeatureValue(id, true, 15);
    document->setVariable("w", 100);
    check(std::fabs(shapeVolumeOrMinusOne(*document) - 13500) < 0.5,
          "integrity: setValue on an expression-driven feature sticks — " + labelText(height()));
    return true;
}

// Section 5: deleting a feature above the rollback bar keeps what the bar
// rolled back rolled back. False when the stack is missing.
bool rollbackAndDeletion(const DocumentServices& services) {
    auto document = syncDocument(services);
    const struct {
        double offset;
        Point2D low, high;
    } layers[] = {{0, {0, 0}, {30, 30}}, {10, {5, 5}, {25, 25}}, {15, {10, 10}, {20, 20}}};
    for (const auto& layer : layers) {
        rectangleSketch(*document, layer.low, layer.high, datum(SketchPlane::Base::xy, layer.offset));
        extrudeOnto(*document, 10);
        document->exitSketch();
    }
    const auto extrudes = featuresOfKind(*document, Feature::Kind::extrude);
    const auto& features = document->part().features.get();
    const auto third = extrudes.size() == 3 ? std::find_if(features.begin(), features.end(),
                                                           [&](const Feature& f) { return f.id == extrudes[2].id; })
                                            : features.end();
    if (third == features.end()) {
        check(false, "integrity: three extrudes");
        return false;
    }
    document->setRollbackIndex(third - features.begin());
    document->deleteFeature(extrudes[1].id);

    const auto& all = document->part().features.get();
    const auto bar = document->part().rollbackIndex.get();
    const std::size_t active =
        bar ? std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(*bar, 0)), all.size()) : all.size();
    auto isActive = [&](int featureId) {
        return std::any_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(active),
                           [&](const Feature& f) { return f.id == featureId; });
    };
    check(!isActive(extrudes[2].id) && isActive(extrudes[0].id),
          "integrity: deleting above the bar keeps the rolled-back extrude rolled back");
    return true;
}

// Sections 6 and 7 share the picking sketch: the 20 × 20 square.
void sketchPickingAndTools(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    SketchController& controller = document->controller();
    controller.setSnappingEnabled(false);
    sketch->addRectangle({0, 0}, {20, 20});
    sketch->solve();
    controller.setTool(SketchTool::select);
    const auto& lines = sketch->lines.get();
    const auto l1 = SketchSelection::line(lines.size() > 0 ? lines[0].id : -1);
    const auto l2 = SketchSelection::line(lines.size() > 1 ? lines[1].id : -1);
    using Selection = std::unordered_set<SketchSelection>;

    // Section 6: the pointer as a user moves it.
    const auto undoBefore = document->undoDepth();
    const auto positionsBefore = pointPositions(*sketch);
    controller.press(false, {10, 0}, kPixel);
    controller.drag({10.05, 0.02}, kPixel);
    const bool dragged = controller.endDrag();
    check(!dragged && controller.selection.get() == Selection{l1} && pointPositions(*sketch) == positionsBefore,
          "integrity: a press that doesn't move selects the edge and moves nothing");
    check(document->undoDepth() == undoBefore,
          "integrity: and leaves no undo step — " +
              labelText(static_cast<std::int64_t>(document->undoDepth()) - static_cast<std::int64_t>(undoBefore)));

    const bool armedOnNew = controller.press(true, {20, 10}, kPixel);
    controller.click(true, {20, 10}, kPixel);
    check(!armedOnNew && controller.selection.get() == Selection{l1, l2},
          "integrity: ⇧-click adds to the selection — " + labelText(controller.selection.get().size()) + " selected");

    const bool armedOnSelected = controller.press(true, {10, 0}, kPixel);
    check(armedOnSelected, "integrity: ⇧-press on a selected edge of several grabs the group");
    controller.endDrag();

    controller.setPickedRegionSeeds({});
    controller.press(false, {10, 10}, kPixel);
    controller.endBoxSelection(false);
    check(controller.pickedRegionSeeds.get().size() == 1 && controller.selection.get().empty(),
          "integrity: a click inside a closed area picks it for the extrude");

    // Section 7: a fixed point stays where it is fixed.
    const SketchPoint fixed = sketch->points.get().front();
    addConstraint(*sketch, MKConstraintKind::fixed, 0, fixed.id);
    sketch->solve();
    controller.press(false, fixed.position(), kPixel);
    controller.drag({fixed.x + 5, fixed.y + 5}, kPixel);
    controller.endDrag();
    const auto after = sketch->point(fixed.id);
    check(after && after->position() == fixed.position(),
          "integrity: dragging a fixed point leaves it where it is fixed");
}

// Section 7, the other two sketches: trimming the middle of a line, and an
// inverted circle.
void trimsAndInvertedCircles(const DocumentServices& services) {
    auto trimmed = syncDocument(services);
    auto sketch = trimmed->addSketch(datum(SketchPlane::Base::xy));
    const auto lineA = sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(30, 0));
    addConstraint(*sketch, MKConstraintKind::horizontal, 0, -1, -1, lineA);
    sketch->addLine(sketch->addPoint(10, -5), sketch->addPoint(10, 5));
    sketch->addLine(sketch->addPoint(20, -5), sketch->addPoint(20, 5));
    sketch->solve();
    try {
        sketch->trim(lineA, {15, 0});
    } catch (...) {
        // A refused trim leaves the line whole, which the check shows.
    }
    std::vector<Span> spans;
    for (const SketchLine& line : sketch->lines.get())
        if (const auto span = lineSpanOnXAxis(line, *sketch)) spans.push_back(*span);
    sortSpans(spans);
    const bool bothEnds = spans.size() == 2 && near(spans[0].first, 0) && near(spans[0].second, 10) &&
                          near(spans[1].first, 20) && near(spans[1].second, 30);
    check(bothEnds && sketch->solve(),
          "integrity: trimming the middle of a line leaves both ends — " + labelText(spans));

    auto inverted = syncDocument(services);
    auto ring = inverted->addSketch(datum(SketchPlane::Base::xy));
    const auto circle = ring->addCircle(ring->addPoint(-30, 0), 5);
    ring->addRectangle({0, 0}, {20, 10});
    ring->solve();
    ring->invertedSeeds.set({Point2D{-30, 0}});
    const auto profile = ring->profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    const std::size_t loopCount = loops ? loops->size() : 0;
    const auto ids = ring->profileLoopEntityIds();
    std::vector<std::size_t> idCounts;
    bool circleListed = false;
    for (const auto& list : ids) {
        idCounts.push_back(list.size());
        circleListed = circleListed || std::find(list.begin(), list.end(), circle) != list.end();
    }
    check(loopCount == 1 && ids.size() == 1 && ids[0].size() == (*loops)[0].size() && !circleListed,
          "integrity: an inverted circle's loop and its ids go together — " + labelText(loopCount) + " loops, " +
              labelText(idCounts) + " ids");
}

// Section 8: the expression grammar, row by row, each row stopping at its
// first expression that fails.
void expressionGrammar() {
    const auto variables = expressionFixtureVariables();
    const auto& fixtures = expressionFixtures();
    for (std::size_t row = 0; row < fixtures.size();) {
        const std::string label = fixtures[row].check;
        bool holds = true;
        for (; row < fixtures.size() && fixtures[row].check == label; ++row)
            holds = holds && evaluatesTo(fixtures[row].text, variables, fixtures[row].expected);
        check(holds, label);
    }
    bool noValue = true;
    for (const char* text : {"sqrt(-1)", "min()", "sin(1, 2)", "frob(2)"})
        noValue = noValue && !ExpressionParser::evaluate(text).has_value();
    check(noValue, "expressions: a function outside its domain or with the wrong count is no value");
}

Post grblPost() {
    Post post;
    post.id = "grbl";
    post.name = "GRBL";
    post.header = "G21 G90 G17 G94 G40 G49 G80\n(Morvo.Co — {name} — {date})";
    post.footer = "M5\nM30";
    post.toolChange = "M5\nT{t} M6\n(tool: {tool})\nS{s} M3";
    post.rapid = "G0 X{x} Y{y} Z{z}";
    post.feed = "G1 X{x} Y{y} Z{z} F{f}";
    post.arc = "{g} X{x} Y{y} Z{z} I{i} J{j} F{f}";
    post.decimals = 3;
    return post;
}

// Section 9: a solid that is only partly built is never exported.
void partBuiltSolids(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->loadSampleBracket();
    document->addFillet({}, 100000);
    const auto path = freshTemporaryFile("partial.step");
    const std::string refused = document->exportSTEP(path, false);
    std::error_code ignored;
    check(document->shape() && refused.find("didn't fully rebuild") != std::string::npos &&
              !std::filesystem::exists(path, ignored),
          "integrity: a part-built solid is not exported — " + refused);
    document->undo();
    check(document->exportSTEP(path, false).starts_with("Exported"), "integrity: once it builds, it exports");
}

// Section 10: a failed fillet, building on past it, posting, suppressing it.
void failedFillet(const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {30, 30});
    extrudeOnto(*document, 10);
    document->exitSketch();
    document->addFillet({}, 100000);
    const auto fillet = lastOfKind(*document, Feature::Kind::fillet);
    rectangleSketch(*document, {10, 10}, {20, 20}, datum(SketchPlane::Base::xy, 10));
    extrudeOnto(*document, 5);
    document->exitSketch();

    const double volume = shapeVolumeOrMinusOne(*document);
    check(std::fabs(volume - 9500) < 0.5,
          "integrity: the boss after a failed fillet still builds — " + labelText(volume) + " mm³");
    check(failedInTheTree(*document, fillet), "integrity: and the fillet is marked failed in the tree");

    document->setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {0, 0, 1},
                         std::nullopt, std::nullopt);
    const auto refusal = document->postCheck(grblPost());
    check(refusal && refusal->find("didn't fully rebuild") != std::string::npos,
          "integrity: a part with a failed feature is not posted");

    if (fillet) document->toggleSuppressed(fillet->id);
    check(document->messages.failedFeatures.get().empty() && !document->messages.buildFailure.get(),
          "integrity: suppressed, it is no longer a failure");
}

}  // namespace

double sketchPointDistance(Document& document, std::int64_t first, std::int64_t second) {
    const auto sketch = document.controller().sketch.get();
    if (!sketch) return -1;
    const auto a = sketch->point(first), b = sketch->point(second);
    if (!a || !b) return -1;
    return std::hypot(b->x - a->x, b->y - a->y);
}

void proofIntegrity(const DocumentServices& services) {
    sketchDeletions(services);
    typedLengths(services);
    unknownFeatureKinds(services);
    if (!typedNumbersAndExpressions(services)) return;
    if (!rollbackAndDeletion(services)) return;
    sketchPickingAndTools(services);
    trimsAndInvertedCircles(services);
    expressionGrammar();
    partBuiltSolids(services);
    failedFillet(services);
}

void integritySuite(Document*, const DocumentServices& services) { proofIntegrity(services); }

}  // namespace morvo
