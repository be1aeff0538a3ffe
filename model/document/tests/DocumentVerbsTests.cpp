#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::makeFeature;
using test::rectangleSketch;
using test::syncDocument;
using Kind = Feature::Kind;

std::vector<int> ids(const Document& doc) {
    std::vector<int> out;
    for (const Feature& feature : doc.part().features.get()) out.push_back(feature.id);
    return out;
}

}  // namespace

TEST(DocumentVerbs, AFeatureLandsAtTheRollbackMarker) {
    struct Case {
        std::optional<std::int64_t> marker;
        std::vector<int> order;
        std::optional<std::int64_t> markerAfter;
    };
    const Case cases[] = {
        {std::nullopt, {1, 2, 3, 4, 5, 9}, std::nullopt},
        {2, {1, 2, 9, 3, 4, 5}, 3},
        {0, {9, 1, 2, 3, 4, 5}, 1},
        {5, {1, 2, 3, 4, 5, 9}, 6},
        // A marker past the end (read from a file) must not index past the
        // list: the feature goes last and everything stays active.
        {8, {1, 2, 3, 4, 5, 9}, 6},
    };
    for (const Case& c : cases) {
        auto doc = syncDocument();
        doc->part().features.set({makeFeature(1, Kind::fillet), makeFeature(2, Kind::fillet),
                                  makeFeature(3, Kind::fillet), makeFeature(4, Kind::fillet),
                                  makeFeature(5, Kind::fillet)});
        doc->part().rollbackIndex.set(c.marker);
        doc->addFeature(makeFeature(9, Kind::fillet));
        EXPECT_EQ(ids(*doc), c.order);
        EXPECT_EQ(doc->part().rollbackIndex.get(), c.markerAfter);
    }
}

TEST(DocumentVerbs, ASketchThenAnExtrudeDrawIdentifiersFromTheCounters) {
    auto doc = syncDocument();
    auto sketch = rectangleSketch(*doc);
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->id, 1);
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);
    EXPECT_EQ(doc->controller().sketch.get(), sketch);
    EXPECT_TRUE(doc->renderer().dimSolid);
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    ASSERT_EQ(doc->part().features->size(), 1u);
    EXPECT_EQ(doc->part().features.get()[0].kind, Feature::Kind::sketch);
    EXPECT_EQ(doc->part().features.get()[0].sketchId, 1);

    doc->controller().pickedRegionSeeds.set({{2, 3}});
    ASSERT_TRUE(doc->addExtrude(4, MKBooleanOp::none));
    const Feature& extrude = doc->part().features.get().back();
    EXPECT_EQ(extrude.id, 2);
    EXPECT_EQ(extrude.kind, Feature::Kind::extrude);
    EXPECT_EQ(extrude.sketchId, 1);
    EXPECT_EQ(extrude.value, 4);
    EXPECT_EQ(extrude.regionSeeds, (std::vector<std::pair<double, double>>{{2, 3}}));
    EXPECT_TRUE(doc->controller().pickedRegionSeeds->empty());
    EXPECT_EQ(doc->part().nextSketchId.get(), 2);
    EXPECT_EQ(doc->part().nextFeatureId.get(), 3);
    EXPECT_EQ(doc->history.undoStack->size(), 2u);
    // Extruding does not leave the sketch.
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);

    doc->exitSketch();
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    EXPECT_FALSE(doc->renderer().dimSolid);
    ASSERT_TRUE(doc->shape());
    EXPECT_EQ(doc->shape()->faceCount(), 6);
}

TEST(DocumentVerbs, RefusalsChangeNothingAndLeaveNoUndoStep) {
    auto doc = syncDocument();
    EXPECT_FALSE(doc->addExtrude(5, MKBooleanOp::none));
    EXPECT_EQ(doc->messages.errorMessage.get(), "No sketch to extrude");
    EXPECT_FALSE(doc->addRevolve(MKBooleanOp::none, true, 360));
    EXPECT_EQ(doc->messages.errorMessage.get(), "No sketch to revolve");
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_EQ(doc->part().nextFeatureId.get(), 1);

    // An open line: a solid extrude is refused with the sketch's own
    // sentence; a thin one may follow it.
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(10, 0));
    const auto features = doc->part().features.get();
    const auto undoSteps = doc->history.undoStack->size();
    EXPECT_FALSE(doc->addExtrude(5, MKBooleanOp::none));
    auto profile = sketch->profileLoops();
    ASSERT_TRUE(std::holds_alternative<Sketch::ProfileError>(profile));
    EXPECT_EQ(doc->messages.errorMessage.get(), sketch->profileErrorMessage(std::get<Sketch::ProfileError>(profile)));

    EXPECT_FALSE(
        doc->addExtrude(5, MKBooleanOp::none, false, Feature::EndCondition::upToFace, false, std::nullopt, 1.0));
    EXPECT_EQ(doc->messages.errorMessage.get(), "Up to Face needs a face to stop at — pick one in the viewport first");
    EXPECT_FALSE(doc->addExtrude(5, MKBooleanOp::none, false, Feature::EndCondition::offsetFromSurface));
    EXPECT_EQ(doc->messages.errorMessage.get(),
              "Offset from Surface needs a face to stop at — pick one in the viewport first");
    EXPECT_EQ(doc->part().features.get(), features);
    EXPECT_EQ(doc->history.undoStack->size(), undoSteps);

    EXPECT_TRUE(doc->addExtrude(5, MKBooleanOp::none, false, Feature::EndCondition::blind, false, std::nullopt, 1.0));
    EXPECT_EQ(doc->part().features.get().back().thinThickness, 1.0);
    EXPECT_EQ(doc->history.undoStack->size(), undoSteps + 1);
}

TEST(DocumentVerbs, TheSymmetricFlagTurnsOnlyBlindIntoSymmetric) {
    struct Case {
        Feature::EndCondition given;
        Feature::EndCondition stored;
    };
    const Case cases[] = {
        {Feature::EndCondition::blind, Feature::EndCondition::symmetric},
        {Feature::EndCondition::throughAll, Feature::EndCondition::throughAll},
        // Up to the next face needs no picked face.
        {Feature::EndCondition::upToNext, Feature::EndCondition::upToNext},
    };
    for (const Case& c : cases) {
        auto doc = syncDocument();
        rectangleSketch(*doc);
        ASSERT_TRUE(doc->addExtrude(6, MKBooleanOp::none, true, c.given)) << doc->messages.errorMessage->value_or("");
        EXPECT_EQ(doc->part().features.get().back().endCondition, c.stored);
    }
}

TEST(DocumentVerbs, ARevolveTakesTheWaitingSketch) {
    auto doc = syncDocument();
    rectangleSketch(*doc);
    doc->controller().pickedRegionSeeds.set({{1, 1}});
    ASSERT_TRUE(doc->addRevolve(MKBooleanOp::join, false, 90));
    const Feature& revolve = doc->part().features.get().back();
    EXPECT_EQ(revolve.kind, Feature::Kind::revolve);
    EXPECT_EQ(revolve.sketchId, 1);
    EXPECT_EQ(revolve.value, 90);
    EXPECT_EQ(revolve.op, MKBooleanOp::join);
    EXPECT_FALSE(revolve.axisIsVertical);
    EXPECT_TRUE(revolve.regionSeeds.empty());
}

TEST(DocumentVerbs, AnImportedBodyJoinsOnlyWhenThereIsASolid) {
    auto doc = syncDocument();
    doc->addImportedFeature("brep text");
    const Feature& first = doc->part().features.get().back();
    EXPECT_EQ(first.kind, Feature::Kind::imported);
    EXPECT_EQ(first.brep, "brep text");
    EXPECT_EQ(first.op, MKBooleanOp::none);
    EXPECT_TRUE(doc->history.undoStack->empty());

    rectangleSketch(*doc);
    doc->addExtrude(2, MKBooleanOp::none);
    doc->exitSketch();
    ASSERT_TRUE(doc->shape());
    doc->addImportedFeature("more");
    EXPECT_EQ(doc->part().features.get().back().op, MKBooleanOp::join);
}

TEST(DocumentVerbs, ReplacingTheContentWithoutSketchesLeavesAPlaceholderOutsideTheModel) {
    auto doc = syncDocument();
    rectangleSketch(*doc);
    doc->tools.armedHole.set(Document::ArmedHole{"M3", HoleStyle::clearance});
    doc->rebuildState.previewSuppressed.set({4});
    doc->replacePartContent({}, {makeFeature(7, Kind::fillet)}, 3, 8, 1);
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    EXPECT_FALSE(doc->renderer().dimSolid);
    EXPECT_FALSE(doc->tools.armedHole->has_value());
    EXPECT_TRUE(doc->rebuildState.previewSuppressed->empty());
    EXPECT_TRUE(doc->part().sketches->empty());
    EXPECT_EQ(ids(*doc), std::vector<int>{7});
    EXPECT_EQ(doc->part().nextSketchId.get(), 3);
    EXPECT_EQ(doc->part().nextFeatureId.get(), 8);
    EXPECT_EQ(doc->part().rollbackIndex.get(), 1);
    ASSERT_TRUE(doc->controller().sketch.get());
    EXPECT_EQ(doc->controller().sketch.get()->id, 0);
    // Nothing is recorded and nothing is rebuilt: the caller decides.
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
}

TEST(DocumentVerbs, ANewDocumentForgetsTheFileTheHistoryAndThePart) {
    auto doc = syncDocument();
    rectangleSketch(*doc);
    doc->addExtrude(3, MKBooleanOp::none);
    doc->exitSketch();
    doc->files.fileURL.set("/tmp/part.morvo");
    doc->files.draftName.set("Bracket");
    doc->lengthUnit.set("inches");
    doc->files.hasUnsavedChanges.set(true);
    auto draft = doc->files.draftId.get();
    ASSERT_TRUE(doc->shape());

    doc->newDocument();
    EXPECT_TRUE(doc->part().features->empty());
    EXPECT_TRUE(doc->part().sketches->empty());
    EXPECT_FALSE(doc->shape());
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_TRUE(doc->history.redoStack->empty());
    EXPECT_FALSE(doc->files.fileURL->has_value());
    EXPECT_FALSE(doc->files.draftName->has_value());
    EXPECT_NE(doc->files.draftId.get(), draft);
    EXPECT_EQ(doc->lengthUnit.get(), "millimetres");
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(doc->messages.statusMessage.get(), "Create a sketch to begin");
    doc->refreshUnsavedState();
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
}

}  // namespace morvo
