#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/paths/Paths.h"

namespace morvo {

namespace {

using test::blockDocument;
using test::makeFeature;
using test::syncDocument;
namespace fs = std::filesystem;

// A fresh folder under the private temporary folder, removed afterwards.
struct ScratchFolder {
    fs::path path = temporaryFolder() / ("verbs-" + newUuidText());
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

}  // namespace

TEST(DocumentQueries, TheShapeBeforeAStepComesFromTheReplayCache) {
    auto doc = blockDocument(10);
    doc->addChamfer({doc->shape()->edgeNamesById().front()}, 0.5);
    ASSERT_TRUE(doc->shape());
    // The sketch row's step, the extrude's and the chamfer's.
    ASSERT_EQ(doc->rebuildState.replayCache->size(), 3u);
    // The first step has nothing before it, however full the cache.
    EXPECT_FALSE(doc->shapeBeforeStep("F1"));
    EXPECT_FALSE(doc->shapeBeforeStep("F2"));
    EXPECT_FALSE(doc->shapeBeforeStep("F9"));
    const MKShapeRef before = doc->shapeBeforeStep("F3");
    ASSERT_TRUE(before);
    EXPECT_EQ(before, doc->rebuildState.replayCache.get()[1].shape);
    EXPECT_EQ(before->faceCount(), 6);
    // A cache that ends early knows nothing about later steps.
    doc->rebuildState.replayCache.edit([](auto& cache) { cache.resize(1); });
    EXPECT_FALSE(doc->shapeBeforeStep("F3"));
}

TEST(DocumentQueries, OnlySketchRowsAboveTheMarkerAreActive) {
    auto doc = syncDocument();
    auto first = std::make_shared<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xy, 0));
    auto second = std::make_shared<Sketch>(2, SketchPlane::datum(SketchPlane::Base::xz, 0));
    doc->part().sketches.set({first, second});
    Feature suppressed = makeFeature(1, Feature::Kind::sketch, 1);
    suppressed.suppressed = true;
    doc->part().features.set({suppressed, makeFeature(2, Feature::Kind::extrude, 1),
                              makeFeature(3, Feature::Kind::fillet), makeFeature(4, Feature::Kind::sketch, 2),
                              makeFeature(5, Feature::Kind::sketch, 7)});
    doc->part().rollbackIndex.set(2);
    EXPECT_EQ(doc->activeFeatureSketches(), std::vector<std::shared_ptr<Sketch>>{first});
    doc->part().rollbackIndex.set(std::nullopt);
    // A row whose sketch is missing adds nothing.
    EXPECT_EQ(doc->activeFeatureSketches(), (std::vector<std::shared_ptr<Sketch>>{first, second}));
    doc->part().rollbackIndex.set(40);
    EXPECT_EQ(doc->activeFeatureSketches().size(), 2u);
}

TEST(DocumentQueries, TheShapeKeyIsTheAppliedKeyElseTheGeneration) {
    auto doc = syncDocument();
    doc->shapeGeneration.set(7);
    EXPECT_EQ(doc->shapeKey(), "gen:7");
    auto built = blockDocument(10);
    ASSERT_TRUE(built->rebuildState.appliedKey->has_value());
    EXPECT_EQ(built->shapeKey(), *built->rebuildState.appliedKey.get());
}

TEST(DocumentQueries, TappedHolesGetThreadRingsAlongTheirDepth) {
    auto doc = blockDocument(10);
    FastenerSize size;
    size.name = "T6";
    size.tapDrill = 5;
    size.pitch = 0.5;
    FastenerSize fine = size;
    fine.name = "T6F";
    fine.pitch = 0.25;
    doc->customFastenerSizes.set({size, fine});
    auto holes = std::make_shared<Sketch>(5, SketchPlane::datum(SketchPlane::Base::xy, 10));
    holes->addPoint(3, 4);
    doc->part().sketches.edit([&](auto& sketches) { sketches.push_back(holes); });

    auto tapped = [](int id, std::string sizeName, double depth) {
        Feature hole = makeFeature(id, Feature::Kind::hole, 5);
        hole.holeStyle = HoleStyle::tapped;
        hole.holeSize = std::move(sizeName);
        hole.value = depth;
        return hole;
    };
    struct Case {
        Feature hole;
        std::size_t points;
    };
    Feature clearance = tapped(9, "T6", 6);
    clearance.holeStyle = HoleStyle::clearance;
    Feature off = tapped(9, "T6", 6);
    off.suppressed = true;
    const Case cases[] = {
        {tapped(9, "T6", 6), 11 * 32 * 2},
        // Fine pitches are drawn at the coarsest spacing that still reads.
        {tapped(9, "T6F", 6), 17 * 32 * 2},
        {tapped(9, "M99", 6), 0},
        {clearance, 0},
        {off, 0},
        {tapped(9, "T6", 0.4), 0},
    };
    const auto base = doc->part().features.get();
    for (const Case& c : cases) {
        auto features = base;
        features.push_back(c.hole);
        doc->part().features.set(features);
        EXPECT_EQ(doc->cosmeticThreadLines().size(), c.points);
    }

    doc->part().features.set([&] {
        auto features = base;
        features.push_back(tapped(9, "T6", 6));
        return features;
    }());
    const auto lines = doc->cosmeticThreadLines();
    ASSERT_FALSE(lines.empty());
    // The first ring lies one pitch into the material, at the tap drill's radius.
    EXPECT_NEAR(lines[0][2], 9.5, 1e-5);
    EXPECT_NEAR(std::hypot(lines[0][0] - 3, lines[0][1] - 4), 2.5, 1e-5);
    EXPECT_NEAR(lines.back()[2], 10 - 5.5, 1e-5);

    // A hole through all takes its depth from the displayed mesh.
    doc->part().features.edit([](std::vector<Feature>& features) { features.back().value = 0; });
    ASSERT_TRUE(doc->renderer().mesh());
    EXPECT_EQ(doc->cosmeticThreadLines().size(), 19u * 32 * 2);
    doc->renderer().setMesh(nullptr, false);
    EXPECT_TRUE(doc->cosmeticThreadLines().empty());
}

TEST(DocumentQueries, SmallQueries) {
    auto doc = syncDocument();
    EXPECT_FALSE(doc->hasShape());
    EXPECT_EQ(doc->undoDepth(), 0u);
    doc->addShell({"F1|end"}, 2);
    EXPECT_EQ(doc->undoDepth(), 1u);

    doc->markClean();
    doc->files.autoSaver.needsWrite = false;
    doc->markUnsaved();
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    EXPECT_TRUE(doc->files.autoSaver.needsWrite);

    EXPECT_TRUE(Document::PlanPick{}.isEmpty());
    Document::PlanPick pick;
    pick.parkingLotId = 3;
    EXPECT_FALSE(pick.isEmpty());

    Feature feature;
    for (auto condition : Feature::allEndConditions()) {
        feature.endCondition = condition;
        EXPECT_EQ(feature.isTwoSided(),
                  condition == Feature::EndCondition::symmetric || condition == Feature::EndCondition::throughAllBoth);
    }
}

TEST(DocumentQueries, TheDraftFileIsLookedForInTheDraftsFolder) {
    ScratchFolder support;
    setApplicationSupportOverride(support.path);
    auto doc = syncDocument();
    EXPECT_FALSE(doc->draftFileExists());
    fs::create_directories(support.path / "Drafts" / (doc->files.draftId.get() + ".morvodoc"));
    EXPECT_TRUE(doc->draftFileExists());
    setApplicationSupportOverride({});
}

TEST(DocumentQueries, UndoRowsNameEachStepNewestFirst) {
    auto doc = syncDocument();
    EXPECT_TRUE(doc->undoHistory().empty());
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({0, 0}, {10, 10});
    ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::none));
    doc->exitSketch();
    doc->addFillet({doc->shape()->edgeNamesById().front()}, 1);
    const std::vector<Document::HistoryRow> expected{{1, "Add Fillet"}, {2, "Add Extrude"}, {3, "Add Sketch"}};
    EXPECT_EQ(doc->undoHistory(), expected);
    doc->undo();
    doc->undo();
    EXPECT_EQ(doc->undoHistory(), (std::vector<Document::HistoryRow>{{1, "Add Sketch"}}));
}

TEST(DocumentQueries, ABookmarkPerSlotKeptInTheOrderLastStored) {
    auto doc = syncDocument();
    auto view = [](double x, double azimuth) {
        OrbitView camera;
        camera.target = {x, 2, 3};
        camera.distance = 250;
        camera.azimuth = azimuth;
        camera.elevation = 0.5;
        return camera;
    };
    doc->renderer().setCamera(view(1, 0.1));
    doc->saveCameraBookmark(1);
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    EXPECT_TRUE(doc->files.autoSaver.needsWrite);
    EXPECT_TRUE(doc->history.undoStack->empty());
    doc->renderer().setCamera(view(5, 0.2));
    doc->saveCameraBookmark(2);
    doc->renderer().setCamera(view(9, 0.3));
    doc->saveCameraBookmark(1);
    ASSERT_EQ(doc->view.cameraBookmarks->size(), 2u);
    EXPECT_EQ(doc->view.cameraBookmarks.get()[0], (CameraBookmark{2, view(5, 0.2)}));
    EXPECT_EQ(doc->view.cameraBookmarks.get()[1], (CameraBookmark{1, view(9, 0.3)}));

    // Saved with the file and read back into another document.
    doc->markClean();
    auto reopened = syncDocument();
    reopened->applyDocumentFile(DocumentFile::decode(doc->makeDocumentFile().encoded()));
    reopened->markClean();
    reopened->files.autoSaver.needsWrite = false;
    EXPECT_TRUE(reopened->restoreCameraBookmark(2));
    EXPECT_EQ(reopened->renderer().camera(), view(5, 0.2));
    EXPECT_FALSE(reopened->files.hasUnsavedChanges.get());
    EXPECT_FALSE(reopened->files.autoSaver.needsWrite);
    EXPECT_FALSE(reopened->restoreCameraBookmark(3));
    EXPECT_EQ(reopened->renderer().camera(), view(5, 0.2));
}

TEST(DocumentQueries, TheGridStepShowsAndDrivesTheSketchGridWhenItFollows) {
    auto doc = syncDocument();
    doc->controller().gridSpacing.set(5);
    doc->noteGridStep(1);
    EXPECT_EQ(doc->view.lastGridStep.get(), 1.0);
    EXPECT_EQ(doc->view.gridStepReadout.get(), "Grid 1 mm");
    EXPECT_EQ(doc->controller().gridSpacing.get(), 1.0);

    doc->controller().gridSpacingFollowsZoom.set(false);
    doc->controller().gridSpacing.set(2.5);
    doc->lengthUnit.set("centimetres");
    doc->noteGridStep(10);
    EXPECT_EQ(doc->view.gridStepReadout.get(), "Grid 1 cm");
    EXPECT_EQ(doc->controller().gridSpacing.get(), 2.5);
}

}  // namespace morvo

namespace morvo {

TEST(DocumentQueries, TheUnderlayIsDecodedOncePerByteCount) {
    auto doc = test::syncDocument();
    DocumentServices::Plans& sources = doc->services().plans;
    const DocumentServices::Plans saved = sources;
    std::string data = "png-bytes";
    int decodes = 0;
    sources.planUnderlayData = [&](const Document&) { return std::optional<std::string>(data); };
    sources.decodeImage = [&](const std::string& bytes) -> std::shared_ptr<const PlanImage> {
        ++decodes;
        if (bytes == "broken") return nullptr;
        return std::make_shared<PlanImage>(PlanImage{static_cast<int>(bytes.size()), 1, {}});
    };
    EXPECT_FALSE(doc->planUnderlayImage());
    EXPECT_EQ(decodes, 0);
    doc->plan.set(Json::object());
    auto first = doc->planUnderlayImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(doc->planUnderlayImage(), first);
    EXPECT_EQ(decodes, 1);
    // Data that cannot be read gives none and keeps what was decoded before.
    data = "broken";
    EXPECT_FALSE(doc->planUnderlayImage());
    data = "png-bytes";
    EXPECT_EQ(doc->planUnderlayImage(), first);
    data = "other-png-bytes";
    EXPECT_EQ(doc->planUnderlayImage()->width, 15);
    EXPECT_EQ(decodes, 3);
    sources = saved;
    EXPECT_FALSE(doc->planUnderlayImage());
}

}  // namespace morvo
