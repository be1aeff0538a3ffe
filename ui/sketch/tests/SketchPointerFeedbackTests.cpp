#include "ui/sketch/SketchPointerFeedback.h"

#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "ui/sketch/SketchOverlayBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = SketchSnap::Kind;

class SketchPointerFeedbackTest : public ::testing::Test {
protected:
    SketchPointerFeedbackTest() { controller.setSnappingEnabled(false); }

    SketchController controller;
    Sketch& sketch = *controller.sketch.get();

    void drawing(SketchTool tool, std::vector<Point2D> pending, Point2D target) {
        controller.setTool(tool);
        controller.pendingPoints.set(std::move(pending));
        controller.snap.set(std::nullopt);
        controller.cursor.set(target);
    }
    std::vector<Point2D> preview() const {
        std::vector<Point2D> plane;
        appendToolPreview(controller, *controller.snappedCursor(), plane);
        return plane;
    }
    std::int64_t line(Point2D a, Point2D b) {
        const auto start = sketch.addPoint(a.x, a.y);
        return sketch.addLine(start, sketch.addPoint(b.x, b.y));
    }
};

void expectNear(Point2D actual, Point2D expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(SketchPointerFeedbackTest, NothingWithoutATarget) {
    drawing(SketchTool::line, {{0, 0}}, {1, 1});
    controller.cursor.set(std::nullopt);
    const SketchOverlay overlay = makeOverlay(controller);
    EXPECT_TRUE(overlay.preview.empty());
    EXPECT_TRUE(overlay.doomed.empty());
    EXPECT_TRUE(overlay.snapMarker.empty());
}

TEST_F(SketchPointerFeedbackTest, LineRectangleCirclePolygon) {
    drawing(SketchTool::line, {{0, 0}, {10, 0}}, {10, 5});
    const auto segment = preview();
    ASSERT_EQ(segment.size(), 2u);
    EXPECT_EQ(segment[0], (Point2D{10, 0}));
    EXPECT_EQ(segment[1], (Point2D{10, 5}));

    drawing(SketchTool::rectangle, {{0, 0}}, {4, 3});
    EXPECT_EQ(preview(), (std::vector<Point2D>{{0, 0}, {4, 0}, {4, 0}, {4, 3}, {4, 3}, {0, 3}, {0, 3}, {0, 0}}));

    drawing(SketchTool::circle, {{1, 1}}, {4, 5});
    const auto round = preview();
    ASSERT_EQ(round.size(), 192u);
    for (const Point2D& p : round) EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 5, 1e-9);

    controller.polygonSides.set(6);
    drawing(SketchTool::polygon, {{0, 0}}, {3, 4});
    const auto hexagon = preview();
    ASSERT_EQ(hexagon.size(), 12u);
    expectNear(hexagon[0], {3, 4});  // the first vertex sits on the target
    controller.polygonSides.set(0);
    EXPECT_TRUE(preview().empty());

    drawing(SketchTool::line, {}, {1, 1});
    EXPECT_TRUE(preview().empty());
}

TEST_F(SketchPointerFeedbackTest, EllipseMinorRadiusIsTheOffsetFromTheAxis) {
    drawing(SketchTool::ellipse, {{0, 0}}, {5, 8});
    EXPECT_EQ(preview().size(), 2u);
    drawing(SketchTool::ellipse, {{0, 0}, {20, 0}}, {5, 8});
    const auto drawn = preview();
    ASSERT_EQ(drawn.size(), 2u + 192u);
    EXPECT_EQ(drawn[1], (Point2D{20, 0}));
    double top = 0;
    for (std::size_t k = 2; k < drawn.size(); ++k) top = std::max(top, drawn[k].y);
    EXPECT_NEAR(top, 8, 1e-9);
}

TEST_F(SketchPointerFeedbackTest, SlotOutline) {
    drawing(SketchTool::slot, {{0, 0}, {30, 0}}, {10, 5});
    const auto drawn = preview();
    ASSERT_EQ(drawn.size(), 2u * 50u);
    expectNear(drawn[0], {0, 5});
    expectNear(drawn[1], {30, 5});
    expectNear(drawn[2], {30, -5});
    expectNear(drawn[3], {0, -5});
    for (std::size_t k = 4; k < drawn.size(); ++k) {
        const double toEnd = std::min(std::hypot(drawn[k].x, drawn[k].y), std::hypot(drawn[k].x - 30, drawn[k].y));
        EXPECT_NEAR(toEnd, 5, 1e-9);
    }
    drawing(SketchTool::slot, {{0, 0}, {30, 0}}, {10, 0});
    EXPECT_EQ(preview(), (std::vector<Point2D>{{0, 0}, {30, 0}}));
}

TEST_F(SketchPointerFeedbackTest, DimensionPreviewHasNoArrowheads) {
    const auto measured = line({0, 0}, {10, 0});
    controller.setTool(SketchTool::dimension);
    controller.pendingDimensionLine.set(measured);
    controller.cursor.set(Point2D{5, 4});
    const auto drawn = preview();
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0], (Point2D{0, 4}));
    EXPECT_EQ(drawn[1], (Point2D{10, 4}));
}

TEST_F(SketchPointerFeedbackTest, SplinePreviewLiesOnTheSketchPlane) {
    sketch.plane.set(SketchPlane::datum(SketchPlane::Base::xz, 3));
    drawing(SketchTool::spline, {{0, 0}, {10, 5}}, {20, 0});
    const SketchOverlay overlay = makeOverlay(controller);
    ASSERT_FALSE(overlay.preview.empty());
    const SketchPlane plane = sketch.plane.get();
    const MKVec3 n = plane.normal(), o = plane.origin();
    for (const Float3& v : overlay.preview) EXPECT_NEAR((v.x - o.x) * n.x + (v.y - o.y) * n.y + (v.z - o.z) * n.z, 0, 1e-4);
}

TEST_F(SketchPointerFeedbackTest, TrimShowsWhatWouldGo) {
    const auto cut = line({0, 0}, {30, 0});
    line({10, -5}, {10, 5});
    line({20, -5}, {20, 5});
    controller.setTool(SketchTool::trim);
    controller.snapScale.set(0.5);
    controller.cursor.set(Point2D{15, 0});
    controller.hovered.set(SketchSelection::line(cut));
    const auto doomed = trimPreview(controller, {15, 0});
    ASSERT_EQ(doomed.size(), 6u + 8u);
    expectNear(doomed[0], {10, -0.5});
    expectNear(doomed[1], {20, -0.5});
    expectNear(doomed[6], {8, -2});  // the cross at the first cut
    EXPECT_EQ(makeOverlay(controller).doomed.size(), 14u);

    controller.hovered.set(std::nullopt);
    EXPECT_TRUE(trimPreview(controller, {15, 0}).empty());
}

TEST_F(SketchPointerFeedbackTest, SnapGlyphsAndGuides) {
    const auto square = snapGlyph(Kind::existingPoint, {0, 0}, 10);
    ASSERT_EQ(square.size(), 8u);
    EXPECT_NEAR(square[1].x - square[0].x, 7, 1e-12);  // side 0.7 × grid spacing
    EXPECT_EQ(snapGlyph(Kind::polar, {0, 0}, 10).size(), 8u);
    EXPECT_TRUE(snapGlyph(Kind::grid, {0, 0}, 10).empty());
    EXPECT_EQ(snapGlyph(Kind::tangent, {0, 0}, 10).size(), 2u + 24u);

    const auto dashes = dashedGuide({12, 0}, {52, 0}, 1);
    ASSERT_FALSE(dashes.empty());
    expectNear(dashes.front(), {-78, 0});
    expectNear(dashes[1], {-71, 0});
    expectNear(dashes[2], {-66, 0});
    expectNear(dashes.back(), {142, 0});  // the last dash cut at the end
    EXPECT_EQ(dashes.size(), 2u * 19u);
    EXPECT_TRUE(dashedGuide({1, 1}, {1, 1}, 1).empty());
    // Typed coordinates snap with a pixel of no size; the dashes must not
    // then repeat forever.
    EXPECT_TRUE(dashedGuide({0, 0}, {10, 0}, 0).empty());

    std::vector<SketchController::Label> labels;
    appendRunLabel({12, 0}, {52, 0}, labels);
    appendRunLabel({0, 0}, {4, 0}, labels);
    appendRunLabel({0, 0}, {0, 0}, labels);
    EXPECT_EQ(labels, (std::vector<SketchController::Label>{{"40.0", {32, 0}}, {"4.00", {2, 0}}}));

    // A crossing of two alignments draws both rays; a grid snap draws nothing.
    SketchSnap snap;
    snap.kind = Kind::alignIntersection;
    snap.position = {10, 10};
    snap.alignedWith = Point2D{0, 10};
    snap.alignedWithSecond = Point2D{10, 0};
    controller.snap.set(snap);
    controller.cursor.set(Point2D{10, 10});
    SketchOverlay overlay = makeOverlay(controller);
    EXPECT_EQ(overlay.snapMarker.size(), 8u);
    EXPECT_EQ(overlay.guides.size(), dashedGuide({0, 10}, {10, 10}, 1).size() * 2);
    snap.kind = Kind::grid;
    controller.snap.set(snap);
    overlay = makeOverlay(controller);
    EXPECT_TRUE(overlay.snapMarker.empty());
    EXPECT_TRUE(overlay.guides.empty());
}

TEST_F(SketchPointerFeedbackTest, LiveCopiesFollowThePreviewOnly) {
    const auto axis = line({0, -10}, {0, 10});
    controller.setLiveMirrorAxis(axis);
    controller.boxStart.set(Point2D{1, 1});
    controller.boxCurrent.set(Point2D{2, 2});
    drawing(SketchTool::line, {{5, 0}}, {10, 5});
    const SketchOverlay overlay = makeOverlay(controller);
    ASSERT_EQ(overlay.preview.size(), 8u + 2u + 2u);
    EXPECT_NEAR(overlay.preview[10].x, -5, 1e-5);
    EXPECT_NEAR(overlay.preview[11].x, -10, 1e-5);
    EXPECT_NEAR(overlay.preview[11].y, 5, 1e-5);

    controller.setLiveMirrorAxis(std::nullopt);
    EXPECT_EQ(makeOverlay(controller).preview.size(), 10u);
}

TEST_F(SketchPointerFeedbackTest, TextPreviewOutlinesTheWord) {
    controller.setTool(SketchTool::text);
    controller.cursor.set(Point2D{3, 4});
    EXPECT_TRUE(preview().empty());
    controller.setTextToPlace("A");
    const auto outlines = textOutlines(controller, {3, 4});
    ASSERT_FALSE(outlines.empty());
    std::size_t edges = 0;
    for (const auto& o : outlines) edges += o.size();
    EXPECT_EQ(preview().size(), 2 * edges);
    controller.setTextHeight(0.1);
    EXPECT_TRUE(preview().empty());
}

}  // namespace
}  // namespace morvo
