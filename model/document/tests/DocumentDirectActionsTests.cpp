#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/tests/DirectEditTestSupport.h"
#include "model/replay/tests/ReplayTestShapes.h"
#include "model/sketch/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

using test::blockDocument;
using test::CountingDocument;
using test::featureOf;
using Action = Document::ContextAction;
using Target = EditableParameter::Target;

Feature row(int id, Feature::Kind kind, MKBooleanOp op = MKBooleanOp::none, double value = 10) {
    Feature f;
    f.id = id;
    f.kind = kind;
    f.op = op;
    f.value = value;
    return f;
}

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

    doc->selectedEdgeNames.set({"a", "b"});
    EXPECT_EQ(doc->availableContextActions(), (std::vector<Action>{Action::fillet, Action::chamfer, Action::clearSelection}));
    doc->selectedFaceNames.set({"F1|end"});
    EXPECT_EQ(doc->availableContextActions(), (std::vector<Action>{Action::fillet, Action::chamfer, Action::shell,
                                                                    Action::draft, Action::sketchOnFace,
                                                                    Action::clearSelection}));
    doc->selectedEdgeNames.set({});
    doc->selectedFaceNames.set({curved});
    EXPECT_EQ(doc->availableContextActions(), (std::vector<Action>{Action::shell, Action::draft, Action::clearSelection}));
    doc->selectedFaceNames.set({});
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
        doc->activeParameter.set(p);
        EXPECT_EQ(doc->availableContextActions(), c.offered) << c.value;
    }
    doc->activeParameter.set(std::nullopt);

    // The feature behind the picks.
    struct BehindCase {
        Feature feature;
        std::vector<Action> offered;
    };
    const BehindCase behind[] = {
        {row(5, Feature::Kind::extrude, MKBooleanOp::none), {Action::makeCut, Action::makeJoin}},
        {row(5, Feature::Kind::extrude, MKBooleanOp::join), {Action::makeCut}},
        {row(5, Feature::Kind::revolve, MKBooleanOp::cut), {Action::makeJoin}},
        {row(5, Feature::Kind::fillet), {}},
    };
    doc->directEditSeams.featuresOfSelection = [](Document&) { return std::vector<int>{5, 1}; };
    for (const BehindCase& c : behind) {
        doc->part().features.set({row(1, Feature::Kind::extrude), c.feature});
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
        Feature f = row(1, Feature::Kind::extrude, MKBooleanOp::none, c.value);
        f.valueExpression = "depth";
        doc.part().features.set({f});
        doc.activeParameter.set(valueOf(1, c.value));
        if (c.action == Action::roundValue) {
            doc.roundParameterValue();
        } else {
            doc.flipParameterDirection();
        }
        EXPECT_EQ(featureOf(doc, 1).value, c.after) << c.value;
        EXPECT_EQ(doc.undoStack->size(), c.steps);
        EXPECT_EQ(featureOf(doc, 1).valueExpression.has_value(), c.steps == 0);
        EXPECT_EQ(counted.rebuilds, static_cast<int>(c.steps));
    }
}

TEST(ContextActions, SwitchingJoinAndCut) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    doc.part().features.set({row(1, Feature::Kind::sketch), row(2, Feature::Kind::extrude, MKBooleanOp::none),
                             row(3, Feature::Kind::extrude, MKBooleanOp::join), row(4, Feature::Kind::fillet)});
    struct Case {
        MKBooleanOp op;
        int id;
        std::string said;
        MKBooleanOp after;
    };
    const Case cases[] = {
        {MKBooleanOp::cut, 9, "That feature is no longer here", MKBooleanOp::none},
        {MKBooleanOp::cut, 4, "Fillet does not join or cut \u2014 it has no body to meet", MKBooleanOp::none},
        {MKBooleanOp::cut, 2,
         "There is nothing here yet to cut into \u2014 this is the first thing the model makes", MKBooleanOp::none},
        {MKBooleanOp::join, 3, "", MKBooleanOp::join},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.switchFeatureOperation(c.op, c.id), c.said);
        if (c.id != 9) {
            EXPECT_EQ(featureOf(doc, c.id).op, c.after);
        }
    }
    EXPECT_TRUE(doc.undoStack->empty());
    EXPECT_EQ(counted.rebuilds, 0);

    EXPECT_EQ(doc.switchFeatureOperation(MKBooleanOp::cut, 3), "Now cuts into the body");
    EXPECT_EQ(featureOf(doc, 3).op, MKBooleanOp::cut);
    EXPECT_EQ(doc.undoStack->size(), 1u);
    EXPECT_EQ(counted.rebuilds, 1);

}

TEST(ContextActions, DuplicatingTheFeatureBehindTheSelection) {
    struct Case {
        Feature feature;
        bool duplicates;
        MKBooleanOp copyOp;
    };
    const Case cases[] = {
        {row(2, Feature::Kind::extrude, MKBooleanOp::join), true, MKBooleanOp::join},
        {row(2, Feature::Kind::extrude, MKBooleanOp::none), true, MKBooleanOp::join},
        {row(2, Feature::Kind::revolve, MKBooleanOp::cut), true, MKBooleanOp::cut},
        {row(2, Feature::Kind::fillet), false, MKBooleanOp::none},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        doc.part().features.set({c.feature});
        doc.part().nextFeatureId.set(7);
        doc.directEditSeams.featuresOfSelection = [](Document&) { return std::vector<int>{2}; };
        EXPECT_EQ(doc.canDuplicateSelectionFeature(), c.duplicates);
        auto id = doc.duplicateSelectionFeature();
        if (!c.duplicates) {
            EXPECT_FALSE(id);
            EXPECT_EQ(doc.part().features->size(), 1u);
            EXPECT_TRUE(doc.undoStack->empty());
            continue;
        }
        EXPECT_EQ(id, 7);
        ASSERT_EQ(doc.part().features->size(), 2u);
        EXPECT_EQ(featureOf(doc, 7).kind, c.feature.kind);
        EXPECT_EQ(featureOf(doc, 7).op, c.copyOp);
        EXPECT_EQ(doc.undoStack->size(), 1u);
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

    auto doc = blockDocument(20);
    doc->lastExtrudeDepth.set(5);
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
    auto doc = blockDocument(20);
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
    EXPECT_EQ(doc->selectedFaceNames.get(), (std::vector<std::string>{"F" + std::to_string(boss.id) + "|end"}));
    EXPECT_TRUE(doc->valueInputRequested());
}

TEST(PressPull, RefusalsAddNothing) {
    // An open chain: the profile sentence, the open ends shown.
    auto doc = blockDocument(20);
    auto open = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 20));
    open->addLine(open->addPoint(0, 0), open->addPoint(5, 0));
    open->addLine(open->addPoint(5, 0), open->addPoint(5, 5));
    auto features = doc->part().features->size();
    doc->pressPull();
    EXPECT_TRUE(doc->errorMessage->has_value());
    EXPECT_TRUE(doc->controller().showsOpenEnds.get());
    EXPECT_EQ(doc->part().features->size(), features);
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);

    // A picked face waits for the sketch verbs and the part tools.
    doc->exitSketch();
    doc->errorMessage.set(std::nullopt);
    std::size_t steps = doc->undoStack->size();
    doc->selectedFaceNames.set({"F2|end"});
    doc->pressPull();
    EXPECT_EQ(doc->errorMessage.get(), "Add Sketch on Face is not available in this build yet");
    EXPECT_EQ(doc->undoStack->size(), steps);

    auto empty = test::syncDocument();
    empty->pressPull();
    EXPECT_EQ(empty->errorMessage.get(), "Draw a closed profile first");
}

}  // namespace morvo
