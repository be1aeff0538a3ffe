#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/mass/MassProperties.h"
#include "model/replay/ReplayQueue.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/dispatch/Dispatch.h"

namespace morvo {

namespace {

using test::addBlock;
using test::blockDocument;
using test::makeFeature;
using test::syncDocument;

// A mesh that claims `faces` faces and `indices` indices; the status line reads only the counts.
MKTessellationRef meshOf(std::size_t faces, std::size_t indices, std::int64_t skipped = 0) {
    auto mesh = std::make_shared<MKTessellation>();
    mesh->faces.resize(faces);
    mesh->indices.resize(indices * 4);
    mesh->skippedFaces = skipped;
    return mesh;
}

// Waits for the work already on the replay queue, then runs what it posted.
void settleQueuedReplays() {
    std::promise<void> reached;
    replayQueue().async([&] { reached.set_value(); });
    reached.get_future().wait();
    mainQueue().drain();
}

MKShapeRef box(double x, double y, double z) { return MKKernel::boxFromX(0, 0, 0, x, y, z); }

ReplayResult solidResult(MKShapeRef shape, MKTessellationRef mesh) {
    ReplayResult result;
    result.shape = std::move(shape);
    result.tessellation = std::move(mesh);
    return result;
}

}  // namespace

TEST(DocumentApplyResult, TheStatusLineCountsFacesTrianglesAndVolume) {
    auto doc = syncDocument();
    doc->applyRebuildResult(solidResult(box(10, 10, 5), meshOf(12, 36)), {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(), "12 faces · 12 tris · 500.0 mm³");
    EXPECT_EQ(doc->rebuildState.appliedKey.get(), "K");
    EXPECT_FALSE(doc->rebuildState.isRebuilding.get());
    ASSERT_TRUE(doc->massProperties->has_value());
    EXPECT_NEAR(doc->massProperties.get()->volume, 500, 1e-6);
    EXPECT_EQ(doc->renderer().mesh(), doc->fullMesh);

    doc->lengthUnit.set("inches");
    doc->applyRebuildResult(solidResult(box(10, 10, 5), meshOf(1, 3, 2)), {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(), "1 face · 1 tri · 0.031 in³ · 2 face(s) not displayable");
}

TEST(DocumentApplyResult, AMaterialShowsTheMassInPlaceOfTheVolume) {
    auto doc = syncDocument();
    doc->part().partMaterialId.set("pla");
    auto material = PartMaterial::withId("pla");
    ASSERT_TRUE(material);
    doc->applyRebuildResult(solidResult(box(10, 10, 50), meshOf(6, 36)), {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(),
              "6 faces · 12 tris · " + material->name + " · " + formatMass(5000.0 / 1000 * material->density));
}

TEST(DocumentApplyResult, RolledBackAndInvalidComeLastAndTheSentenceNamesTheNewestActiveRounding) {
    auto doc = syncDocument();
    doc->part().features.set({makeFeature(1, Feature::Kind::extrude), makeFeature(2, Feature::Kind::fillet),
                              makeFeature(3, Feature::Kind::chamfer).suppress(),
                              makeFeature(4, Feature::Kind::chamfer)});
    doc->part().rollbackIndex.set(3);
    auto result = solidResult(box(10, 10, 5), meshOf(6, 36));
    result.isValid = false;
    doc->applyRebuildResult(result, {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 500.0 mm³ · rolled back · ⚠︎ invalid");
    EXPECT_EQ(doc->messages.errorMessage.get(),
              "The kernel produced a structurally invalid solid after " + doc->part().features.get()[1].displayName() +
                  " — an edge that ends on another face cannot always be rounded; try a smaller radius, or leave "
                  "that edge");

    // Without any rounding the plain sentence; a replay's own error stands.
    doc->part().features.set({makeFeature(1, Feature::Kind::extrude)});
    doc->part().rollbackIndex.set(std::nullopt);
    doc->applyRebuildResult(result, {}, "K");
    EXPECT_EQ(doc->messages.errorMessage.get(), "The kernel produced a structurally invalid solid");
    result.errorMessage = "Fillet failed";
    doc->applyRebuildResult(result, {}, "K");
    EXPECT_EQ(doc->messages.errorMessage.get(), "Fillet failed");
    EXPECT_FALSE(doc->rebuildState.appliedKey->has_value());
}

TEST(DocumentApplyResult, WithoutASolidTheStatusSaysWhatToDoNext) {
    auto doc = syncDocument();
    ReplayResult failed;
    failed.errorMessage = "Boom";
    doc->applyRebuildResult(failed, {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(), "Create a sketch to begin");
    EXPECT_EQ(doc->messages.errorMessage.get(), "Boom");
    EXPECT_EQ(doc->messages.buildFailure.get(), "Boom");
    EXPECT_FALSE(doc->rebuildState.appliedKey->has_value());

    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    doc->applyRebuildResult({}, {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(), "Draw a closed profile — then extrude or revolve it");
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    sketch->addRectangle({0, 0}, {3, 3});
    doc->applyRebuildResult({}, {}, "K");
    EXPECT_EQ(doc->messages.statusMessage.get(), "Sketch ready — extrude or revolve it");
    EXPECT_FALSE(doc->renderer().mesh());
    EXPECT_FALSE(doc->massProperties->has_value());
}

TEST(DocumentApplyResult, AShapeWithoutAMeshKeepsShowingThePreviousOne) {
    auto doc = syncDocument();
    doc->applyRebuildResult(solidResult(box(10, 10, 5), meshOf(6, 36)), {}, "K");
    auto shown = doc->renderer().mesh();
    auto mass = doc->massProperties.get();
    auto bigger = box(20, 20, 20);
    doc->applyRebuildResult(solidResult(bigger, nullptr), {}, "L");
    EXPECT_EQ(doc->messages.statusMessage.get(), "Showing the previous result");
    EXPECT_EQ(doc->shape(), bigger);
    EXPECT_EQ(doc->renderer().mesh(), shown);
    EXPECT_EQ(doc->massProperties.get(), mass);
}

namespace {
// A toolpath told apart from others by the one move it makes.
Toolpath toolpathTo(double x) {
    Toolpath path;
    Toolpath::Move move;
    move.to = {x, 0, 0};
    path.moves.push_back(move);
    return path;
}
}  // namespace

TEST(DocumentApplyResult, ToolpathErrorsReplaceTheirToolpathsAndOrphansGo) {
    auto doc = syncDocument();
    doc->part().features.set({makeFeature(5, Feature::Kind::camContour), makeFeature(6, Feature::Kind::camPocket)});
    doc->machining.toolpaths.set({{5, toolpathTo(1)}, {6, toolpathTo(6)}, {9, toolpathTo(9)}});
    doc->machining.toolpathErrors.set({{9, "gone too"}});
    doc->machining.camWarnings.set({{6, "warned"}});
    ReplayResult result;
    result.toolpathErrors[5] = "Tool too large";
    doc->applyRebuildResult(result, {}, "K");
    EXPECT_EQ(doc->machining.toolpaths.get(), (std::map<int, Toolpath>{{6, toolpathTo(6)}}));
    EXPECT_EQ(doc->machining.toolpathErrors.get(), (std::map<int, std::string>{{5, "Tool too large"}}));
    EXPECT_EQ(doc->machining.camWarnings->size(), 1u);

    ReplayResult fixed;
    fixed.toolpaths[5] = std::make_shared<const Toolpath>(toolpathTo(2));
    doc->applyRebuildResult(fixed, {}, "K");
    EXPECT_EQ(doc->machining.toolpaths.get().at(5), toolpathTo(2));
    EXPECT_TRUE(doc->machining.toolpathErrors->empty());
    EXPECT_TRUE(doc->machining.camWarnings->empty());
}

TEST(DocumentApplyResult, PlanesLostReferencesTimesAndTheCacheAreTakenIn) {
    auto doc = syncDocument();
    auto onFace = Sketch::onFace(1, "F2|end");
    auto lost = std::make_shared<Sketch>(2, SketchPlane::datum(SketchPlane::Base::xy, 0));
    onFace->referenceLost.set(true);
    doc->part().sketches.set({onFace, lost});
    doc->rebuildState.lastStepSeconds.set({{1, 0.5}, {2, 0.25}});

    ReplayResult result;
    MKPlane plane;
    plane.originZ = 5;
    plane.normalZ = 2;
    plane.uX = 3;
    result.resolvedPlanes = {{1, plane}, {77, plane}};
    result.lostSketchIds = {2};
    result.stepSeconds = {{2, 0.75}};
    auto stepShape = box(1, 1, 1);
    result.stepShapes = {{"k2", stepShape}};
    doc->applyRebuildResult(result, {{"k1", nullptr}}, "k2");

    const SketchPlane& placed = onFace->plane.get();
    EXPECT_EQ(placed.faceOrigin, (MKVec3{0, 0, 5}));
    EXPECT_EQ(placed.faceNormal, (MKVec3{0, 0, 1}));
    EXPECT_EQ(placed.faceUAxis, (MKVec3{1, 0, 0}));
    EXPECT_FALSE(onFace->referenceLost.get());
    EXPECT_TRUE(lost->referenceLost.get());
    EXPECT_EQ(doc->rebuildState.lastStepSeconds.get(), (std::map<int, double>{{1, 0.5}, {2, 0.75}}));
    ASSERT_EQ(doc->rebuildState.replayCache->size(), 2u);
    EXPECT_EQ(doc->rebuildState.replayCache.get()[0].key, "k1");
    EXPECT_EQ(doc->rebuildState.replayCache.get()[1].key, "k2");
    EXPECT_EQ(doc->rebuildState.replayCache.get()[1].shape, stepShape);
}

TEST(DocumentRebuild, ARebuildWithoutAChangeReplaysNothingAndKeepsTheShape) {
    auto doc = syncDocument();
    addBlock(*doc, 4);
    ASSERT_TRUE(doc->shape());
    auto shape = doc->shape();
    auto cache = doc->rebuildState.replayCache.get();
    auto generation = doc->rebuildState.rebuildGeneration.get();
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 400.0 mm³");

    doc->rebuild(true);
    EXPECT_EQ(doc->shape(), shape);
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), generation + 1);
    EXPECT_EQ(doc->latestGeneration()->stored(), generation + 1);
    EXPECT_FALSE(doc->rebuildState.isRebuilding.get());
    ASSERT_EQ(doc->rebuildState.replayCache->size(), cache.size());
    for (std::size_t i = 0; i < cache.size(); ++i)
        EXPECT_EQ(doc->rebuildState.replayCache.get()[i].shape, cache[i].shape);

    doc->rebuild(true);
    EXPECT_EQ(doc->shape(), shape);
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), generation + 2);

    // Changing the last feature replays only from there: the sketch step's
    // cached shape is reused as it was.
    doc->part().features.edit([](auto& features) { features.back().value = 6; });
    doc->rebuild(true);
    EXPECT_NE(doc->shape(), shape);
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 600.0 mm³");
    ASSERT_EQ(doc->rebuildState.replayCache->size(), cache.size());
    EXPECT_EQ(doc->rebuildState.replayCache.get().front().shape, cache.front().shape);
}

// A document nothing draws makes its display mesh only when asked, and then
// the same mesh an eager rebuild shows; its status counts faces and volume.
TEST(DocumentRebuild, ADocumentThatDrawsNothingMeshesOnlyWhenAsked) {
    auto eager = blockDocument(4);
    auto doc = syncDocument();
    doc->rebuildState.displayMeshOnDemand = true;
    addBlock(*doc, 4);
    ASSERT_TRUE(doc->shape());
    EXPECT_FALSE(doc->fullMesh);
    EXPECT_FALSE(doc->renderer().mesh());
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 400.0 mm³");
    EXPECT_FALSE(doc->messages.errorMessage.get());

    const MKTessellationRef mesh = doc->displayMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(doc->renderer().mesh(), mesh);
    EXPECT_EQ(doc->displayMesh(), mesh);  // made once
    EXPECT_EQ(mesh->faces.size(), eager->fullMesh->faces.size());
    EXPECT_EQ(mesh->indices, eager->fullMesh->indices);

    // The next rebuild drops the old mesh; none is made until asked again.
    doc->part().features.edit([](auto& features) { features.back().value = 6; });
    doc->rebuild(true);
    EXPECT_FALSE(doc->fullMesh);
    EXPECT_FALSE(doc->renderer().mesh());
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 600.0 mm³");
    ASSERT_TRUE(doc->displayMesh());
    EXPECT_EQ(doc->displayMesh()->faces.size(), 6u);

    // An eager document answers the mesh its rebuild made.
    EXPECT_EQ(eager->displayMesh(), eager->fullMesh);
}

TEST(DocumentRebuild, AFailedResultReplaysAgainEvenWithoutAChange) {
    auto doc = syncDocument();
    doc->applyRebuildResult(solidResult(box(1, 1, 1), meshOf(6, 36)), {}, "");
    auto generation = doc->rebuildState.rebuildGeneration.get();
    // An empty history against the applied empty key: nothing to replay.
    doc->rebuild(true);
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), generation + 1);
    EXPECT_TRUE(doc->shape());

    ReplayResult failed;
    failed.errorMessage = "Boom";
    doc->applyRebuildResult(failed, {}, "");
    doc->rebuild(true);
    // Replayed: the error of the last result is gone.
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_EQ(doc->rebuildState.appliedKey.get(), "");
}

TEST(DocumentRebuild, OnlyTheNewestOfSeveralQueuedRebuildsIsApplied) {
    auto doc = Document::make(nullptr);
    doc->rebuildState.rebuildsSynchronously.set(true);
    addBlock(*doc, 4);
    doc->rebuildState.rebuildsSynchronously.set(false);
    int shapesApplied = 0;
    auto watch = doc->observeShape([&] { ++shapesApplied; });
    int finished = 0;
    for (double depth : {5.0, 6.0, 7.0}) {
        doc->part().features.edit([&](auto& features) { features.back().value = depth; });
        doc->rebuild();
        doc->afterNextRebuild([&] { ++finished; });
        EXPECT_TRUE(doc->rebuildState.isRebuilding.get());
    }
    ASSERT_TRUE(mainQueue().runUntil([&] { return !doc->rebuildState.isRebuilding.get(); }, std::chrono::seconds(20)));
    // Let any stale delivery arrive too: it must change nothing.
    settleQueuedReplays();
    EXPECT_EQ(shapesApplied, 1);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 700.0 mm³");
}

TEST(DocumentRebuild, AClosedDocumentsQueuedResultIsDropped) {
    auto doc = Document::make(nullptr);
    doc->rebuildState.rebuildsSynchronously.set(true);
    addBlock(*doc, 4);
    doc->part().features.edit([](auto& features) { features.back().value = 9; });
    doc->rebuild(false);
    std::weak_ptr<Document> weak = doc;
    doc.reset();
    settleQueuedReplays();
    EXPECT_TRUE(weak.expired());
}

TEST(DocumentRebuild, AnAssemblyDocumentNeitherResolvesNorReplaysItsPart) {
    auto doc = syncDocument();
    Feature bad = makeFeature(3, Feature::Kind::extrude);
    bad.valueExpression = "q+1";
    doc->part().features.set({bad});
    doc->assembly.set(AssemblyModel{});
    int finished = 0;
    doc->afterNextRebuild([&] { ++finished; });
    doc->rebuild(true);
    EXPECT_FALSE(doc->rebuildState.expressionWarning->has_value());
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), 0);
    EXPECT_EQ(finished, 1);
}

TEST(DocumentRebuild, TheExpressionWarningComesFromTheRebuild) {
    auto doc = syncDocument();
    addBlock(*doc, 4);
    doc->part().features.edit([](auto& features) { features.back().valueExpression = "q+1"; });
    doc->rebuild(true);
    EXPECT_EQ(doc->rebuildState.expressionWarning.get(), "Cannot resolve Extrude2 = q+1");
    doc->setVariable("q", 2);
    EXPECT_FALSE(doc->rebuildState.expressionWarning->has_value());
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 300.0 mm³");
}

}  // namespace morvo
