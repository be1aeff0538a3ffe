#include "model/document/Document.h"

#include <gtest/gtest.h>

#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

struct Counts {
    int rebuilds = 0, overlays = 0, workspaceEffects = 0;
};

// A document whose rebuilds are counted, and whose snapshots tell apart by
// the value of the variable "n".
struct UndoFixture : ::testing::Test {
    Counts counts;
    bool sheetViews = false;
    std::shared_ptr<Document> doc = make();

    std::shared_ptr<Document> make() {
        DocumentServices services;
        services.window.rebuild = [this](Document&) { ++counts.rebuilds; };
        services.window.updateOverlay = [this](Document&) { ++counts.overlays; };
        services.window.workspaceEffects = [this](Document&, Document::Mode) { ++counts.workspaceEffects; };
        services.sheets.hasSheetViews = [this](const Document&) { return sheetViews; };
        return Document::make(nullptr, std::move(services));
    }

    void setN(double value) { doc->part().variables.set({{"n", value}}); }
    double n() const { return doc->part().variables->at(0).value; }
    static double nOf(const DocumentFile& file) { return file.variables->at(0).value; }

    // One edit the way every verb makes it.
    void edit(double value) {
        doc->pushUndoStep();
        setN(value);
    }

    std::shared_ptr<Sketch> addSketch(std::int64_t id) {
        auto sketch = std::make_shared<Sketch>(id, SketchPlane::datum(SketchPlane::Base::xy, 0));
        doc->part().sketches.edit([&](auto& list) { list.push_back(sketch); });
        const Feature row = test::makeFeature(static_cast<int>(id) * 10, Feature::Kind::sketch, static_cast<int>(id));
        doc->part().features.edit([&](auto& list) { list.push_back(row); });
        return sketch;
    }
};

}  // namespace

TEST_F(UndoFixture, TheHistoryKeepsTheNewest64Steps) {
    for (int i = 0; i < 65; ++i) edit(i + 1);
    ASSERT_EQ(doc->history.undoStack->size(), Document::undoLimit);
    // The step pushed first (n absent) is gone; the second one pushed (n = 1) is the oldest.
    EXPECT_EQ(nOf(doc->history.undoStack->front()), 1);
    EXPECT_EQ(nOf(doc->history.undoStack->back()), 64);
    EXPECT_TRUE(doc->history.redoStack->empty());
}

TEST_F(UndoFixture, UndoAndRedoSwapThePresentForAStoredSnapshot) {
    setN(0);
    edit(1);
    edit(2);
    doc->undo();
    EXPECT_EQ(n(), 1);
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    ASSERT_EQ(doc->history.redoStack->size(), 1u);
    EXPECT_EQ(nOf(doc->history.redoStack->back()), 2);
    EXPECT_TRUE(doc->files.suppressAutoCheckpoint.get());
    EXPECT_EQ(counts.rebuilds, 1);

    doc->redo();
    EXPECT_EQ(n(), 2);
    EXPECT_EQ(doc->history.undoStack->size(), 2u);
    EXPECT_TRUE(doc->history.redoStack->empty());

    // A new step after an undo throws the redo history away.
    doc->undo();
    edit(3);
    EXPECT_TRUE(doc->history.redoStack->empty());
    EXPECT_EQ(doc->history.undoStack->size(), 2u);

    // Empty stacks do nothing.
    auto fresh = make();
    fresh->undo();
    fresh->redo();
    fresh->dropLastUndoStep();
    EXPECT_TRUE(fresh->history.undoStack->empty() && fresh->history.redoStack->empty());
    EXPECT_FALSE(fresh->files.hasUnsavedChanges.get());
}

TEST_F(UndoFixture, DroppingARefusedStepGivesBackTheRedoHistoryAndTheCleanMark) {
    setN(0);
    edit(1);
    edit(2);
    doc->undo();
    doc->undo();
    ASSERT_EQ(doc->history.redoStack->size(), 2u);
    doc->files.savedDigest.set(doc->makeDocumentFile().digest());
    doc->refreshUnsavedState();
    ASSERT_FALSE(doc->files.hasUnsavedChanges.get());
    auto redoBefore = doc->history.redoStack.get();

    // The sketch controller's path: a step before the edit, dropped when the
    // edit is refused.
    doc->controller().willMutate();
    EXPECT_TRUE(doc->history.redoStack->empty());
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    doc->controller().didRejectMutation();
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_EQ(doc->history.redoStack.get(), redoBefore);
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    doc->redo();
    EXPECT_EQ(n(), 1);

    // A drop after a later undo must not bring back an older redo history.
    edit(5);
    doc->undo();
    doc->dropLastUndoStep();
    ASSERT_EQ(doc->history.redoStack->size(), 1u);
    EXPECT_EQ(nOf(doc->history.redoStack->back()), 5);
}

TEST_F(UndoFixture, UnsavedStateFollowsTheSavedDigest) {
    // Never saved: unsaved after any undo.
    edit(1);
    doc->undo();
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());

    // Saved, edited, undone: clean again; redo makes it unsaved again.
    doc->files.savedDigest.set(doc->makeDocumentFile().digest());
    doc->files.hasUnsavedChanges.set(false);
    edit(7);
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    EXPECT_TRUE(doc->history.dirtyBeforeLastStep.get() == false);
    doc->undo();
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    doc->redo();
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());

    // Push then drop on a clean document leaves it clean and the stack as before.
    doc->undo();
    auto before = doc->history.undoStack.get();
    doc->pushUndoStep();
    doc->dropLastUndoStep();
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(doc->history.undoStack.get(), before);
}

TEST_F(UndoFixture, ReplacingTheHistory) {
    edit(1);
    edit(2);
    doc->undo();
    doc->files.hasUnsavedChanges.set(false);
    doc->replaceUndoHistory(std::nullopt);
    EXPECT_TRUE(doc->history.undoStack->empty() && doc->history.redoStack->empty());
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());

    auto snapshot = doc->makeDocumentFile();
    doc->replaceUndoHistory(snapshot);
    ASSERT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(doc->history.undoStack->front(), snapshot);
    EXPECT_TRUE(doc->history.redoStack->empty());
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
}

TEST_F(UndoFixture, UndoOfASketchEditKeepsSketchingOnThatSketchWithItsTool) {
    auto sketch = addSketch(1);
    doc->controller().sketch.set(sketch);
    doc->controller().tool.set(SketchTool::circle);
    doc->setMode(Document::Mode::sketching);
    edit(1);
    doc->undo();
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);
    ASSERT_TRUE(doc->controller().sketch.get());
    EXPECT_EQ(doc->controller().sketch.get()->id, 1);
    // The sketch is the part's sketch from the applied snapshot.
    EXPECT_EQ(doc->controller().sketch.get(), doc->sketchWithId(1));
    EXPECT_EQ(doc->controller().tool.get(), SketchTool::circle);
    EXPECT_TRUE(doc->renderer().dimSolid);
}

TEST_F(UndoFixture, ASketchEditThroughTheControllerIsOneUndoStep) {
    auto sketch = addSketch(1);
    SketchController& controller = doc->controller();
    controller.setSketch(sketch);
    doc->setMode(Document::Mode::sketching);
    // The document's controller is the whole editor: it snaps on its own sketch.
    sketch->addPoint(4, 4);
    EXPECT_EQ(controller.computeSnap({4.5, 4.2}, 0.1).kind, SketchSnap::Kind::existingPoint);

    const auto steps = doc->history.undoStack->size();
    controller.willMutate();
    controller.sketch.get()->addPoint(10, 0);
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);
    controller.willMutate();
    controller.didRejectMutation();  // refused: the step is dropped again
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);

    doc->undo();
    ASSERT_TRUE(controller.sketch.get());
    EXPECT_EQ(controller.sketch.get()->points->size(), 1u);
}

TEST_F(UndoFixture, UndoOfTheSketchsCreationPutsTheCameraBack) {
    OrbitView before{{1, 2, 3}, 250, 0.5, 0.25};
    doc->renderer().setCamera(before);
    edit(1);  // the step taken before the sketch was made
    auto sketch = addSketch(1);
    doc->view.cameraBeforeSketch.set(Document::CameraBeforeSketch{1, before});
    doc->renderer().setCamera(OrbitView{{0, 0, 0}, 80, 0, 1.5});
    doc->controller().sketch.set(sketch);
    doc->controller().tool.set(SketchTool::line);
    doc->setMode(Document::Mode::sketching);

    doc->undo();
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    EXPECT_EQ(doc->controller().tool.get(), SketchTool::select);
    EXPECT_EQ(doc->renderer().camera(), before);
    EXPECT_FALSE(doc->view.cameraBeforeSketch->has_value());
    EXPECT_EQ(doc->sketchWithId(1), nullptr);
}

TEST_F(UndoFixture, UndoReturnsToTheWorkspaceWhereItStillMakesSense) {
    struct Case {
        Document::Mode captured;
        bool sheetViews;
        Document::Mode expected;
    };
    const Case cases[] = {
        {Document::Mode::drawing, false, Document::Mode::modeling},
        {Document::Mode::drawing, true, Document::Mode::drawing},
        {Document::Mode::manufacture, false, Document::Mode::manufacture},
        {Document::Mode::printing, false, Document::Mode::printing},
        {Document::Mode::plan, false, Document::Mode::modeling},
        {Document::Mode::board, false, Document::Mode::modeling},
        {Document::Mode::home, false, Document::Mode::modeling},
    };
    for (const auto& c : cases) {
        doc = make();
        sheetViews = c.sheetViews;
        edit(1);
        doc->setMode(c.captured);
        doc->undo();
        EXPECT_EQ(doc->mode(), c.expected) << storedName(c.captured) << " with views " << c.sheetViews;
    }

    // A snapshot holding a plan opens the plan, whatever was captured.
    doc = make();
    doc->plan.set(Json::object());
    edit(1);
    doc->setMode(Document::Mode::printing);
    doc->undo();
    EXPECT_EQ(doc->mode(), Document::Mode::plan);
}

TEST_F(UndoFixture, ASnapshotOfAnEmptyPart) {
    DocumentFile file = doc->makeDocumentFile();
    EXPECT_EQ(file.version, 3);
    EXPECT_EQ(file.namingVersion, 2);
    EXPECT_FALSE(file.occtVersion.value_or("").empty());
    EXPECT_TRUE(file.sketches.empty() && file.features.empty());
    EXPECT_EQ(file.nextSketchId, 1);
    EXPECT_EQ(file.nextFeatureId, 1);
    for (bool absent :
         {!file.lengthUnit, !file.variables, !file.cameraBookmarks, !file.bodyColours, !file.bodyNames,
          !file.hiddenBodies, !file.layerChanges, !file.customFastenerSizes, !file.drawing, !file.extraSheets,
          !file.activeSheet, !file.rollbackIndex, !file.plan, !file.board, !file.assembly}) {
        EXPECT_TRUE(absent);
    }
    // A document without sheets saves the set its first sheet would start.
    EXPECT_EQ(file.sheetSet, SheetSet::init(PaperSize::ansiB));
    // Two snapshots of an unchanged document are the same value.
    EXPECT_EQ(doc->makeDocumentFile(), file);
    EXPECT_EQ(doc->makeDocumentFile().digest(), file.digest());
    EXPECT_EQ(doc->history.undoStack->size(), 0u);
}

TEST_F(UndoFixture, ASnapshotRoundTripsTheContent) {
    addSketch(1);
    doc->part().sketches->front()->addRectangle({0, 0}, {10, 5});
    Feature extrude;
    extrude.id = 11;
    extrude.kind = Feature::Kind::extrude;
    extrude.sketchId = 1;
    extrude.value = 4;
    doc->part().features.edit([&](auto& list) { list.push_back(extrude); });
    doc->part().nextSketchId.set(2);
    doc->part().nextFeatureId.set(12);
    doc->part().rollbackIndex.set(1);
    doc->part().partMaterialId.set("pla");
    doc->part().hiddenBodies.set({"b", "a"});
    doc->part().bodyColours.set({{"a", "#ff0000"}});
    doc->part().bodyNames.set({{"a", "Lid"}});
    setN(3);
    doc->lengthUnit.set("inches");
    doc->view.cameraBookmarks.set({{2, {{1, 2, 3}, 40, 0.1, 0.2}}});
    doc->layerChanges.set({LayerChange{1, LayerChange::Kind::colour, std::nullopt, 2.0, "#C8102E", "load the red filament"}});
    SheetSet sheetSet = SheetSet::init(PaperSize::a3);
    sheetSet.sheets[0].titleFields["title"] = "Bracket";
    doc->sheets.sheetSet.set(sheetSet);
    doc->enclosureSource.set(Json{{"width", 30}});

    DocumentFile file = doc->makeDocumentFile();
    EXPECT_EQ(file.lengthUnit, "inches");
    EXPECT_EQ(file.hiddenBodies, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file.rollbackIndex, 1);
    ASSERT_EQ(file.sketches.size(), 1u);
    EXPECT_EQ(file.sketches[0].lines.size(), 4u);

    auto other = make();
    other->applyDocumentFile(DocumentFile::fromJson(file.toJson()));
    EXPECT_EQ(other->makeDocumentFile(), file);
    EXPECT_EQ(other->part().sketches->size(), 1u);
    EXPECT_EQ(other->controller().sketch.get(), other->part().sketches->front());
    EXPECT_EQ(other->lengthUnit.get(), "inches");
    EXPECT_EQ(other->sheets.sheetVersionStorage.get(), 1);
    EXPECT_EQ(other->sheets.sheetSet.get(), sheetSet);
}

TEST_F(UndoFixture, ApplyingChoosesTheWorkspaceAndClearsTheSelection) {
    struct Case {
        bool plan, board, assembly;
        Document::Mode expected;
    };
    const Case cases[] = {
        {false, false, false, Document::Mode::modeling}, {true, false, false, Document::Mode::plan},
        {true, true, false, Document::Mode::board},      {true, true, true, Document::Mode::assembly},
        {false, false, true, Document::Mode::assembly},
    };
    for (const auto& c : cases) {
        DocumentFile file;
        if (c.plan) file.plan = Json::object();
        if (c.board) file.board = Json::object();
        if (c.assembly) file.assembly = AssemblyModel{};
        auto target = make();
        target->setMode(Document::Mode::drawing);
        target->selection.selectedEdgeNames.set({"F1|end^F1|s|L0S0"});
        target->boards.boardSelection.set({4});
        target->tools.armedText.set(Document::ArmedText{"Hi", 5, 1, true});
        target->applyDocumentFile(file);
        EXPECT_EQ(target->mode(), c.expected) << c.plan << c.board << c.assembly;
        EXPECT_TRUE(target->selection.selectedEdgeNames->empty());
        EXPECT_FALSE(target->tools.armedText->has_value());
        EXPECT_EQ(target->boards.boardSelection->empty(), c.board);
    }
}

TEST_F(UndoFixture, LengthUnitsOfOlderFiles) {
    struct Case {
        std::optional<std::string> unit;
        std::optional<bool> imperialDrawing;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "millimetres"}, {"feetInches", std::nullopt, "feetInches"},
        {"furlongs", std::nullopt, "millimetres"},   {std::nullopt, true, "inches"},
        {std::nullopt, false, "millimetres"},        {"centimetres", true, "centimetres"},
    };
    for (const auto& c : cases) {
        DocumentFile file;
        file.lengthUnit = c.unit;
        if (c.imperialDrawing) {
            file.drawing.emplace().imperialStored = *c.imperialDrawing;
            file.sheetSet = SheetSet::init(PaperSize::ansiB);  // a drawing already carried over
        }
        doc->lengthUnit.set("metres");
        doc->applyDocumentFile(file);
        EXPECT_EQ(doc->lengthUnit.get(), c.expected) << c.unit.value_or("-");
    }
}

TEST_F(UndoFixture, ALegacyDrawingWithoutASheetSetOpensAsASheetSet) {
    DocumentFile file;
    Drawing& drawing = file.drawing.emplace();
    DrawingView front;
    front.id = 5;
    front.label = "Front";
    DrawingView right = front;
    right.id = 6;
    right.label = "Right";
    right.direction = DrawingView::Direction::right;
    right.centre = {120, 0};
    drawing.views = {front, right};
    file.plan = Json{{"activeStoreyId", 3},
                     {"walls", Json::array({Json{{"id", 6}}})},
                     {"calloutsStored", Json::array({Json{{"id", 1}, {"targetViewId", 6}}, Json{{"id", 2}},
                                                     Json{{"id", 3}, {"targetViewId", 77}}})}};
    doc->applyDocumentFile(file);
    ASSERT_TRUE(doc->sheets.sheetSet->has_value());
    const Sheet& sheet = doc->sheets.sheetSet->value().sheets.at(0);
    ASSERT_EQ(sheet.views.size(), 2u);
    const auto* projected = std::get_if<ViewKind::Projected>(&sheet.views[1].kind.value);
    ASSERT_TRUE(projected);
    EXPECT_EQ(projected->parent, sheet.views[0].id);
    EXPECT_EQ(sheet.views[1].alongParent, 120);

    Json expectedPlan = *file.plan;
    expectedPlan["calloutsStored"][0]["targetViewId"] = sheet.views[1].id;
    EXPECT_EQ(doc->plan.get(), expectedPlan);
    // Saving writes the sheet set and none of the older keys.
    const DocumentFile saved = doc->makeDocumentFile();
    EXPECT_FALSE(saved.drawing || saved.extraSheets || saved.activeSheet);
    EXPECT_EQ(saved.sheetSet, doc->sheets.sheetSet->value());

    // A file with both keys keeps its sheet set and ignores the drawing.
    file.sheetSet = SheetSet::init(PaperSize::a4);
    doc->applyDocumentFile(file);
    EXPECT_EQ(doc->sheets.sheetSet.get(), file.sheetSet);
    EXPECT_EQ(doc->plan.get(), file.plan);

    // Without a drawing and a sheet set the document has no sheet set.
    doc->sheets.sheetSet.set(SheetSet::init(PaperSize::a4));
    doc->applyDocumentFile(DocumentFile{});
    EXPECT_FALSE(doc->sheets.sheetSet->has_value());
}

TEST_F(UndoFixture, FeaturesOfUnknownKindAreLeftOutInOrder) {
    DocumentFile file;
    for (int id : {1, 2, 3}) {
        DocumentFile::FeatureFile record;
        record.id = id;
        record.kind = id == 2 ? "warpDrive" : "extrude";
        file.features.push_back(record);
    }
    doc->applyDocumentFile(file);
    ASSERT_EQ(doc->part().features->size(), 2u);
    EXPECT_EQ(doc->part().features->at(0).id, 1);
    EXPECT_EQ(doc->part().features->at(1).id, 3);
    // Without sketches the controller holds a placeholder outside the model.
    ASSERT_TRUE(doc->controller().sketch.get());
    EXPECT_EQ(doc->controller().sketch.get()->id, 0);
    EXPECT_TRUE(doc->part().sketches->empty());
    EXPECT_EQ(counts.rebuilds, 1);
    EXPECT_EQ(counts.overlays, 1);
}

}  // namespace morvo
