#include "ui/sketch/SketchCursorLayer.h"

#include "model/sketch/Sketch.h"
#include "platform/ui/offscreen/Offscreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = SketchSnap::Kind;

// World millimetres to clip space at 1/100: world (10, 0) lands 10 % right of
// the middle of a 200 × 100 point viewport.
Float4x4 hundredth() { return {{{0.01f, 0, 0, 0}, {0, 0.01f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

class SketchCursorLayerTest : public ::testing::Test {
protected:
    SketchCursorLayerTest() {
        controller.setSnappingEnabled(false);
        layer.controller = &controller;
        layer.view.viewProjection = hundredth();
        layer.view.viewportPointSize = {200, 100};
    }

    SketchController controller;
    Sketch& sketch = *controller.sketch.get();
    SketchCursorLayer layer;

    void snapAt(Point2D p, Kind kind) {
        SketchSnap snap;
        snap.position = p;
        snap.kind = kind;
        controller.cursor.set(p);
        controller.snap.set(snap);
    }
};

void expectNear(gfx::Point actual, gfx::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST_F(SketchCursorLayerTest, ScreenPoints) {
    expectNear(*layer.screenPoint({10, 20}), {110, 40});
    layer.view.viewportPointSize = {1, 100};
    EXPECT_FALSE(layer.screenPoint({10, 20}));
    layer.view.viewportPointSize = {200, 100};
    Float4x4 behind = hundredth();
    behind.columns[3].w = -1;  // every point behind the eye
    layer.view.viewProjection = behind;
    EXPECT_FALSE(layer.screenPoint({10, 20}));
    layer.view.viewProjection = hundredth();
    controller.setTool(SketchTool::line);
    controller.cursor.set(Point2D{10, 20});
    layer.view.viewProjection = behind;
    const auto items = layer.items();
    EXPECT_FALSE(items.crosshair);
    EXPECT_FALSE(items.prompt);
}

TEST_F(SketchCursorLayerTest, CrosshairPromptAndTypedValues) {
    controller.setTool(SketchTool::line);
    controller.pendingPoints.set({{0, 0}});
    controller.pendingPointIds.set({sketch.addPoint(0, 0)});
    controller.cursor.set(Point2D{30, 40});
    auto items = layer.items();
    ASSERT_TRUE(items.crosshair);
    expectNear(*items.crosshair, {130, 30});
    ASSERT_TRUE(items.prompt);
    EXPECT_EQ(items.prompt->text, "Click points to chain");
    expectNear(items.prompt->at, {148, 46});
    ASSERT_TRUE(items.typedValues);
    EXPECT_EQ(items.typedValues->text, controller.liveInput()->summary());
    expectNear(items.typedValues->at, {115, 40 - 20});
    EXPECT_FALSE(items.snapName);

    // Above the top bar the crosshair goes; the cursor's coordinates are not
    // written on the drawing.
    layer.view.chromeTopEdge = 35;
    controller.pendingPoints.set({});
    items = layer.items();
    EXPECT_FALSE(items.crosshair);
    EXPECT_FALSE(items.typedValues);
    layer.view.chromeTopEdge = 0;
    layer.view.chromeBottomEdge = 29;
    EXPECT_FALSE(layer.items().crosshair);
}

TEST_F(SketchCursorLayerTest, SnapNameAndDistances) {
    snapAt({10, 0}, Kind::midpoint);
    auto items = layer.items();
    EXPECT_FALSE(items.crosshair);
    ASSERT_TRUE(items.snapName);
    EXPECT_EQ(items.snapName->text, "midpoint");
    expectNear(items.snapName->at, {128, 26});
    EXPECT_TRUE(items.distances.empty());

    SketchSnap polar;
    polar.kind = Kind::polar;
    polar.polarAngle = 30;
    polar.position = {12 * std::cos(M_PI / 6), 12 * std::sin(M_PI / 6)};
    polar.alignedWith = Point2D{0, 0};
    controller.snap.set(polar);
    items = layer.items();
    EXPECT_EQ(items.snapName->text, "30°");
    ASSERT_EQ(items.distances.size(), 1u);
    EXPECT_EQ(items.distances[0].text, "12.0");
    expectNear(items.distances[0].at, *layer.screenPoint({polar.position.x / 2, polar.position.y / 2}));
}

TEST_F(SketchCursorLayerTest, DrawsTheCrosshairOnlyBetweenTheBars) {
    controller.cursor.set(Point2D{0, 0});  // the middle: (100, 50)
    auto render = [&] {
        return ui::renderOffscreen([&] { return layer.body(); }, {.width = 200, .height = 100, .scale = 2});
    };
    auto image = render();
    ASSERT_TRUE(image);
    const gfx::Color arm = image->pixel(216, 100);
    EXPECT_NEAR(arm.red, crosshairColour().red, 8);
    EXPECT_NEAR(arm.green, crosshairColour().green, 8);
    EXPECT_NEAR(arm.blue, crosshairColour().blue, 8);
    EXPECT_TRUE(image->pixel(200, 100).isClear());  // the pointer sits in an open square
    EXPECT_TRUE(image->pixel(40, 40).isClear());

    // A bar over the upper half hides whatever the layer would draw there.
    layer.view.chromeTopEdge = 55;
    layer.view.chromeBottomEdge = 100;
    controller.cursor.set(Point2D{0, -20});  // (100, 60)
    image = render();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->pixel(216, 120).isClear());
    EXPECT_TRUE(image->pixel(200, 100).isClear());  // the upper arm, cut at the bar
}

}  // namespace
}  // namespace morvo
