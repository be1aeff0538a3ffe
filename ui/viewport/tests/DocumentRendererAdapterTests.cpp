#include "ui/viewport/DocumentRendererAdapter.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace morvo {
namespace {

MKTessellationRef triangle() {
    auto t = std::make_shared<MKTessellation>();
    t->positions = packRecords(std::vector<float>{0, 0, 0, 10, 0, 0, 0, 20, 0});
    t->normals = packRecords(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1});
    t->indices = packRecords(std::vector<std::uint32_t>{0, 1, 2});
    t->faces = {{1, 0, 3}};
    t->edges = {{1, packRecords(std::vector<float>{0, 0, 0, 10, 0, 0})}};
    return t;
}

struct AdapterTest : ::testing::Test {
    void SetUp() override {
        viewport = makeHeadlessRenderer();
        // A missing driver must fail the run, not skip it.
        ASSERT_TRUE(viewport);
        viewport->redraw = [this] { ++redraws; };
        adapter = std::make_unique<DocumentRendererAdapter>(viewport);
    }
    std::shared_ptr<ViewportRenderer> viewport;
    std::unique_ptr<DocumentRendererAdapter> adapter;
    int redraws = 0;
};

TEST_F(AdapterTest, TheDocumentSeesTheViewportsHover) {
    const DocumentRenderer& d = *adapter;
    EXPECT_FALSE(d.hover());
    viewport->hover = HoverTarget::edge(7);
    EXPECT_EQ(d.hover(), (DocumentRenderer::Hover{DocumentRenderer::Hover::Kind::edge, 7}));
    viewport->hover = HoverTarget::face(3);
    EXPECT_EQ(d.hover(), (DocumentRenderer::Hover{DocumentRenderer::Hover::Kind::face, 3}));
}

TEST_F(AdapterTest, RedrawCopiesEveryDisplayFieldIntoTheViewport) {
    DocumentRenderer& d = *adapter;
    d.dimSolid = true;
    d.style = DocumentRenderer::Style::wireframe;
    d.flaggedFaces = {{3, {1, 0, 0, 0.5f}}};
    d.faceTints = {{4, {0, 1, 0, 1}}, {5, {0, 0, 1, 1}}};
    d.tintRuns = std::vector<DocumentRenderer::TintRun>{{0, 6, {0.1f, 0.2f, 0.3f, 0.4f}}};
    d.selectedFaceIds = {1, 2};
    d.selectedEdgeIds = {7};
    d.levelFaceId = 9;
    d.grip = DocumentRenderer::Grip{{1, 2, 3}, {0, 0, 1}};
    d.movedFaceIds = {4, 8};
    d.gripDragOrigin = std::array<float, 3>{5, 6, 7};
    d.bodyFaceIds = {11, 12};
    d.sectionOutline = {{0, 0, 0}, {1, 0, 0}};

    ASSERT_TRUE(d.redraw);
    d.redraw();
    EXPECT_EQ(redraws, 1);

    const ViewportRenderer& v = *viewport;
    EXPECT_TRUE(v.dimSolid);
    EXPECT_EQ(v.style, ViewportRenderer::Style::wireframe);
    ASSERT_EQ(v.flaggedFaces.size(), 1u);
    EXPECT_EQ(v.flaggedFaces[0].faceId, 3);
    EXPECT_EQ(v.flaggedFaces[0].color, (Float4{1, 0, 0, 0.5f}));
    ASSERT_EQ(v.faceTints.size(), 2u);
    EXPECT_EQ(v.faceTints[1].faceId, 5);
    EXPECT_EQ(v.faceTints[1].color, (Float4{0, 0, 1, 1}));
    ASSERT_TRUE(v.tintRuns);
    ASSERT_EQ(v.tintRuns->size(), 1u);
    EXPECT_EQ((*v.tintRuns)[0].count, 6);
    EXPECT_EQ((*v.tintRuns)[0].color, (Float4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(v.selectedFaceIds, (std::set<std::int64_t>{1, 2}));
    EXPECT_EQ(v.selectedEdgeIds, (std::set<std::int64_t>{7}));
    EXPECT_EQ(v.levelFaceId, 9);
    ASSERT_TRUE(v.grip);
    EXPECT_EQ(v.grip->anchor, Float3(1, 2, 3));
    EXPECT_EQ(v.grip->axis, Float3(0, 0, 1));
    EXPECT_EQ(v.movedFaceIds, (std::vector<std::int64_t>{4, 8}));
    EXPECT_EQ(v.gripDragOrigin, Float3(5, 6, 7));
    EXPECT_EQ(v.bodyFaceIds, (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(v.sectionOutline, (std::vector<Float3>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_TRUE(v.sectionOutlineBuffer);

    // Clearing on the document's side clears the viewport's copies too.
    d.tintRuns.reset();
    d.grip.reset();
    d.gripDragOrigin.reset();
    d.levelFaceId.reset();
    d.sectionOutline.clear();
    adapter->push();
    EXPECT_FALSE(v.tintRuns);
    EXPECT_FALSE(v.grip);
    EXPECT_FALSE(v.gripDragOrigin);
    EXPECT_FALSE(v.levelFaceId);
    EXPECT_TRUE(v.sectionOutline.empty());
    EXPECT_FALSE(v.sectionOutlineBuffer);
}

TEST_F(AdapterTest, TheOutlineBufferIsOnlyRemadeWhenTheOutlineChanges) {
    adapter->sectionOutline = {{0, 0, 0}, {0, 5, 0}};
    adapter->push();
    const auto first = viewport->sectionOutlineBuffer;
    ASSERT_TRUE(first);
    adapter->push();
    EXPECT_EQ(viewport->sectionOutlineBuffer, first);
    adapter->sectionOutline.push_back({1, 1, 1});
    adapter->sectionOutline.push_back({2, 2, 2});
    adapter->push();
    EXPECT_NE(viewport->sectionOutlineBuffer, first);
    EXPECT_EQ(viewport->sectionOutline.size(), 4u);
}

TEST_F(AdapterTest, SetMeshShowsTheTessellationFramesAndDropsTints) {
    adapter->faceTints = {{1, {1, 1, 1, 1}}};
    adapter->tintRuns = std::vector<DocumentRenderer::TintRun>{};
    viewport->faceTints = {{1, {1, 1, 1, 1}}};
    const float distanceBefore = viewport->camera.distance;

    const auto mesh = triangle();
    adapter->setMesh(mesh, true);
    EXPECT_EQ(adapter->mesh(), mesh);
    EXPECT_TRUE(adapter->faceTints.empty());
    EXPECT_FALSE(adapter->tintRuns);
    ASSERT_TRUE(viewport->mesh());
    EXPECT_EQ(viewport->mesh()->indices.size(), 3u);
    EXPECT_EQ(viewport->mesh()->boundsMax, Float3(10, 20, 0));
    EXPECT_TRUE(viewport->faceTints.empty());
    EXPECT_TRUE(viewport->meshBuffers().position);
    EXPECT_NE(viewport->camera.distance, distanceBefore);

    // Without framing the camera stays where it is.
    const float framed = viewport->camera.distance;
    adapter->setMesh(nullptr, true);
    EXPECT_FALSE(adapter->mesh());
    EXPECT_FALSE(viewport->mesh());
    EXPECT_FALSE(viewport->meshBuffers().position);
    adapter->setMesh(mesh, false);
    EXPECT_EQ(viewport->camera.distance, framed);
}

TEST_F(AdapterTest, SectionPlaneRedrawsOnlyOnAChange) {
    adapter->setSectionPlane(std::array<float, 4>{0, 0, 1, 5});
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(viewport->sectionPlane(), (Float4{0, 0, 1, 5}));
    adapter->setSectionPlane(std::array<float, 4>{0, 0, 1, 5});
    EXPECT_EQ(redraws, 1);
    adapter->setSectionPlane(std::nullopt);
    EXPECT_EQ(redraws, 2);
    EXPECT_FALSE(viewport->sectionPlane());
    EXPECT_FALSE(adapter->sectionPlane());
}

TEST_F(AdapterTest, GridStepsReachTheDocumentsHandlerUntilTheAdapterGoes) {
    std::vector<float> steps;
    adapter->onGridStep = [&](float step) { steps.push_back(step); };
    ASSERT_TRUE(viewport->onGridStep);
    viewport->onGridStep(2.5f);
    EXPECT_EQ(steps, std::vector<float>{2.5f});
    adapter.reset();
    EXPECT_FALSE(viewport->onGridStep);
}

TEST_F(AdapterTest, OffscreenRendererSharesTheDevice) {
    auto offscreen = adapter->makeOffscreen();
    auto* made = dynamic_cast<DocumentRendererAdapter*>(offscreen.get());
    ASSERT_TRUE(made);
    EXPECT_NE(made->viewport(), viewport);
    EXPECT_EQ(made->viewport()->device(), viewport->device());
}

TEST(HeadlessDocumentTest, MakesAnEmptyDocumentOnTheOffscreenRendererThatRebuildsSynchronously) {
    auto made = tryMakeHeadlessDocument();
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->document);
    ASSERT_TRUE(made->renderer);
    EXPECT_TRUE(made->document->rebuildState.rebuildsSynchronously.get());
    auto* adapter = dynamic_cast<DocumentRendererAdapter*>(made->document->rendererPointer().get());
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->viewport(), made->renderer);

    // The document still works after the caller lets the renderer go.
    std::weak_ptr<ViewportRenderer> weak = made->renderer;
    made->renderer.reset();
    EXPECT_FALSE(weak.expired());
}

TEST(HeadlessDocumentTest, TheServicesHandedToTheMakerAreTheDocumentsOwn) {
    DocumentServices services;
    int rebuilds = 0;
    services.window.rebuild = [&](Document&) { ++rebuilds; };
    auto made = tryMakeHeadlessDocument(makeHeadlessRenderer, services);
    ASSERT_TRUE(made);
    made->document->rebuild();
    EXPECT_EQ(rebuilds, 1);
}

TEST(HeadlessDocumentTest, WithoutARendererThereIsNoDocument) {
    EXPECT_FALSE(tryMakeHeadlessDocument([] { return std::shared_ptr<ViewportRenderer>(); }));
    EXPECT_FALSE(tryMakeHeadlessDocument(nullptr));
}

TEST(HeadlessDocumentDeathTest, WithoutARendererTheProcessEndsWithTheFailureLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Standard output is where the line goes; the death test reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            makeHeadlessDocument([] { return std::shared_ptr<ViewportRenderer>(); });
        },
        ::testing::ExitedWithCode(1), "HEADLESS FAILED: no Metal device\n");
}

}  // namespace
}  // namespace morvo
