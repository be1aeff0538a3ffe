#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

using namespace morvo;
using Mode = Document::Mode;
using Kind = Feature::Kind;

namespace {

// The block's flat faces (sketch 1 is used by extrude 2).
std::vector<std::string> flatFaces(const Document& doc) {
    std::vector<std::string> names;
    for (const auto& name : doc.shape()->faceNamesById())
        if (!name.empty() && doc.shape()->planeForFaceNamed(name)) names.push_back(name);
    return names;
}

std::shared_ptr<Sketch> editedSketch(Document& doc) { return doc.controller().sketch.get(); }

}  // namespace

TEST(EnterWorkspace, SketchingSketchesOnTheOneSelectedFlatFaceElseOnXY) {
    struct Case {
        int selected;
        bool onFace;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto& c : cases) {
        auto doc = test::blockDocument(5);
        ASSERT_TRUE(doc->sketchIsConsumed(1));
        const auto faces = flatFaces(*doc);
        ASSERT_GE(faces.size(), 2u);
        doc->selection.selectedFaceNames.set(std::vector<std::string>(faces.begin(), faces.begin() + c.selected));

        doc->enterWorkspace(Mode::sketching);
        EXPECT_EQ(doc->mode(), Mode::sketching);
        ASSERT_EQ(doc->part().sketches->size(), 2u) << c.selected;
        auto sketch = editedSketch(*doc);
        ASSERT_TRUE(sketch);
        EXPECT_EQ(sketch->id, doc->part().sketches->back()->id);
        const SketchPlane plane = sketch->plane.get();
        EXPECT_EQ(plane.faceNormal.has_value(), c.onFace) << c.selected;
        if (!c.onFace) {
            EXPECT_EQ(plane.base, SketchPlane::Base::xy);
            EXPECT_EQ(plane.offset, 0);
        }
    }
}

TEST(EnterWorkspace, SketchingResumesTheLastSketchNoFeatureUses) {
    auto doc = test::blockDocument(5);
    test::rectangleSketch(*doc, {test::Corners{}}, 5);  // sketch 3, not extruded
    doc->exitSketch();
    const auto before = doc->part().sketches->size();
    const auto undo = doc->history.undoStack->size();

    doc->enterWorkspace(Mode::sketching);
    EXPECT_EQ(doc->part().sketches->size(), before);
    EXPECT_EQ(editedSketch(*doc)->id, doc->part().sketches->back()->id);
    EXPECT_EQ(doc->history.undoStack->size(), undo);  // resuming edits nothing

    doc->enterWorkspace(Mode::sketching);  // already there: nothing happens
    EXPECT_EQ(doc->part().sketches->size(), before);
}

TEST(EnterWorkspace, APlanOnlySwitchesAndLeavingASketchRunsTheEffectsAgain) {
    int effects = 0;
    DocumentServices services;
    services.window.workspaceEffects = [&](Document&, Mode) { ++effects; };
    auto doc = Document::make(nullptr, std::move(services));
    doc->rebuildState.rebuildsSynchronously.set(true);
    doc->plan.set(Json{{"walls", Json::array()}});
    doc->enterWorkspace(Mode::sketching);
    EXPECT_EQ(doc->mode(), Mode::sketching);
    EXPECT_TRUE(doc->part().sketches->empty());
    doc->plan.set(std::nullopt);

    effects = 0;
    doc->enterWorkspace(Mode::modeling);
    EXPECT_EQ(doc->mode(), Mode::modeling);
    // Once for leaving the sketch, once more for choosing the workspace.
    EXPECT_EQ(effects, 2);
}

TEST(EnterWorkspace, DrawingLaysOutTheStandardViewsOnlyOnAFirstVisit) {
    auto doc = test::blockDocument(5);
    ASSERT_FALSE(doc->hasSheetViews());
    doc->enterWorkspace(Mode::drawing);
    EXPECT_EQ(doc->mode(), Mode::drawing);
    EXPECT_TRUE(doc->hasSheetViews());
    const auto undo = doc->history.undoStack->size();

    doc->enterWorkspace(Mode::modeling);
    doc->enterWorkspace(Mode::drawing);
    EXPECT_EQ(doc->history.undoStack->size(), undo);  // the views are there already
}

TEST(SketchIsConsumed, AnyFeatureButASketchRowThatNamesTheSketch) {
    auto doc = test::syncDocument();
    Feature second = test::makeFeature(4, Kind::sweep, 5);
    second.secondSketchId = 6;
    Feature loft = test::makeFeature(7, Kind::loft, 8);
    loft.loftSectionIds = {9, 10};
    doc->part().features.set({test::makeFeature(1, Kind::sketch, 1), test::makeFeature(2, Kind::sketch, 2),
                              test::makeFeature(3, Kind::extrude, 2).suppress(), second, loft});
    doc->part().rollbackIndex.set(1);  // the rollback does not hide a use
    for (auto [sketch, consumed] : std::vector<std::pair<int, bool>>{
             {1, false}, {2, true}, {5, true}, {6, true}, {8, true}, {10, true}, {11, false}})
        EXPECT_EQ(doc->sketchIsConsumed(sketch), consumed) << sketch;
}

TEST(AdoptDraftName, OnlyAnUntitledUnbuiltDocumentTakesTheName) {
    struct Case {
        const char* what;
        std::function<void(Document&)> prepare;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"untitled", [](Document&) {}, "Spacer 20 x 5"},
        {"empty draft name", [](Document& d) { d.files.draftName.set(""); }, "Spacer 20 x 5"},
        {"draft name", [](Document& d) { d.files.draftName.set("Kept"); }, "Kept"},
        {"saved", [](Document& d) { d.files.fileURL.set(std::filesystem::path("/tmp/Part.morvodoc")); },
         std::nullopt},
        {"built", [](Document& d) { test::addBlock(d, 5); }, std::nullopt},
    };
    for (const auto& c : cases) {
        auto doc = test::syncDocument();
        c.prepare(*doc);
        doc->adoptDraftName("Spacer 20 x 5");
        EXPECT_EQ(doc->files.draftName.get(), c.expected) << c.what;
    }
}
