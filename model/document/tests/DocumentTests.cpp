#include "model/document/Document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

// Records how often each seam was called.
struct Calls {
    int rebuilds = 0, overlays = 0, stockRefreshes = 0;
    std::vector<std::pair<Document::Mode, Document::Mode>> workspaceEffects;  // previous, current
};

DocumentServices countingServices(Calls& calls) {
    DocumentServices services;
    services.window.rebuild = [&](Document&) { ++calls.rebuilds; };
    services.window.updateOverlay = [&](Document&) { ++calls.overlays; };
    services.machining.updateSimulationStock = [&](Document&) { ++calls.stockRefreshes; };
    services.window.workspaceEffects = [&](Document& d, Document::Mode previous) {
        calls.workspaceEffects.emplace_back(previous, d.mode());
    };
    return services;
}

// A renderer whose device cannot make a second one.
class LoneRenderer final : public DocumentRenderer {
public:
    void setMesh(MKTessellationRef mesh, bool) override { mesh_ = std::move(mesh); }
    const MKTessellationRef& mesh() const override { return mesh_; }
    void setSectionPlane(std::optional<std::array<float, 4>> plane) override { plane_ = plane; }
    const std::optional<std::array<float, 4>>& sectionPlane() const override { return plane_; }
    std::shared_ptr<DocumentRenderer> makeOffscreen() const override { return nullptr; }

private:
    MKTessellationRef mesh_;
    std::optional<std::array<float, 4>> plane_;
};

bool isUpperCaseV4Uuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return text[14] == '4' && std::string("89AB").find(text[19]) != std::string::npos;
}

}  // namespace

TEST(Document, ANewDocumentStartsEmptyInModelling) {
    auto doc = Document::make(nullptr);
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    EXPECT_EQ(doc->messages.statusMessage.get(), "Create a sketch to begin");
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_TRUE(doc->history.redoStack->empty());
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), 0);
    EXPECT_EQ(doc->latestGeneration()->stored(), 0);
    EXPECT_EQ(doc->view.nextMeasurementId.get(), 1);
    EXPECT_TRUE(doc->rebuildState.validateGeometry.get());
    EXPECT_TRUE(doc->simulationGhost());
    EXPECT_EQ(doc->selection.dragCaptureWorld.get(), 3.0);
    EXPECT_TRUE(std::isinf(doc->view.chromeBottomEdge.get()) && doc->view.chromeBottomEdge.get() > 0);
    EXPECT_EQ(doc->view.viewportScale.get(), 2.0);
    EXPECT_EQ(doc->tools.lastFilletRadius.get(), 2.0);
    EXPECT_EQ(doc->tools.lastExtrudeDepth.get(), 10.0);
    EXPECT_EQ(doc->printing.printCheckOverhang.get(), 45.0);
    EXPECT_EQ(doc->boards.boardTrackWidth.get(), 0.25);
    EXPECT_EQ(doc->lengthUnit.get(), "millimetres");
    EXPECT_EQ(doc->controller().gridSpacing.get(), 5.0);
    EXPECT_EQ(doc->view.viewProjection.get()[0], 1.0f);
    EXPECT_EQ(doc->view.viewProjection.get()[1], 0.0f);
    EXPECT_TRUE(doc->part().features->empty());
    EXPECT_TRUE(doc->boards.boardPick->isEmpty());
    EXPECT_FALSE(doc->hasPlan());
    EXPECT_FALSE(doc->hasBoard());

    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        auto other = Document::make(nullptr);
        EXPECT_TRUE(isUpperCaseV4Uuid(other->files.draftId.get())) << other->files.draftId.get();
        ids.insert(other->files.draftId.get());
    }
    ids.insert(doc->files.draftId.get());
    EXPECT_EQ(ids.size(), 51u);
}

TEST(Document, EqualAssignmentsTellNobody) {
    auto doc = Document::make(nullptr);
    int told = 0;
    Subscription watching = doc->messages.errorMessage.observe([&] { ++told; });
    doc->messages.errorMessage.set("That face is gone");
    doc->messages.errorMessage.set("That face is gone");
    EXPECT_EQ(told, 1);
    doc->messages.errorMessage.set("Another");
    doc->messages.errorMessage.set(std::nullopt);
    EXPECT_EQ(told, 3);

    doc->machining.simulationRestVolume.set(std::nullopt);
    doc->machining.simulationRestVolume.set(2.5);
    doc->machining.simulationRestVolume.set(2.5);
    EXPECT_EQ(doc->machining.simulationRestVolume.notifications(), 1u);
    doc->machining.simulationRestVolume.set(std::nullopt);
    EXPECT_EQ(doc->machining.simulationRestVolume.notifications(), 2u);

    doc->plan.set(Json{{"walls", Json::array({{{"id", 1}}})}});
    doc->plan.set(Json{{"walls", Json::array({{{"id", 1}}})}});
    EXPECT_EQ(doc->plan.notifications(), 1u);
    EXPECT_TRUE(doc->hasPlan());
}

TEST(Document, ModeChangesRunTheWorkspaceEffectsOnlyWhenTheyChange) {
    Calls calls;
    auto doc = Document::make(nullptr, countingServices(calls));
    doc->setMode(Document::Mode::modeling);
    EXPECT_EQ(doc->modeNotifications(), 0u);
    EXPECT_TRUE(calls.workspaceEffects.empty());

    doc->setMode(Document::Mode::drawing);
    EXPECT_EQ(doc->modeNotifications(), 1u);
    ASSERT_EQ(calls.workspaceEffects.size(), 1u);
    EXPECT_EQ(calls.workspaceEffects[0].first, Document::Mode::modeling);
    EXPECT_EQ(calls.workspaceEffects[0].second, Document::Mode::drawing);

    // Switching to the workspace already shown still refreshes it, once.
    doc->switchMode(Document::Mode::drawing);
    EXPECT_EQ(doc->modeNotifications(), 1u);
    ASSERT_EQ(calls.workspaceEffects.size(), 2u);
    EXPECT_EQ(calls.workspaceEffects[1].first, Document::Mode::drawing);

    doc->switchMode(Document::Mode::board);
    EXPECT_EQ(doc->modeNotifications(), 2u);
    ASSERT_EQ(calls.workspaceEffects.size(), 3u);
    EXPECT_EQ(calls.workspaceEffects[2].first, Document::Mode::drawing);
}

TEST(Document, ModesHaveStoredNames) {
    EXPECT_EQ(storedName(Document::Mode::manufacture), "manufacture");
    EXPECT_EQ(documentModeNamed("assembly"), Document::Mode::assembly);
    EXPECT_FALSE(documentModeNamed("Modeling"));
}

TEST(Document, EveryShapeAssignmentRaisesTheGeneration) {
    auto doc = Document::make(nullptr);
    MKShapeRef shape;  // none, assigned over none
    doc->setShape(shape);
    EXPECT_EQ(doc->shapeGeneration.get(), 1);
    EXPECT_EQ(doc->shapeNotifications(), 0u);
    EXPECT_EQ(doc->shapeGeneration.notifications(), 1u);
    doc->setShape(nullptr);
    EXPECT_EQ(doc->shapeGeneration.get(), 2);
    EXPECT_EQ(doc->shapeNotifications(), 0u);
}

TEST(Document, EachValueInputRequestRaisesTheSerial) {
    auto doc = Document::make(nullptr);
    doc->setValueInputRequested(true);
    doc->setValueInputRequested(true);
    EXPECT_EQ(doc->selection.valueInputRequestSerial.get(), 2);
    doc->setValueInputRequested(false);
    EXPECT_EQ(doc->selection.valueInputRequestSerial.get(), 2);
}

TEST(Document, TheDragLevelFaceIsCopiedIntoTheRenderer) {
    auto renderer = std::make_shared<HeadlessRenderer>();
    auto doc = Document::make(renderer);
    doc->setDragLevelFaceId(7);
    EXPECT_EQ(renderer->levelFaceId, 7);
    doc->setDragLevelFaceId(std::nullopt);
    EXPECT_FALSE(renderer->levelFaceId.has_value());
}

TEST(Document, HoveringAnOperationRefreshesTheOverlayOnlyOnAChange) {
    Calls calls;
    auto doc = Document::make(nullptr, countingServices(calls));
    doc->setHoveredOperation(std::nullopt);
    doc->setHoveredOperation(4);
    doc->setHoveredOperation(4);
    EXPECT_EQ(calls.overlays, 1);
    doc->setHoveredOperation(std::nullopt);
    EXPECT_EQ(calls.overlays, 2);
}

TEST(Document, SimulationSwitchesRecutTheStockOnlyOnAChange) {
    Calls calls;
    auto doc = Document::make(nullptr, countingServices(calls));
    doc->setSimulationGhost(true);
    doc->setSimulationRest(false);
    EXPECT_EQ(calls.stockRefreshes, 0);
    doc->setSimulationGhost(false);
    EXPECT_EQ(calls.stockRefreshes, 1);
    doc->setSimulationRest(true);
    EXPECT_EQ(calls.stockRefreshes, 2);
}

TEST(Document, OnDemandCollaboratorsAreMadeOnce) {
    auto doc = Document::make(nullptr);
    SheetController& sheets = doc->sheetController();
    EXPECT_EQ(&doc->sheetController(), &sheets);
    EXPECT_EQ(&sheets.document(), doc.get());
    EXPECT_EQ(doc->sheets.sheetControllerStorage.notifications(), 1u);

    ComponentStore& store = doc->componentStore();
    EXPECT_EQ(&doc->componentStore(), &store);
    EXPECT_TRUE(store.entries.empty());
    ASSERT_NE(store.renderer, nullptr);
    EXPECT_NE(store.renderer, doc->rendererPointer());  // an offscreen one

    // A device that cannot make a second renderer: the store shares the document's.
    auto lone = std::make_shared<LoneRenderer>();
    auto other = Document::make(lone);
    EXPECT_EQ(other->componentStore().renderer, lone);
}

TEST(Document, DisplayNameFollowsTheFileThenTheDraftThenTheProposal) {
    struct Case {
        std::optional<std::filesystem::path> file;
        std::optional<std::string> draftName;
        bool hasContent;  // one extrusion, proposed as "Plate"
        std::string expected;
    };
    const Case cases[] = {
        {"/home/u/Parts/Bracket.morvo", "Ignored", false, "Bracket"},
        {"/home/u/Parts/Lid.v2.morvodoc/", std::nullopt, false, "Lid.v2"},
        {std::nullopt, "Shelf clip", true, "Shelf clip"},
        {std::nullopt, "", true, "Plate"},
        {std::nullopt, "", false, "Untitled"},
        {std::nullopt, std::nullopt, false, "Untitled"},
    };
    for (const auto& c : cases) {
        auto doc = Document::make(nullptr);
        if (c.hasContent) {
            Feature extrude;
            extrude.id = 1;
            extrude.kind = Feature::Kind::extrude;
            doc->part().features.set({extrude});
        }
        doc->files.fileURL.set(c.file);
        doc->files.draftName.set(c.draftName);
        EXPECT_EQ(doc->displayName(), c.expected);
    }
}

TEST(Document, SketchWithIdNeedsAnId) {
    auto doc = Document::make(nullptr);
    auto zero = std::make_shared<Sketch>(0, SketchPlane::datum(SketchPlane::Base::xy, 0));
    auto three = std::make_shared<Sketch>(3, SketchPlane::datum(SketchPlane::Base::xz, 5));
    doc->part().sketches.set({zero, three});
    EXPECT_EQ(doc->sketchWithId(std::nullopt), nullptr);
    EXPECT_EQ(doc->sketchWithId(0), zero);
    EXPECT_EQ(doc->sketchWithId(3), three);
    EXPECT_EQ(doc->sketchWithId(4), nullptr);
}

TEST(Document, ActionsAfterTheNextRebuildRunOnceInOrder) {
    auto doc = Document::make(nullptr);
    std::vector<std::string> ran;
    doc->afterNextRebuild([&] { ran.push_back("first"); });
    doc->afterNextRebuild([&] {
        ran.push_back("second");
        doc->afterNextRebuild([&] { ran.push_back("later"); });  // waits for the rebuild after
    });
    doc->runAfterRebuildActions();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    doc->runAfterRebuildActions();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "later"}));
    doc->runAfterRebuildActions();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(Document, SettingTheMaterialRecordsUndoAndRebuildsOnlyOnAChange) {
    Calls calls;
    auto doc = Document::make(nullptr, countingServices(calls));
    doc->rebuildState.appliedKey.set("F1");
    doc->setPartMaterial(std::nullopt);
    EXPECT_EQ(doc->history.undoStack->size(), 0u);
    EXPECT_EQ(calls.rebuilds, 0);

    doc->setPartMaterial("petg");
    EXPECT_EQ(doc->part().partMaterialId.get(), "petg");
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(calls.rebuilds, 1);
    EXPECT_FALSE(doc->rebuildState.appliedKey->has_value());

    doc->setPartMaterial("petg");
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(calls.rebuilds, 1);
}

TEST(Document, ARefusedSketchEditLeavesNoUndoStep) {
    Calls calls;
    auto doc = Document::make(nullptr, countingServices(calls));
    auto& controller = doc->controller();
    ASSERT_TRUE(controller.willMutate && controller.didRejectMutation);
    controller.willMutate();
    controller.didRejectMutation();
    EXPECT_TRUE(doc->history.undoStack->empty());
    controller.willMutate();
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
}

TEST(Document, TheAutosaveWriterDoesNotKeepTheDocumentAlive) {
    DocumentServices services;
    int writes = 0;
    services.window.writeAutosave = [&](Document&) { return ++writes > 0; };
    auto doc = Document::make(nullptr, services);
    auto writer = doc->files.autoSaver.writer;
    EXPECT_TRUE(writer());
    doc.reset();
    EXPECT_FALSE(writer());
    EXPECT_EQ(writes, 1);
}

TEST(Document, GridStepsReachTheDocumentOnTheMainQueue) {
    auto renderer = std::make_shared<HeadlessRenderer>();
    auto doc = Document::make(renderer);
    ASSERT_TRUE(renderer->onGridStep);
    renderer->onGridStep(2.5f);
    EXPECT_FALSE(doc->view.lastGridStep->has_value());
    mainQueue().drain();
    EXPECT_EQ(doc->view.lastGridStep.get(), 2.5);

    renderer->onGridStep(10.0f);
    doc.reset();
    mainQueue().drain();  // the document is gone: nothing to tell, nothing breaks
}

TEST(Document, TheFirstJobGuideStartsAndSkipsWhatIsDone) {
    auto without = Document::make(nullptr);
    without->startFirstJobGuide();
    EXPECT_EQ(without->view.guide.get(), nullptr);
    EXPECT_EQ(without->messages.noteMessage.get(), kGuidesNotBuilt);

    DocumentServices services;
    services.guides.firstJobGuideSteps = [] {
        return std::vector<GuideStep>{
            {"Open the job", [](const Document&) { return true; }},
            {"Add a setup", [](const Document& d) { return d.mode() == Document::Mode::manufacture; }},
            {"Post", [](const Document&) { return true; }},
        };
    };
    auto doc = Document::make(nullptr, services);
    doc->startFirstJobGuide();
    ASSERT_NE(doc->view.guide.get(), nullptr);
    EXPECT_EQ(doc->view.guide.get()->name, "First job");
    EXPECT_EQ(doc->view.guide.get()->index.get(), 1);
    doc->setMode(Document::Mode::manufacture);  // the workspace change lets the guide advance
    EXPECT_EQ(doc->view.guide.get()->index.get(), 2);  // never past the last step
    EXPECT_FALSE(doc->view.guide.get()->advance(*doc));
}

TEST(Document, BoardPickIsEmptyOnlyWithNothingUnderThePointer) {
    Document::BoardPick pick;
    EXPECT_TRUE(pick.isEmpty());
    pick.pad = Document::BoardPick::Pad{2, 1};
    EXPECT_FALSE(pick.isEmpty());
    pick = {};
    pick.zoneId = 0;
    EXPECT_FALSE(pick.isEmpty());
}

}  // namespace morvo
