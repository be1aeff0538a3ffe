#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/DirectEditTestSupport.h"
#include "model/part/NotAvailable.h"
#include "model/testing/ReplayTestShapes.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

using test::blockDocument;
using test::CountingDocument;
using test::featureOf;
using test::makeFeature;
using Kind = Feature::Kind;
using Action = Document::ContextAction;
using Target = EditableParameter::Target;

EditableParameter valueOf(int featureId, double value) {
    EditableParameter p;
    p.featureId = featureId;
    p.value = value;
    p.axis = {0, 0, 1};
    p.target.value = Target::OwnValue{};
    return p;
}

}  // namespace

TEST(ContextActions, TheOfferedListFollowsTheSelection) {
    auto doc = Document::make(nullptr);
    MKShapeRef block = MKKernel::extrudeLoops({test::rectangleLoop(0, 0, 10, 10)}, MKPlane{}, 5, false, "F1");
    MKShapeRef post = MKKernel::extrudeLoops({test::circleLoop(30, 0, 3)}, MKPlane{}, 5, false, "F2");
    doc->setShape(MKKernel::compoundOf({block, post}));
    std::string curved;
    for (std::int64_t id = 1; id <= doc->shape()->faceCount(); ++id) {
        auto name = doc->shape()->nameForFaceId(id);
        if (name && !doc->shape()->planeForFaceNamed(*name)) curved = *name;
    }
    ASSERT_FALSE(curved.empty());

    doc->selection.selectedEdgeNames.set({"a", "b"});
    EXPECT_EQ(doc->availableContextActions(),
              (std::vector<Action>{Action::fillet, Action::chamfer, Action::clearSelection}));
    doc->selection.selectedFaceNames.set({"F1|end"});
    EXPECT_EQ(doc->availableContextActions(),
              (std::vector<Action>{Action::fillet, Action::chamfer, Action::shell, Action::draft, Action::sketchOnFace,
                                   Action::clearSelection}));
    doc->selection.selectedEdgeNames.set({});
    doc->selection.selectedFaceNames.set({curved});
    EXPECT_EQ(doc->availableContextActions(),
              (std::vector<Action>{Action::shell, Action::draft, Action::clearSelection}));
    doc->selection.selectedFaceNames.set({});
    EXPECT_TRUE(doc->availableContextActions().empty());

    // The value in hand.
    struct ValueCase {
        EditableParameter::Kind kind;
        bool ownValue;
        double value;
        std::vector<Action> offered;
    };
    const ValueCase values[] = {
        {EditableParameter::Kind::linear, true, 12.5, {Action::flipDirection, Action::roundValue}},
        {EditableParameter::Kind::linear, true, 12, {Action::flipDirection}},
        {EditableParameter::Kind::angular, true, 12.5, {}},
        {EditableParameter::Kind::linear, false, 12.5, {}},
    };
    for (const ValueCase& c : values) {
        EditableParameter p = valueOf(1, c.value);
        p.kind = c.kind;
        if (!c.ownValue) p.target.value = Target::SketchConstraint{1, 1};
        doc->selection.activeParameter.set(p);
        EXPECT_EQ(doc->availableContextActions(), c.offered) << c.value;
    }
    doc->selection.activeParameter.set(std::nullopt);

    // The feature behind the picks.
    struct BehindCase {
        Feature feature;
        std::vector<Action> offered;
    };
    const BehindCase behind[] = {
        {makeFeature(5, Kind::extrude, {}, 10), {Action::makeCut, Action::makeJoin}},
        {makeFeature(5, Kind::extrude, {}, 10, MKBooleanOp::join), {Action::makeCut}},
        {makeFeature(5, Kind::revolve, {}, 10, MKBooleanOp::cut), {Action::makeJoin}},
        {makeFeature(5, Kind::fillet, {}, 10), {}},
    };
    doc->services().part.featuresOfSelection = [](Document&) { return std::vector<int>{5, 1}; };
    for (const BehindCase& c : behind) {
        doc->part().features.set({makeFeature(1, Kind::extrude, {}, 10), c.feature});
        EXPECT_EQ(doc->availableContextActions(), c.offered);
    }
    EXPECT_EQ(Document::title(Action::roundValue), "Round to Whole Millimetres");
    EXPECT_EQ(Document::title(Action::pressPull), "Push / Pull");
}

TEST(ContextActions, RoundingAndFlippingTheValueInHand) {
    struct Case {
        Action action;
        double value;
        double after;
        std::size_t steps;
    };
    const Case cases[] = {
        {Action::roundValue, 12.5, 13, 1},
        {Action::roundValue, -12.5, -13, 1},
        {Action::roundValue, 12.0000000001, 12.0000000001, 0},
        {Action::flipDirection, 10, -10, 1},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        Feature f = makeFeature(1, Kind::extrude, {}, c.value);
        f.valueExpression = "depth";
        doc.part().features.set({f});
        doc.selection.activeParameter.set(valueOf(1, c.value));
        if (c.action == Action::roundValue) {
            doc.roundParameterValue();
        } else {
            doc.flipParameterDirection();
        }
        EXPECT_EQ(featureOf(doc, 1).value, c.after) << c.value;
        EXPECT_EQ(doc.history.undoStack->size(), c.steps);
        EXPECT_EQ(featureOf(doc, 1).valueExpression.has_value(), c.steps == 0);
        EXPECT_EQ(counted.rebuilds, static_cast<int>(c.steps));
    }
}

TEST(ContextActions, SwitchingJoinAndCut) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    doc.part().features.set({makeFeature(1, Kind::sketch, {}, 10), makeFeature(2, Kind::extrude, {}, 10),
                             makeFeature(3, Kind::extrude, {}, 10, MKBooleanOp::join),
                             makeFeature(4, Kind::fillet, {}, 10)});
    struct Case {
        MKBooleanOp op;
        int id;
        std::string said;
        MKBooleanOp after;
    };
    const Case cases[] = {
        {MKBooleanOp::cut, 9, "That feature is no longer here", MKBooleanOp::none},
        {MKBooleanOp::cut, 4, "Fillet does not join or cut \u2014 it has no body to meet", MKBooleanOp::none},
        {MKBooleanOp::cut, 2, "There is nothing here yet to cut into \u2014 this is the first thing the model makes",
         MKBooleanOp::none},
        {MKBooleanOp::join, 3, "", MKBooleanOp::join},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.switchFeatureOperation(c.op, c.id), c.said);
        if (c.id != 9) {
            EXPECT_EQ(featureOf(doc, c.id).op, c.after);
        }
    }
    EXPECT_TRUE(doc.history.undoStack->empty());
    EXPECT_EQ(counted.rebuilds, 0);

    EXPECT_EQ(doc.switchFeatureOperation(MKBooleanOp::cut, 3), "Now cuts into the body");
    EXPECT_EQ(featureOf(doc, 3).op, MKBooleanOp::cut);
    EXPECT_EQ(doc.history.undoStack->size(), 1u);
    EXPECT_EQ(counted.rebuilds, 1);
}

TEST(ContextActions, DuplicatingTheFeatureBehindTheSelection) {
    struct Case {
        Feature feature;
        bool duplicates;
        MKBooleanOp copyOp;
    };
    const Case cases[] = {
        {makeFeature(2, Kind::extrude, {}, 10, MKBooleanOp::join), true, MKBooleanOp::join},
        {makeFeature(2, Kind::extrude, {}, 10), true, MKBooleanOp::join},
        {makeFeature(2, Kind::revolve, {}, 10, MKBooleanOp::cut), true, MKBooleanOp::cut},
        {makeFeature(2, Kind::fillet, {}, 10), false, MKBooleanOp::none},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        doc.part().features.set({c.feature});
        doc.part().nextFeatureId.set(7);
        doc.services().part.featuresOfSelection = [](Document&) { return std::vector<int>{2}; };
        EXPECT_EQ(doc.canDuplicateSelectionFeature(), c.duplicates);
        auto id = doc.duplicateSelectionFeature();
        if (!c.duplicates) {
            EXPECT_FALSE(id);
            EXPECT_EQ(doc.part().features->size(), 1u);
            EXPECT_TRUE(doc.history.undoStack->empty());
            continue;
        }
        EXPECT_EQ(id, 7);
        ASSERT_EQ(doc.part().features->size(), 2u);
        EXPECT_EQ(featureOf(doc, 7).kind, c.feature.kind);
        EXPECT_EQ(featureOf(doc, 7).op, c.copyOp);
        EXPECT_EQ(doc.history.undoStack->size(), 1u);
    }
    CountingDocument counted;
    EXPECT_FALSE(counted.doc->canEditSelectionSketch());
    EXPECT_EQ(counted.doc->mirrorInSketch(), "Mirror works in a sketch");
    EXPECT_FALSE(counted.doc->canMirrorInSketch());
}

TEST(PressPull, ACutWithASketchGoesThroughTheWholeBody) {
    auto empty = test::syncDocument();
    auto sketch = empty->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({0, 0}, {20, 20});
    EXPECT_EQ(empty->cutWithSketch(), "There is nothing here yet to cut into");
    empty->exitSketch();
    auto unsketched = test::syncDocument();
    EXPECT_EQ(unsketched->cutWithSketch(), "Draw a closed profile to cut with");

    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    doc->tools.lastExtrudeDepth.set(5);
    auto cutter = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    cutter->addRectangle({5, 5}, {15, 15});
    EXPECT_EQ(doc->cutWithSketch(), "Cut through the body");
    const Feature& cut = doc->part().features.get().back();
    EXPECT_EQ(cut.op, MKBooleanOp::cut);
    EXPECT_EQ(cut.endCondition, Feature::EndCondition::throughAll);
    EXPECT_EQ(cut.value, 5);
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);
    ASSERT_TRUE(doc->shape());
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 20 * 20 * 20 - 10 * 10 * 20, 1e-3);
}

TEST(PressPull, AClosedSketchBecomesAJoinedBossWithItsDepthInHand) {
    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    auto top = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 20));
    top->addRectangle({5, 5}, {15, 15});
    auto features = doc->part().features->size();
    doc->pressPull();
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    ASSERT_EQ(doc->part().features->size(), features + 1);
    const Feature& boss = doc->part().features.get().back();
    EXPECT_EQ(boss.kind, Feature::Kind::extrude);
    EXPECT_EQ(boss.value, 10);
    EXPECT_EQ(boss.op, MKBooleanOp::join);
    EXPECT_TRUE(boss.followsDragDirection);
    EXPECT_EQ(doc->selection.selectedFaceNames.get(),
              (std::vector<std::string>{"F" + std::to_string(boss.id) + "|end"}));
    EXPECT_TRUE(doc->valueInputRequested());
}

TEST(PressPull, RefusalsAddNothing) {
    // An open chain: the profile sentence, the open ends shown.
    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    auto open = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 20));
    open->addLine(open->addPoint(0, 0), open->addPoint(5, 0));
    open->addLine(open->addPoint(5, 0), open->addPoint(5, 5));
    auto features = doc->part().features->size();
    doc->pressPull();
    EXPECT_TRUE(doc->messages.errorMessage->has_value());
    EXPECT_TRUE(doc->controller().showsOpenEnds.get());
    EXPECT_EQ(doc->part().features->size(), features);
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);

    // A picked flat face opens a sketch on it, and nothing is pulled yet.
    doc->exitSketch();
    doc->messages.errorMessage.set(std::nullopt);
    std::size_t steps = doc->history.undoStack->size();
    features = doc->part().features->size();
    doc->selection.selectedFaceNames.set({"F2|end"});
    doc->pressPull();
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);
    EXPECT_EQ(doc->part().features->size(), features + 1);
    EXPECT_EQ(doc->controller().sketch.get()->planeRef.get(), PlaneRef::face("F2|end"));

    auto empty = test::syncDocument();
    empty->pressPull();
    EXPECT_EQ(empty->messages.errorMessage.get(), "Draw a closed profile first");
}

TEST(ContextActions, MakeJoinFromTheMenuShowsItsAnswer) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    doc.part().features.set({makeFeature(1, Kind::sketch, {}, 10), makeFeature(2, Kind::extrude, {}, 10),
                             makeFeature(3, Kind::extrude, {}, 10, MKBooleanOp::cut)});
    // The menu's Make Join shows the answer as the document's message.
    doc.services().part.featuresOfSelection = [](Document&) { return std::vector<int>{3}; };
    doc.performContextAction(Action::makeJoin);
    EXPECT_EQ(doc.messages.errorMessage.get(), "Now joins onto the body");
    EXPECT_EQ(featureOf(doc, 3).op, MKBooleanOp::join);
}

TEST(ContextActions, AFilletFromTheMenuPicksItsFaceAfterTheRebuild) {
    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    ASSERT_TRUE(doc->shape());
    std::string edge = *doc->shape()->nameForEdgeId(1);
    doc->selectEdge(1, false);
    doc->tools.lastFilletRadius.set(1.5);
    doc->performContextAction(Action::fillet);
    const Feature& fillet = doc->part().features.get().back();
    ASSERT_EQ(fillet.kind, Feature::Kind::fillet);
    EXPECT_EQ(fillet.value, 1.5);
    ASSERT_FALSE(doc->selection.selectedFaceNames->empty());
    EXPECT_TRUE(doc->selection.selectedFaceNames.get()[0].starts_with("F" + std::to_string(fillet.id) + "|"));
    EXPECT_TRUE(doc->valueInputRequested());
}

TEST(DriveDistance, TheTwoFacesMoveApartByAFeaturesValue) {
    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    EXPECT_EQ(doc->driveDistance(0), "A distance has to be positive");
    EXPECT_EQ(doc->driveDistance(30), "Select the two faces the distance is between");

    // The end face offers the extrude's height, which drives the distance.
    doc->selection.selectedFaceNames.set({"F2|end", "F2|start"});
    EXPECT_EQ(doc->driveDistance(20), "Already that distance");
    EXPECT_EQ(doc->driveDistance(30), "Set to 30 mm");
    EXPECT_EQ(featureOf(*doc, 2).value, 30);
    EXPECT_EQ(doc->selection.selectedFaceNames.get(), (std::vector<std::string>{"F2|end", "F2|start"}));
    EXPECT_TRUE(doc->rebuildState.rebuildsSynchronously.get());

    doc->selection.selectedFaceNames.set({"F2|end"});
    doc->selection.selectedEdgeNames.set({*doc->shape()->nameForEdgeId(1)});
    EXPECT_EQ(doc->driveDistance(12), "Driving works between two faces");
}

TEST(FilletFeedback, TheExplanationCountsTheEdgesAndNamesARadiusThatWorks) {
    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    EXPECT_FALSE(doc->rejectedFilletMessage());
    EXPECT_FALSE(doc->largestWorkingFilletRadius());
    EXPECT_EQ(doc->selectRejectedFilletEdges(), 0);

    // The fillet is the first step: nothing before it to try radii on.
    doc->messages.rejectedFillet.set(RejectedFillet{"F1", 5, {1}, {"a"}});
    EXPECT_EQ(doc->rejectedFilletMessage(),
              "1 edge could not take a 5 mm fillet. No smaller radius works for all of them either \u2014 "
              "fillet them separately, or change the geometry they meet.");
    doc->messages.rejectedFillet.set(RejectedFillet{"F1", 2.5, {1, 2}, {"a"}});
    EXPECT_EQ(doc->rejectedFilletMessage(),
              "2 edges could not take a 2.50 mm fillet. No smaller radius works for all of them either \u2014 "
              "fillet them separately, or change the geometry they meet.");

    // A 25 mm round asked of an edge of the 20 mm block: the radii are
    // tried on the block as it stood before the fillet's step.
    std::string edge = *doc->shape()->nameForEdgeId(1);
    doc->addFillet({edge}, 1);
    int fillet = doc->part().features.get().back().id;
    doc->messages.rejectedFillet.set(RejectedFillet{"F" + std::to_string(fillet), 25, {1}, {edge}});
    auto working = doc->largestWorkingFilletRadius();
    ASSERT_TRUE(working);
    EXPECT_GT(*working, 0);
    EXPECT_LT(*working, 25);
    auto message = doc->rejectedFilletMessage();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with("1 edge could not take a 25 mm fillet. ")) << *message;
    EXPECT_TRUE(message->ends_with(" mm works for every edge you picked.")) << *message;

    EXPECT_EQ(doc->selectRejectedFilletEdges(), static_cast<int>(doc->rejectedFilletEdgeIds().size()));

    // Edges beyond the solid's count are not shown; the selection stays.
    doc->selection.selectedFaceNames.set({"F2|end"});
    doc->messages.rejectedFillet.set(RejectedFillet{"F3", 5, {0, 900, 901}, {edge}});
    EXPECT_TRUE(doc->rejectedFilletEdgeIds().empty());
    EXPECT_EQ(doc->selectRejectedFilletEdges(), 0);
    EXPECT_EQ(doc->selection.selectedFaceNames.get(), (std::vector<std::string>{"F2|end"}));
}

TEST(ContextActions, ADishDomesOnlyTheFirstFaceAndAFaceSketchOpensOnTheFace) {
    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    doc->tools.lastDomeHeight.set(0);
    doc->selection.selectedFaceNames.set({"F2|end", "F2|start"});
    doc->performContextAction(Action::dish);
    const Feature& dome = doc->part().features.get().back();
    EXPECT_EQ(dome.kind, Feature::Kind::dome);
    EXPECT_EQ(dome.value, -4);
    EXPECT_EQ(dome.faceNames, (std::vector<std::string>{"F2|end"}));

    auto steps = doc->history.undoStack->size();
    doc->selection.selectedFaceNames.set({"F2|start"});
    doc->performContextAction(Action::sketchOnFace);
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);
    EXPECT_EQ(doc->controller().sketch.get()->planeRef.get(), PlaneRef::face("F2|start"));
}

}  // namespace morvo
