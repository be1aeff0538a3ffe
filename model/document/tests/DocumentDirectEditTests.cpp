#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/DirectEditTestSupport.h"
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
using Target = EditableParameter::Target;

// An extrude's height as the part tools would offer it.
EditableParameter heightOf(int featureId, double value, MKVec3 anchor = {10, 10, 10}) {
    EditableParameter p;
    p.featureId = featureId;
    p.label = "Height";
    p.unit = "mm";
    p.value = value;
    p.anchor = anchor;
    p.axis = {0, 0, 2};  // not unit: the document normalises it
    p.sense = 1;
    p.holdsSign = true;
    p.target.value = Target::OwnValue{};
    return p;
}

}  // namespace

TEST(DirectEditing, TheSelectionsValuesSplitIntoActiveAndCompanionsOutsideTheDrawingWorkspaces) {
    struct Case {
        Document::Mode mode;
        bool offers;
    };
    const Case cases[] = {
        {Document::Mode::modeling, true},     {Document::Mode::sketching, true}, {Document::Mode::drawing, false},
        {Document::Mode::manufacture, false}, {Document::Mode::printing, false},
    };
    for (const Case& c : cases) {
        auto doc = Document::make(nullptr);
        EditableParameter a = heightOf(1, 10), b = heightOf(2, 5), d = heightOf(3, 7);
        doc->services().part.editableParametersOfSelection = [&](Document&) {
            return std::vector<EditableParameter>{a, b, d};
        };
        doc->services().part.facesSharingParameter = [](Document&, const EditableParameter& p) {
            return std::vector<std::int64_t>{p.featureId, 9};
        };
        doc->setMode(c.mode);
        doc->refreshEditableParameters();
        if (!c.offers) {
            EXPECT_FALSE(doc->selection.activeParameter->has_value());
            EXPECT_TRUE(doc->selection.companionParameters->empty());
            EXPECT_FALSE(doc->renderer().grip);
            EXPECT_TRUE(doc->renderer().movedFaceIds.empty());
            continue;
        }
        EXPECT_EQ(doc->selection.activeParameter.get(), a);
        EXPECT_EQ(doc->selection.companionParameters.get(), (std::vector<EditableParameter>{b, d}));
        ASSERT_TRUE(doc->renderer().grip);
        EXPECT_EQ(doc->renderer().grip->axis, (std::array<float, 3>{0, 0, 1}));
        EXPECT_EQ(doc->renderer().movedFaceIds, (std::vector<std::int64_t>{1, 9, 2, 3}));

        // During a drag the moved faces stay those of its start.
        doc->selection.isDraggingParameter.set(true);
        doc->services().part.facesSharingParameter = [](Document&, const EditableParameter&) {
            return std::vector<std::int64_t>{42};
        };
        doc->refreshEditableParameters();
        EXPECT_EQ(doc->renderer().movedFaceIds, (std::vector<std::int64_t>{1, 9, 2, 3}));

        doc->clearEditableParameters();
        EXPECT_FALSE(doc->selection.activeParameter->has_value());
        EXPECT_FALSE(doc->renderer().grip);
        EXPECT_FALSE(doc->selection.isDraggingParameter.get());
    }
}

TEST(DirectEditing, SelectingAFeaturesFacePrefersItsEndAndNeverMatchesALongerId) {
    auto doc = Document::make(nullptr);
    MKShapeRef f31 = MKKernel::extrudeLoops({test::rectangleLoop(0, 0, 10, 10)}, MKPlane{}, 5, false, "F31");
    MKShapeRef f3 = MKKernel::extrudeLoops({test::rectangleLoop(20, 0, 30, 10)}, MKPlane{}, 5, false, "F3");
    MKShapeRef both = MKKernel::compoundOf({f31, f3});
    std::int64_t end = both->faceIdForName("F3|end");
    ASSERT_NE(end, 0);
    std::int64_t lowestOfF3 = 0;
    for (std::int64_t id = 1; id <= both->faceCount() && !lowestOfF3; ++id)
        if (both->nameForFaceId(id)->starts_with("F3|")) lowestOfF3 = id;
    ASSERT_LT(lowestOfF3, end);  // the end face wins although it is not the first

    doc->setShape(both);
    doc->selectFaceNamed(3, true);
    EXPECT_EQ(doc->selection.selectedFaceNames.get(), (std::vector<std::string>{"F3|end"}));
    EXPECT_TRUE(doc->valueInputRequested());

    doc->setShape(f31);
    doc->clearSelection();
    doc->selectFaceNamed(3, false);
    EXPECT_TRUE(doc->selection.selectedFaceNames->empty());

    // Newest feature of a kind: its end face, with the value field asked for.
    doc->setShape(both);
    doc->part().features.set({makeFeature(3, Kind::extrude, {}, 5), makeFeature(31, Kind::extrude, {}, 5)});
    auto serial = doc->selection.valueInputRequestSerial.get();
    doc->selectNewestFeature(Feature::Kind::extrude);
    EXPECT_EQ(doc->selection.selectedFaceNames.get(), (std::vector<std::string>{"F31|end"}));
    EXPECT_EQ(doc->selection.valueInputRequestSerial.get(), serial + 1);
    doc->selectNewestFeature(Feature::Kind::fillet);
    EXPECT_EQ(doc->selection.selectedFaceNames.get(), (std::vector<std::string>{"F31|end"}));
}

TEST(DirectEditing, TypedTextIsALengthThenANumberThenAnExpression) {
    struct Case {
        std::string unit;
        EditableParameter::Kind kind;
        std::string text;
        double value;
        std::optional<std::string> expression;
    };
    const Case cases[] = {
        {"inches", EditableParameter::Kind::linear, "12.5", 317.5, std::nullopt},
        {"millimetres", EditableParameter::Kind::linear, " \t25mm ", 25, std::nullopt},
        {"inches", EditableParameter::Kind::angular, "45", 45, std::nullopt},
        {"millimetres", EditableParameter::Kind::linear, "w/2", 20, "w/2"},
        {"millimetres", EditableParameter::Kind::linear, "1/2", 0.5, std::nullopt},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        doc.lengthUnit.set(c.unit);
        doc.part().variables.set({{"w", 40}});
        Feature row = makeFeature(1, Kind::extrude, {}, 10);
        row.valueExpression = "old";
        doc.part().features.set({row});
        EditableParameter p = heightOf(1, 10);
        p.kind = c.kind;
        doc.selection.activeParameter.set(p);
        doc.applyTypedValue(c.text);
        EXPECT_DOUBLE_EQ(featureOf(doc, 1).value, c.value) << c.text;
        EXPECT_EQ(featureOf(doc, 1).valueExpression, c.expression) << c.text;
        EXPECT_EQ(doc.history.undoStack->size(), 1u) << c.text;
        EXPECT_FALSE(doc.messages.errorMessage->has_value());
    }

    CountingDocument counted;
    Document& doc = *counted.doc;
    doc.part().features.set({makeFeature(1, Kind::extrude, {}, 10)});
    doc.selection.activeParameter.set(heightOf(1, 10));
    doc.applyTypedValue("  abc ");
    EXPECT_EQ(doc.messages.errorMessage.get(),
              "\u201C"
              "abc"
              "\u201D is not a value or expression");
    EXPECT_EQ(featureOf(doc, 1).value, 10);
    EXPECT_TRUE(doc.history.undoStack->empty());
    EXPECT_EQ(counted.rebuilds, 0);
}

TEST(DirectEditing, AnExpressionWithTheSameResultCountsOnlyWhenItsTextIsNew) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    doc.part().variables.set({{"w", 20}});
    doc.part().features.set({makeFeature(1, Kind::extrude, {}, 10)});
    doc.selection.activeParameter.set(heightOf(1, 10));
    doc.applyTypedValue("w/2");
    EXPECT_EQ(featureOf(doc, 1).valueExpression, "w/2");
    EXPECT_EQ(doc.history.undoStack->size(), 1u);
    EXPECT_EQ(counted.rebuilds, 1);
    doc.applyTypedValue("w/2");
    EXPECT_EQ(doc.history.undoStack->size(), 1u);
    EXPECT_EQ(counted.rebuilds, 1);
}

TEST(DirectEditing, AnAppliedValueMovesTheCompanionsByTheSameChange) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    doc.part().features.set({makeFeature(1, Kind::extrude, {}, 10), makeFeature(2, Kind::extrude, {}, 5),
                             makeFeature(3, Kind::extrude, {}, 1)});
    doc.selection.activeParameter.set(heightOf(1, 10));
    EditableParameter follows = heightOf(2, 5), unlatching = heightOf(3, 1);
    unlatching.unlatchesOnDrag = true;
    doc.selection.companionParameters.set({follows, unlatching});
    doc.applyParameterValue(20);
    EXPECT_EQ(featureOf(doc, 1).value, 20);
    EXPECT_EQ(featureOf(doc, 2).value, 15);
    EXPECT_EQ(featureOf(doc, 3).value, 1);
    EXPECT_EQ(doc.history.undoStack->size(), 1u);
    EXPECT_EQ(counted.rebuilds, 1);
}

TEST(DirectEditing, DragsFollowTheSignRuleAndTheMinimum) {
    struct Case {
        double start;
        bool holdsSign;
        std::optional<double> minimum;
        double distance;
        double value;
    };
    const Case cases[] = {
        {10, true, std::nullopt, -15, 0.01}, {-10, true, std::nullopt, 15, -0.01},
        {0, true, std::nullopt, -3, -3},  // a start of zero has no side to keep
        {10, false, std::nullopt, -15, -5},  {2, false, 0.01, -5, 0.01},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        doc.part().features.set({makeFeature(1, Kind::extrude, {}, c.start)});
        EditableParameter p = heightOf(1, c.start);
        p.holdsSign = c.holdsSign;
        p.minimum = c.minimum;
        doc.selection.activeParameter.set(p);
        doc.beginParameterDrag();
        doc.dragParameter(c.distance);
        EXPECT_DOUBLE_EQ(featureOf(doc, 1).value, c.value) << c.start << " by " << c.distance;
        EXPECT_FALSE(doc.rebuildState.validateGeometry.get());
        doc.endParameterDrag();
        EXPECT_TRUE(doc.rebuildState.validateGeometry.get());
        EXPECT_EQ(doc.history.undoStack->size(), 1u);
    }
}

TEST(DirectEditing, ABlocksTopGripDraggedSevenMillimetresIsOneUndoStep) {
    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    ASSERT_TRUE(doc->shape());
    int extrudeId = doc->part().features.get().back().id;
    std::size_t stepsBefore = doc->history.undoStack->size();
    doc->selection.activeParameter.set(heightOf(extrudeId, 10, {10, 10, 10}));

    doc->beginParameterDrag();
    ASSERT_TRUE(doc->renderer().gripDragOrigin);
    doc->dragParameter(3);
    doc->dragParameter(7);
    EXPECT_EQ(doc->parameterDragHint(), "+7.00");
    EXPECT_EQ(doc->gripPoint(), (MKVec3{10, 10, 17}));
    doc->dragParameter(7);  // no change: nothing written
    doc->endParameterDrag();
    EXPECT_FALSE(doc->renderer().gripDragOrigin);
    EXPECT_EQ(featureOf(*doc, extrudeId).value, 17);
    EXPECT_NEAR(test::extentZ(doc->shape()), 17, 1e-6);
    EXPECT_EQ(doc->history.undoStack->size(), stepsBefore + 1);

    doc->undo();
    EXPECT_EQ(featureOf(*doc, extrudeId).value, 10);
    EXPECT_NEAR(test::extentZ(doc->shape()), 10, 1e-6);
}

TEST(DirectEditing, ABossDraggedLevelWithAnEarlierTopLatchesToItOnRelease) {
    // A 20 mm block, then a separate 10 mm boss beside it.
    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({40, 0}, {60, 20});
    ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::join));
    doc->exitSketch();
    ASSERT_TRUE(doc->shape());
    const auto& features = doc->part().features.get();
    int block = features[1].id, boss = features.back().id;
    std::string blockTop = "F" + std::to_string(block) + "|end";
    ASSERT_NE(doc->shape()->faceIdForName(blockTop), 0);

    doc->selection.activeParameter.set(heightOf(boss, 10, {50, 10, 10}));
    doc->selection.dragCaptureWorld.set(0.1);  // the reach never falls under 0.5
    doc->beginParameterDrag();
    doc->dragParameter(9.6);
    EXPECT_EQ(featureOf(*doc, boss).value, 20);
    ASSERT_TRUE(doc->dragLevelFaceId());
    EXPECT_EQ(doc->renderer().levelFaceId, doc->dragLevelFaceId());
    EXPECT_EQ(doc->shape()->nameForFaceId(*doc->dragLevelFaceId()), blockTop);
    EXPECT_EQ(doc->parameterDragHint(), "+10.00  \u2261 level \u00B7 release to latch");
    ASSERT_TRUE(doc->pendingLevelLatch());

    // Beyond the reach it lets go again.
    doc->dragParameter(9.4);
    EXPECT_FALSE(doc->dragLevelFaceId());
    EXPECT_DOUBLE_EQ(featureOf(*doc, boss).value, 19.4);
    doc->dragParameter(10.3);
    doc->endParameterDrag();
    EXPECT_FALSE(doc->dragLevelFaceId());
    EXPECT_EQ(featureOf(*doc, boss).endCondition, Feature::EndCondition::upToFace);
    EXPECT_EQ(featureOf(*doc, boss).faceNames, (std::vector<std::string>{blockTop}));
    EXPECT_EQ(featureOf(*doc, boss).value, 20);
}

TEST(DirectEditing, TheLevelSnapSkipsFacesThatCannotBeALevel) {
    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    int block = doc->part().features.get().back().id;
    std::string top = "F" + std::to_string(block) + "|end";
    // A value of another feature whose grip starts at z = 10.
    EditableParameter p = heightOf(99, 10, {30, 10, 10});
    doc->selection.dragStartAnchor.set(p.anchor);
    doc->selection.dragStartValue.set(10);
    auto snap = doc->levelSnap(p, 10.4);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->first, 20);
    EXPECT_EQ(doc->shape()->nameForFaceId(snap->second), top);

    EditableParameter own = p;
    own.featureId = block;
    EXPECT_FALSE(doc->levelSnap(own, 10.4));  // the dragged feature's own faces
    doc->selection.selectedFaceNames.set({top});
    EXPECT_FALSE(doc->levelSnap(p, 10.4));  // selected faces
    doc->selection.selectedFaceNames.set({});
    EditableParameter sideways = p;
    sideways.axis = {1, 0, 0.1};  // tilted past the 0.999 cosine
    EXPECT_FALSE(doc->levelSnap(sideways, 10.4));
    EditableParameter angle = p;
    angle.kind = EditableParameter::Kind::angular;
    EXPECT_FALSE(doc->levelSnap(angle, 10.4));
    doc->selection.dragStartAnchor.set({30, 10, 19.9});  // within 0.25 of the start
    EXPECT_FALSE(doc->levelSnap(p, 0.1));
}

TEST(DirectEditing, ExtrudeStartsKeepTheFarEndAndASize) {
    struct Case {
        Feature::EndCondition end;
        double depth;
        double written;
        double start;
        double depthAfter;
    };
    const Case cases[] = {
        {Feature::EndCondition::blind, 10, 4, 4, 6},
        {Feature::EndCondition::blind, 10, 12, 9.99, 0.01},
        {Feature::EndCondition::blind, -10, -12, -9.99, -0.01},
        {Feature::EndCondition::upToFace, 10, 4, 4, 10},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        Feature row = makeFeature(1, Kind::extrude, {}, c.depth);
        row.endCondition = c.end;
        row.valueExpression = "d";
        doc.part().features.set({row});
        EditableParameter p = heightOf(1, c.written);
        p.target.value = Target::FeatureStart{1};
        EditableParameter out = doc.applyToTarget(p, true);
        EXPECT_NEAR(featureOf(doc, 1).startOffset.value_or(0), c.start, 1e-12);
        EXPECT_NEAR(featureOf(doc, 1).value, c.depthAfter, 1e-12);
        EXPECT_NEAR(out.value, c.start, 1e-12);
        EXPECT_EQ(featureOf(doc, 1).valueExpression.has_value(), c.end == Feature::EndCondition::upToFace);
        EXPECT_EQ(counted.rebuilds, 1);
        EXPECT_TRUE(doc.history.undoStack->empty());
    }
}

TEST(DirectEditing, TargetsWriteTheirPlaceWithTheirLowerBounds) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    Feature two = makeFeature(1, Kind::extrude, {}, 10);
    two.valueExpression = "w";
    doc.part().features.set({two});

    // The feature's own value drops its expression.
    EditableParameter own = heightOf(1, 12);
    doc.applyToTarget(own, false);
    EXPECT_EQ(featureOf(doc, 1).value, 12);
    EXPECT_FALSE(featureOf(doc, 1).valueExpression);

    EditableParameter second = heightOf(1, -5);
    second.target.value = Target::FeatureSecondDepth{1};
    EXPECT_EQ(doc.applyToTarget(second, false).value, 0.01);
    EXPECT_EQ(featureOf(doc, 1).secondDepth, 0.01);

    EditableParameter endOffset = heightOf(1, 3);
    endOffset.target.value = Target::FeatureEndOffset{1};
    doc.applyToTarget(endOffset, false);
    EXPECT_EQ(featureOf(doc, 1).endOffset, 3);

    // A pending face move: nothing for 0, one feature for 2, then that feature.
    EditableParameter face = heightOf(0, 0);
    face.target.value = Target::MoveFacePending{"F1|end"};
    EXPECT_EQ(doc.applyToTarget(face, false), face);
    EXPECT_EQ(doc.part().features->size(), 1u);
    face.value = 2;
    EditableParameter made = doc.applyToTarget(face, false);
    ASSERT_EQ(doc.part().features->size(), 2u);
    const Feature& move = doc.part().features.get().back();
    EXPECT_EQ(move.kind, Feature::Kind::moveFace);
    EXPECT_EQ(move.value, 2);
    EXPECT_EQ(move.faceNames, (std::vector<std::string>{"F1|end"}));
    EXPECT_TRUE(move.axisIsVertical);
    EXPECT_EQ(made.featureId, move.id);
    EXPECT_TRUE(std::holds_alternative<Target::OwnValue>(made.target.value));
    made.value = 3;
    doc.applyToTarget(made, false);
    EXPECT_EQ(doc.part().features->size(), 2u);
    EXPECT_EQ(featureOf(doc, made.featureId).value, 3);
    EXPECT_EQ(counted.rebuilds, 0);
}

TEST(DirectEditing, SketchTargetsMoveLinesAndSetRadii) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    auto sketch = doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({0, 0}, {10, 10});
    std::int64_t circle = sketch->addCircle(sketch->addPoint(30, 30), 5);
    // The right side of the rectangle, moved outwards along +x.
    std::int64_t right = 0;
    for (const SketchLine& line : sketch->lines.get()) {
        const auto& points = sketch->points.get();
        auto at = [&](std::int64_t id) {
            return *std::find_if(points.begin(), points.end(), [&](const SketchPoint& p) { return p.id == id; });
        };
        if (at(line.start).x == 10 && at(line.end).x == 10) right = line.id;
    }
    ASSERT_NE(right, 0);
    EditableParameter offset = heightOf(1, 2);
    offset.target.value = Target::SketchOffset{static_cast<int>(sketch->id), static_cast<int>(right), {1, 0}};
    offset = doc.applyToTarget(offset, false);
    EXPECT_EQ(offset.applied, 2);
    offset.value = 5;
    offset = doc.applyToTarget(offset, false);
    EXPECT_EQ(offset.applied, 5);
    for (const SketchLine& line : sketch->lines.get()) {
        if (line.id != right) continue;
        for (const SketchPoint& p : sketch->points.get()) {
            if (p.id == line.start || p.id == line.end) {
                EXPECT_NEAR(p.x, 15, 1e-9);
            }
        }
    }

    EditableParameter radius = heightOf(1, 0);
    radius.target.value = Target::SketchRadius{static_cast<int>(sketch->id), static_cast<int>(circle)};
    doc.applyToTarget(radius, false);
    for (const SketchCircle& c : sketch->circles.get()) {
        if (c.id == circle) {
            EXPECT_EQ(c.radius, 0.01);
        }
    }
}

TEST(DirectEditing, TheDragHintShowsTheDeltaOrTheShellsThickness) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    Feature shell;
    shell.id = 4;
    shell.kind = Feature::Kind::shell;
    shell.value = 2;
    doc.part().features.set({makeFeature(1, Kind::extrude, {}, 10), shell});

    EditableParameter wall = heightOf(4, 0);
    wall.target.value = Target::MoveFacePending{"F4|in"};
    doc.selection.activeParameter.set(wall);
    EXPECT_EQ(doc.parameterDragHint(), "shell 2 mm \u2014 its row sets the thickness");
    EXPECT_FALSE(doc.parameterDragDelta());

    struct Case {
        double value;
        std::optional<std::string> hint;
    };
    const Case cases[] = {{17, "+7.00"}, {7.5, "-2.50"}, {10.0005, std::nullopt}};
    for (const Case& c : cases) {
        doc.selection.activeParameter.set(heightOf(1, c.value));
        doc.selection.isDraggingParameter.set(true);
        doc.selection.dragStartValue.set(10);
        EXPECT_EQ(doc.parameterDragHint(), c.hint) << c.value;
        EXPECT_DOUBLE_EQ(*doc.parameterDragDelta(), c.value - 10);
    }
}

TEST(DirectEditing, TheGripDimensionShowsTheValueInTheDocumentsUnit) {
    struct Case {
        std::string unit;
        EditableParameter::Kind kind;
        double start;
        double value;
        std::string text;
        std::optional<std::string> delta;
    };
    const Case cases[] = {
        {"millimetres", EditableParameter::Kind::linear, 10, 17, "17 mm", "+7"},
        {"millimetres", EditableParameter::Kind::linear, 10, 7.5, "7.5 mm", "\u22122.5"},
        {"inches", EditableParameter::Kind::linear, 9.525, 38.1, "1 1/2\"", "+1 1/8"},
        {"inches", EditableParameter::Kind::angular, 10, 45, "45\u00B0", "+35"},
        {"millimetres", EditableParameter::Kind::linear, 10, 10.0004, "10 mm", std::nullopt},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        doc.lengthUnit.set(c.unit);
        EditableParameter p = heightOf(1, c.value, {0, 0, 10});
        p.kind = c.kind;
        p.spansAxis = true;
        doc.selection.activeParameter.set(p);
        doc.selection.isDraggingParameter.set(true);
        doc.selection.dragStartValue.set(c.start);
        doc.selection.dragStartAnchor.set({0, 0, 10});
        auto dimension = doc.gripDimension();
        ASSERT_TRUE(dimension);
        EXPECT_EQ(dimension->value, c.text);
        EXPECT_EQ(dimension->delta, c.delta) << c.text;
        EXPECT_EQ(dimension->label, "Height");
        EXPECT_FALSE(dimension->levelled);
        // The tip rides along the axis by the change; the base spans the value.
        double tipZ = 10 + (c.value - c.start);
        EXPECT_NEAR(dimension->tip.z, tipZ, 1e-12);
        ASSERT_TRUE(dimension->base);
        EXPECT_NEAR(dimension->base->z, tipZ - std::fabs(c.value), 1e-12);
    }

    // A grip whose sense is 0 stays at its anchor; outside modelling nothing is drawn.
    CountingDocument counted;
    Document& doc = *counted.doc;
    EditableParameter still = heightOf(1, 17, {1, 2, 3});
    still.sense = 0;
    doc.selection.activeParameter.set(still);
    doc.selection.isDraggingParameter.set(true);
    doc.selection.dragStartValue.set(10);
    EXPECT_EQ(doc.gripPoint(), (MKVec3{1, 2, 3}));
    doc.setMode(Document::Mode::drawing);
    EXPECT_FALSE(doc.gripDimension());
}

TEST(DirectEditing, FaceDimensionsDropStraightTwinsAndAddTheGap) {
    // The body's own sizes are left out, so only the picks' stand-ins count.
    DocumentServices services;
    services.part.dimensionsOfBody = [](Document&) -> std::optional<FaceDimensions> { return std::nullopt; };
    auto doc = Document::make(nullptr, std::move(services));
    MKShapeRef block = MKKernel::extrudeLoops({test::rectangleLoop(0, 0, 20, 10)}, MKPlane{}, 20, false, "F1");
    doc->setShape(block);
    EXPECT_FALSE(doc->faceDimensions());  // turned off
    doc->view.showsFaceDimensions.set(true);
    EXPECT_FALSE(doc->faceDimensions());  // nothing measured

    using Item = FaceDimensions::Item;
    Item width{{0, 0, 20}, {20, 0, 20}, "20", false, {}};
    Item widthOpposite{{20, 10, 20}, {0, 10, 20}, "20", false, {}};
    Item depth{{0, 0, 20}, {0, 10, 20}, "10", false, {}};
    Item hole{{5, 5, 20}, {7, 5, 20}, "\u2300 2", true, {}};
    doc->services().part.dimensionsOfFace = [&](Document&, std::int64_t) {
        return FaceDimensions{{width, widthOpposite, depth}, {10, 5, 20}};
    };
    doc->services().part.dimensionOfEdge = [&](Document&, std::int64_t) { return hole; };
    doc->services().part.selectionDistance = [](Document&) { return std::optional<double>(20); };
    doc->services().part.pickCentre = [](Document&, std::size_t pick) {
        return std::optional<MKVec3>(MKVec3{0, 0, pick == 0 ? 20.0 : 0.0});
    };

    doc->selection.selectedFaceNames.set({"F1|end"});
    auto one = doc->faceDimensions();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->items, (std::vector<Item>{width, depth}));
    EXPECT_EQ(one->centre, (MKVec3{10, 5, 20}));

    // Two picks add the gap; the same circle twice is measured once.
    doc->selection.selectedFaceNames.set({"F1|end", "F1|start"});
    doc->selection.selectedEdgeNames.set({});
    auto two = doc->faceDimensions();
    ASSERT_TRUE(two);
    ASSERT_EQ(two->items.size(), 3u);
    EXPECT_EQ(two->items.back().text, "gap 20 mm");
    EXPECT_EQ(two->items.back().a, (MKVec3{0, 0, 20}));

    doc->lengthUnit.set("inches");
    doc->selection.selectedFaceNames.set({"F1|end"});
    doc->selection.selectedEdgeNames.set({"a", "b"});
    auto three = doc->faceDimensions();
    ASSERT_TRUE(three);
    EXPECT_EQ(three->items, (std::vector<Item>{width, depth, hole}));  // three picks: no gap

    doc->setMode(Document::Mode::drawing);
    EXPECT_FALSE(doc->faceDimensions());
}

TEST(DirectEditing, TheOwningFeatureOfAFaceName) {
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"F12|end", 12},           {"F3|s|L0S1", 3},   {"F|end", std::nullopt},
        {"lump|?1", std::nullopt}, {"", std::nullopt}, {"F99999999999|end", std::nullopt},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(featureIdOfFaceName(name), id) << name;
}

}  // namespace morvo
