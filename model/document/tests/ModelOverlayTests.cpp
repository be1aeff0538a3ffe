#include <gtest/gtest.h>

#include <cmath>

#include "model/cam/CAMStock.h"
#include "model/document/DocumentServices.h"
#include "model/document/ModelOverlay.h"
#include "model/document/tests/CamTestSupport.h"
#include "model/part/PartModel.h"

namespace morvo {
namespace {

using namespace test;
using Role = Toolpath::Role;

Toolpath::Move moveTo(Toolpath::Move::Kind kind, MKVec3 to) {
    Toolpath::Move m;
    m.kind = kind;
    m.to = to;
    if (kind != Toolpath::Move::Kind::rapid) m.feed = 500;
    return m;
}

// A 10 mm rapid across, a plunge of 5 and a 20 mm cut.
Toolpath shortJob(int id, double y) {
    Toolpath path;
    path.operationId = id;
    path.start = {0, y, 5};
    path.frame = MKPlane{};
    path.moves = {moveTo(Toolpath::Move::Kind::rapid, {10, y, 5}), moveTo(Toolpath::Move::Kind::feed, {10, y, 0}),
                  moveTo(Toolpath::Move::Kind::feed, {30, y, 0})};
    return path;
}

std::size_t segments(const OverlayLines& lines) { return lines.size() / 2; }

TEST(StockGuideLines, DashedEdgesThenACrossAtTheMachineZero) {
    CAMStock stock;
    stock.min = {0, 0, 0};
    stock.max = {100, 60, 20};
    const OverlayLines lines = stockGuideLines(stock);
    // Dashes of 3 every 5 mm: 20 per long edge, 12 per short, 4 per upright.
    ASSERT_EQ(segments(lines), 2u * (2 * 20 + 2 * 12) + 4 * 4 + 3);
    const double s = 0.04 * std::sqrt(100.0 * 100 + 60 * 60 + 20 * 20);
    EXPECT_NEAR(s, 4.73, 0.005);
    const std::size_t cross = lines.size() - 6;
    // The top front left corner is the zero: x, then y, then z.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const auto& a = lines[cross + 2 * axis];
        const auto& b = lines[cross + 2 * axis + 1];
        EXPECT_NEAR(b[axis] - a[axis], 2 * s, 1e-4) << axis;
        EXPECT_NEAR((a[2] + b[2]) / 2, 20, 1e-4) << axis;
    }
    stock.origin = CAMOrigin::bottomCentre;
    const OverlayLines centred = stockGuideLines(stock);
    EXPECT_NEAR(centred.back()[0], 50, 1e-4);
    EXPECT_NEAR(centred.back()[2], s, 1e-4);
}

TEST(ToolpathLines, MovesGoByRoleAndShortRapidsStayWhole) {
    const std::vector<Toolpath::Segment> moves{{{0, 0, 5}, {1.5, 0, 5}, false, Role::rapid},
                                               {{1.5, 0, 5}, {1.5, 0, 5}, false, Role::rapid},
                                               {{1.5, 0, 5}, {1.5, 0, 0}, true, Role::plunge},
                                               {{1.5, 0, 0}, {3, 0, 0}, true, Role::lead},
                                               {{3, 0, 0}, {9, 0, 0}, true, Role::cut},
                                               {{9, 0, 0}, {9, 0, 2}, true, Role::ramp}};
    ModelOverlay overlay;
    addToolpathLines(overlay, moves, false);
    EXPECT_EQ(overlay.toolRapids, (OverlayLines{{0, 0, 5}, {1.5f, 0, 5}}));
    EXPECT_EQ(segments(overlay.toolPlunges), 2u);
    EXPECT_EQ(segments(overlay.toolLeads), 1u);
    EXPECT_EQ(segments(overlay.toolCuts), 1u);
    EXPECT_TRUE(overlay.toolDim.empty());

    ModelOverlay dimmed;
    addToolpathLines(dimmed, moves, true);
    EXPECT_EQ(segments(dimmed.toolDim), 4u);
    EXPECT_TRUE(dimmed.toolRapids.empty());
    EXPECT_TRUE(dimmed.toolCuts.empty());
}

TEST(ModelOverlayOfADocument, TheSelectedOperationStandsOutAndTheOthersDim) {
    auto doc = camBlock();
    doc->machining.toolpaths.set({{5, shortJob(5, 0)}, {6, shortJob(6, 10)}});
    EXPECT_TRUE(modelOverlay(*doc).toolCuts.empty());  // modelling shows no toolpaths

    doc->setMode(Document::Mode::manufacture);
    ModelOverlay all = modelOverlay(*doc);
    EXPECT_TRUE(all.guides.empty());  // no setup, no stock
    EXPECT_EQ(segments(all.toolCuts), 2u);
    EXPECT_EQ(segments(all.toolRapids), 2u * 3);  // 10 mm dashed 2 on 2
    EXPECT_TRUE(all.toolDim.empty());

    doc->selection.selectedOperation.set(5);
    doc->setHoveredOperation(5);
    ModelOverlay selected = modelOverlay(*doc);
    EXPECT_EQ(segments(selected.toolCuts), 1u);
    EXPECT_EQ(segments(selected.toolRapids), 3u);
    EXPECT_EQ(segments(selected.toolDim), 2u);  // the other's plunge and cut
    EXPECT_TRUE(selected.hovered.empty());

    doc->setHoveredOperation(6);
    EXPECT_EQ(segments(modelOverlay(*doc).hovered), 2u);

    setUpMargin(*doc, {1, 1, 1});
    EXPECT_GT(segments(modelOverlay(*doc).guides), 3u);
}

TEST(ModelOverlayOfADocument, PlaybackShowsWhatIsDoneTheOthersDimmedAndTheTool) {
    DocumentServices services;
    services.machining.simulationFrame = [](const Document&, double minutes) -> std::optional<SimulationFrame> {
        SimulationFrame frame;
        frame.operationId = 5;
        frame.tool = {10, 0, 0};
        frame.diameter = 6;
        frame.done = {{{10, 0, 5}, {10, 0, 0}, true, Role::plunge}};
        return frame;
    };
    auto doc = Document::make(nullptr, std::move(services));
    doc->rebuildState.rebuildsSynchronously.set(true);
    addBlock(*doc, 10);
    doc->setMode(Document::Mode::manufacture);
    doc->machining.toolpaths.set({{5, shortJob(5, 0)}, {6, shortJob(6, 10)}});
    doc->machining.showingSimulation.set(true);
    doc->machining.simulationMinutes.set(0.5);
    const ModelOverlay overlay = modelOverlay(*doc);
    EXPECT_EQ(segments(overlay.toolPlunges), 1u);
    EXPECT_TRUE(overlay.toolCuts.empty());
    EXPECT_TRUE(overlay.toolRapids.empty());
    EXPECT_EQ(segments(overlay.toolDim), 2u);
    EXPECT_EQ(overlay.toolMarker, toolGlyph({10, 0, 0}, 6, {0, 0, 1}));
}

TEST(ModelOverlayOfADocument, TappedHolesCarryThreadRings) {
    auto doc = camBlock();
    auto sketch = rectangleSketch(*doc, {}, 10);
    sketch->addPoint(15, 15);
    doc->exitSketch();
    Feature hole = holeFeature(20, "M6", HoleStyle::tapped);
    hole.sketchId = static_cast<int>(sketch->id);
    hole.value = 5;
    doc->part().features.edit([&](std::vector<Feature>& list) { list.push_back(hole); });
    doc->rebuild(true);
    const OverlayLines rings = threadMarkLines(*doc);
    // One 24-sided ring a pitch (1 mm for M6) down to the depth of 5.
    EXPECT_EQ(segments(rings), 6u * 24);
    EXPECT_EQ(modelOverlay(*doc).threads, rings);
    doc->part().features.edit([](std::vector<Feature>& list) { list.back().suppressed = true; });
    EXPECT_TRUE(threadMarkLines(*doc).empty());
}

}  // namespace
}  // namespace morvo
