#include "ui/viewport/DocumentOverlay.h"

#include "model/cam/Toolpath.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

struct OverlayTest : ::testing::Test {
    void SetUp() override {
        auto made = tryMakeHeadlessDocument();
        ASSERT_TRUE(made);
        doc = made->document;
        renderer = made->renderer;
        renderer->redraw = [this] { ++redraws; };
    }

    // A 20 × 10 × 5 block, sketching left.
    void addBlock() {
        auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        sketch->addRectangle({0, 0}, {20, 10});
        ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::none));
        doc->exitSketch();
        ASSERT_TRUE(doc->shape());
    }

    std::vector<std::string> filledLayers() const {
        std::vector<std::string> names;
        for (const auto& layer : SketchOverlay::kLayers)
            if (!(renderer->overlay().*layer.field).empty()) names.emplace_back(layer.name);
        return names;
    }

    std::shared_ptr<Document> doc;
    std::shared_ptr<ViewportRenderer> renderer;
    int redraws = 0;
};

using Names = std::vector<std::string>;

TEST_F(OverlayTest, TheArmedHoleToolShowsOnlyItsGhostOverTheModel) {
    addBlock();
    doc->tools.holeGhost.set({{0, 0, 5}, {1, 0, 5}});
    doc->tools.armedHole.set(ArmedHole{"M3", HoleStyle::clearance});
    doc->updateOverlay();
    EXPECT_EQ(filledLayers(), Names{"holeGhost"});

    // In another workspace the ghost is not drawn.
    doc->setMode(Document::Mode::manufacture);
    doc->updateOverlay();
    EXPECT_TRUE(renderer->overlay().holeGhost.empty());
}

TEST_F(OverlayTest, TheSketchGridPlaneIsSetWhileSketchingAndClearedOnceAfter) {
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::yz, 4));
    sketch->addRectangle({0, 0}, {3, 3});
    doc->updateOverlay();
    ASSERT_TRUE(renderer->sketchGridPlane);
    EXPECT_EQ(renderer->sketchGridPlane->origin, (Float3{4, 0, 0}));
    EXPECT_EQ(renderer->sketchGridPlane->u, (Float3{0, 1, 0}));
    EXPECT_FALSE(renderer->overlay().curves.empty());

    // The hole ghost replaces only its own layer of the sketch's overlay.
    doc->tools.holeGhost.set({{4, 1, 1}, {4, 2, 1}});
    doc->tools.armedHole.set(ArmedHole{"M3", HoleStyle::clearance});
    doc->updateOverlay();
    EXPECT_EQ(renderer->overlay().holeGhost, (SketchOverlay::Layer{{4, 1, 1}, {4, 2, 1}}));
    EXPECT_FALSE(renderer->overlay().curves.empty());
    doc->tools.armedHole.set(std::nullopt);

    doc->setMode(Document::Mode::modeling);  // an empty part: still the sketch overlay
    // Every overlay redraws once; clearing the grid plane asks once more.
    redraws = 0;
    doc->updateOverlay();
    EXPECT_FALSE(renderer->sketchGridPlane);
    const int leaving = redraws;
    redraws = 0;
    doc->updateOverlay();
    EXPECT_EQ(leaving, redraws + 1);
}

TEST_F(OverlayTest, SketchCurvesAreColouredBySolveAndFreedom) {
    Sketch sketch(1, SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch.addRectangle({0, 0}, {3, 3});
    sketch.solveSucceeded.set(false);
    EXPECT_EQ(sketchCurveColour(sketch), (Float4{1.0f, 0.42f, 0.40f, 1}));
    sketch.solveSucceeded.set(true);
    sketch.degreesOfFreedom.set(4);
    EXPECT_EQ(sketchCurveColour(sketch), (Float4{0.42f, 0.66f, 0.98f, 1}));
    sketch.degreesOfFreedom.set(0);
    EXPECT_EQ(sketchCurveColour(sketch), (Float4{0.93f, 0.94f, 0.96f, 1}));
}

TEST_F(OverlayTest, ToolpathsReachTheRendererInTheManufactureWorkspace) {
    addBlock();
    Toolpath path;
    path.operationId = 3;
    path.start = {0, 0, 5};
    path.frame = MKPlane{};
    Toolpath::Move cut;
    cut.kind = Toolpath::Move::Kind::feed;
    cut.to = {20, 0, 5};
    cut.feed = 500;
    path.moves = {cut};
    doc->machining.toolpaths.set({{3, path}});
    doc->setMode(Document::Mode::manufacture);
    doc->updateOverlay();
    EXPECT_EQ(filledLayers(), Names{"toolCuts"});
    doc->selection.selectedOperation.set(7);  // no such toolpath: nothing is dimmed
    EXPECT_EQ(filledLayers(), Names{"toolCuts"});
}

}  // namespace
}  // namespace morvo
