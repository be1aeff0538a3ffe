#include "model/document/Document.h"

#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/DocumentServices.h"
#include "model/testing/ReplayTestShapes.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

MKShapeRef box(double x0, double width, std::string_view tag) {
    return MKKernel::extrudeLoops({test::rectangleLoop(x0, 0, x0 + width, 10)}, MKPlane{}, 5, false, tag);
}

struct SelectionFixture : ::testing::Test {
    int parameterRefreshes = 0;
    std::shared_ptr<Document> doc;
    MKShapeRef shape = box(0, 10, "F1");

    void SetUp() override {
        doc = Document::make(nullptr);
        doc->services().part.editableParametersOfSelection = [this](Document&) {
            ++parameterRefreshes;
            return std::vector<EditableParameter>{};
        };
        doc->setShape(shape);
    }

    std::int64_t face(std::string_view name) const { return shape->faceIdForName(name); }
    std::int64_t edge(std::string_view name) const { return shape->edgeIdForName(name); }
    std::string edgeName(std::int64_t id) const { return *shape->nameForEdgeId(id); }
    const std::vector<std::string>& faces() const { return doc->selection.selectedFaceNames.get(); }
    const std::vector<std::string>& edges() const { return doc->selection.selectedEdgeNames.get(); }
};

}  // namespace

TEST_F(SelectionFixture, PicksByNameExtendingTogglesAndFacesClearEdges) {
    ASSERT_NE(face("F1|end"), 0);
    doc->selectEdge(1, false);
    doc->selectEdge(2, true);
    ASSERT_EQ(edges().size(), 2u);
    EXPECT_EQ(edges()[1], edgeName(2));
    doc->selection.treeParameterFeatureId.set(7);

    doc->selectFace(face("F1|end"), false);
    EXPECT_EQ(faces(), (std::vector<std::string>{"F1|end"}));
    EXPECT_TRUE(edges().empty());
    EXPECT_FALSE(doc->selection.treeParameterFeatureId->has_value());

    doc->selectFace(face("F1|start"), true);
    doc->selectFace(face("F1|s|L0S1"), true);
    EXPECT_EQ(faces(), (std::vector<std::string>{"F1|end", "F1|start", "F1|s|L0S1"}));
    doc->selectFace(face("F1|start"), true);
    EXPECT_EQ(faces(), (std::vector<std::string>{"F1|end", "F1|s|L0S1"}));
    EXPECT_EQ(doc->renderer().selectedFaceIds, (std::set<std::int64_t>{face("F1|end"), face("F1|s|L0S1")}));

    // An edge pick empties the faces.
    doc->selectEdge(3, false);
    EXPECT_TRUE(faces().empty());
    EXPECT_EQ(doc->renderer().selectedEdgeIds, (std::set<std::int64_t>{3}));

    // An unknown id changes nothing but still refreshes the parameters.
    int refreshes = parameterRefreshes;
    auto notifications = doc->selection.selectedEdgeNames.notifications();
    doc->selectFace(999, false);
    doc->selectEdge(999, true);
    EXPECT_EQ(edges().size(), 1u);
    EXPECT_EQ(doc->selection.selectedEdgeNames.notifications(), notifications);
    EXPECT_EQ(parameterRefreshes, refreshes + 2);
}

TEST_F(SelectionFixture, PruningFollowsTheNewShape) {
    doc->selectFace(face("F1|end"), false);
    doc->selectFace(face("F1|start"), true);
    doc->selectFace(face("F1|s|L0S0"), true);

    // A rebuild that lost one face keeps the other two in order.
    doc->setShape(box(0, 10, "F2"));
    doc->selection.selectedFaceNames.set({"F1|end", "F2|start", "F2|end"});
    doc->pruneSelection();
    EXPECT_EQ(faces(), (std::vector<std::string>{"F2|start", "F2|end"}));
    EXPECT_EQ(doc->renderer().selectedFaceIds.size(), 2u);

    // No shape: the highlight goes, the names stay.
    doc->selection.selectedEdgeNames.set({"a^b"});
    doc->setShape(nullptr);
    doc->pruneSelection();
    EXPECT_TRUE(doc->renderer().selectedFaceIds.empty());
    EXPECT_TRUE(doc->renderer().selectedEdgeIds.empty());
    EXPECT_EQ(faces().size(), 2u);
    EXPECT_EQ(edges().size(), 1u);

    doc->clearSelection();
    EXPECT_TRUE(faces().empty() && edges().empty());
}

TEST_F(SelectionFixture, FacesOnHiddenBodiesAreDroppedButEdgesStay) {
    shape = MKKernel::compoundOf({box(0, 10, "A"), box(20, 10, "B")});
    doc->setShape(shape);
    ASSERT_NE(face("B|end"), 0);
    std::string edgeOnB;
    for (std::int64_t id = 1; id <= shape->edgeCount(); ++id) {
        if (auto name = shape->nameForEdgeId(id); name && name->starts_with("B")) edgeOnB = *name;
    }
    ASSERT_FALSE(edgeOnB.empty());
    doc->selection.selectedFaceNames.set({"A|end", "B|end"});
    doc->selection.selectedEdgeNames.set({edgeOnB});

    doc->part().hiddenBodies.set({"B|start"});
    doc->pruneSelection();
    EXPECT_EQ(faces(), (std::vector<std::string>{"A|end"}));
    EXPECT_EQ(edges(), (std::vector<std::string>{edgeOnB}));

    // A hidden name that resolves to no face hides nothing.
    doc->selection.selectedFaceNames.set({"A|end", "B|end"});
    doc->part().hiddenBodies.set({"gone|face"});
    doc->pruneSelection();
    EXPECT_EQ(faces().size(), 2u);
}

TEST(DocumentReset, AResetEmptiesThePartAndTheWorkspacesButKeepsHistoryAndVariables) {
    int effects = 0;
    DocumentServices services;
    services.window.workspaceEffects = [&](Document&, Document::Mode) { ++effects; };
    auto doc = Document::make(nullptr, std::move(services));
    auto sketch = std::make_shared<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xz, 3));
    doc->part().sketches.set({sketch});
    Feature row;
    row.id = 1;
    row.kind = Feature::Kind::sketch;
    row.sketchId = 1;
    doc->part().features.set({row});
    doc->part().nextSketchId.set(2);
    doc->part().nextFeatureId.set(2);
    doc->part().rollbackIndex.set(0);
    doc->part().variables.set({{"w", 4}});
    doc->pushUndoStep();
    doc->board.set(Json::object());
    doc->boards.boardSelection.set({3});
    doc->boards.boardFraming.set({2.5, {1, 1}, true, 3});
    doc->plans.planFraming.set({0.5, {}, false, 1});
    doc->switchMode(Document::Mode::board);
    doc->tools.armedHole.set(Document::ArmedHole{"M3", HoleStyle::clearance});
    doc->selection.selectedFaceNames.set({"F1|end"});
    doc->sheets.sheetSet.set(SheetSet::init(PaperSize::ansiB));
    doc->sheets.sheetSelectionStorage.set({SceneOwner::of(SceneOwner::Case::note, 1)});
    doc->rebuildState.appliedKey.set("k");
    doc->renderer().dimSolid = true;
    doc->files.fileURL.set("/tmp/part.morvo");
    auto generation = doc->shapeGeneration.get();
    int effectsBefore = effects;

    doc->resetToEmpty();
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    EXPECT_EQ(effects, effectsBefore + 1);
    EXPECT_FALSE(doc->hasBoard());
    EXPECT_TRUE(doc->boards.boardSelection->empty());
    EXPECT_EQ(doc->boards.boardFraming.get(), Document::PlanFraming{});
    EXPECT_EQ(doc->plans.planFraming.get(), Document::PlanFraming{});
    EXPECT_TRUE(doc->part().sketches->empty());
    EXPECT_TRUE(doc->part().features->empty());
    EXPECT_FALSE(doc->part().rollbackIndex->has_value());
    EXPECT_EQ(doc->part().nextSketchId.get(), 1);
    EXPECT_EQ(doc->part().nextFeatureId.get(), 1);
    EXPECT_EQ(doc->shapeGeneration.get(), generation + 1);
    EXPECT_FALSE(doc->tools.armedHole->has_value());
    EXPECT_TRUE(doc->selection.selectedFaceNames->empty());
    EXPECT_FALSE(doc->sheets.sheetSet->has_value());
    EXPECT_TRUE(doc->sheets.sheetSelectionStorage->empty());
    EXPECT_EQ(doc->sheets.sheetVersionStorage.get(), 1);
    EXPECT_FALSE(doc->rebuildState.appliedKey->has_value());
    EXPECT_FALSE(doc->renderer().dimSolid);
    ASSERT_TRUE(doc->controller().sketch.get());
    EXPECT_EQ(doc->controller().sketch.get()->id, 0);
    EXPECT_EQ(doc->controller().sketch.get()->plane.get(), SketchPlane::datum(SketchPlane::Base::xy, 0));
    // Left to the caller.
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(doc->part().variables->size(), 1u);
    EXPECT_TRUE(doc->files.fileURL->has_value());

    // Already in modelling, the workspace effects still run, and an absent
    // applied key tells no one.
    auto keyNotifications = doc->rebuildState.appliedKey.notifications();
    doc->resetToEmpty();
    EXPECT_EQ(effects, effectsBefore + 2);
    EXPECT_EQ(doc->rebuildState.appliedKey.notifications(), keyNotifications);
}

TEST(DocumentPendingSketch, TheNewestActiveSketchNoSolidUsesYet) {
    auto doc = Document::make(nullptr);
    EXPECT_EQ(doc->pendingSketch(), nullptr);
    std::vector<Feature> features;
    auto add = [&](int id, Feature::Kind kind, int sketchId, bool suppressed = false) {
        Feature feature;
        feature.id = id;
        feature.kind = kind;
        feature.sketchId = sketchId;
        feature.suppressed = suppressed;
        features.push_back(feature);
    };
    std::vector<std::shared_ptr<Sketch>> sketches;
    for (int id : {1, 2, 3}) sketches.push_back(std::make_shared<Sketch>(id, SketchPlane{}));
    doc->part().sketches.set(sketches);

    add(1, Feature::Kind::sketch, 1);
    add(2, Feature::Kind::extrude, 1);
    add(3, Feature::Kind::sketch, 2);
    doc->part().features.set(features);
    EXPECT_EQ(doc->pendingSketch(), sketches[1]);

    add(4, Feature::Kind::revolve, 2);
    doc->part().features.set(features);
    EXPECT_EQ(doc->pendingSketch(), sketches[1]);  // all used: the newest

    // A suppressed sketch row is never pending; one past the marker neither.
    add(5, Feature::Kind::sketch, 3, true);
    doc->part().features.set(features);
    EXPECT_EQ(doc->pendingSketch(), sketches[1]);
    features.back().suppressed = false;
    doc->part().features.set(features);
    EXPECT_EQ(doc->pendingSketch(), sketches[2]);
    doc->part().rollbackIndex.set(4);
    EXPECT_EQ(doc->pendingSketch(), sketches[1]);
    doc->part().rollbackIndex.set(99);
    EXPECT_EQ(doc->pendingSketch(), sketches[2]);
}

}  // namespace morvo
