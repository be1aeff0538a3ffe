// The grip's screen placement, its drag mapping and the rounding of a drag,
// and the grip drag of the interactive view on a headless document.
#include "ui/viewport/GripDrag.h"
#include "ui/viewport/GripMarks.h"
#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/draw/CanvasView.h"
#include "ui/viewport/HeadlessDocument.h"
#include "ui/viewport/InteractiveViewport.h"

#include "model/part/PartModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

TEST(GripDragMapping, FollowsTheArrowAndTurnsVerticalWhenSeenEndOn) {
    // Side reference 100 px: an axis of 40 px is read along itself at 1/50.
    auto m = GripDragMapping::make({0, 0}, {0, 40}, {100, 0});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->screenAxis, (Float2{0, 1}));
    EXPECT_DOUBLE_EQ(m->worldPerPixel, 1.0 / 50);
    EXPECT_FALSE(m->endOn);
    // A full-scale axis: moving r along it changes the value by one unit.
    m = GripDragMapping::make({10, 10}, {110, 10}, {10, 110});
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->change({5, 5}, {105, 40}), 1.0, 1e-9);
    // 20 px is end-on: straight up the screen at 1/r.
    m = GripDragMapping::make({0, 0}, {20, 0}, {100, 0});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->screenAxis, (Float2{0, -1}));
    EXPECT_DOUBLE_EQ(m->worldPerPixel, 1.0 / 100);
    EXPECT_TRUE(m->endOn);
    EXPECT_NEAR(m->change({0, 0}, {0, -50}), 0.5, 1e-9);
    EXPECT_FALSE(GripDragMapping::make({0, 0}, {40, 0}, {0.00005f, 0}));
}

TEST(GripDimensionLayer, ProjectsOnlyInAViewAndInFrontOfTheEye) {
    std::array<float, 16> identity{};
    for (int i = 0; i < 4; ++i) identity[i * 5] = 1;
    EXPECT_EQ(GripDimensionLayer::screenPoint({0.5, 0.5, 0}, {200, 100}, identity), (Vec2{150, 25}));
    EXPECT_FALSE(GripDimensionLayer::screenPoint({0, 0, 0}, {1, 100}, identity));
    EXPECT_FALSE(GripDimensionLayer::screenPoint({0, 0, 0}, {200, 1}, identity));
    auto behind = identity;
    behind[15] = -1;  // w = -1 for every point
    EXPECT_FALSE(GripDimensionLayer::screenPoint({0, 0, 0}, {200, 100}, behind));
}

TEST(GripDimensionLayer, TheLineStandsOffAwayFromTheCentreAndGivesWayWhenShort) {
    const ViewportSize size{400, 300};
    // A vertical run left of the centre: the line stands 36 further left.
    auto p = GripDimensionLayer::layout({100, 100}, Vec2{100, 200}, size, std::nullopt);
    EXPECT_TRUE(p.hasLine);
    EXPECT_EQ(p.lineStart, (Vec2{64, 200}));
    EXPECT_EQ(p.lineEnd, (Vec2{64, 100}));
    EXPECT_EQ(p.labelAt, (Vec2{42, 150}));
    // A long line keeps itself even with the handle known.
    EXPECT_EQ(GripDimensionLayer::layout({100, 100}, Vec2{100, 200}, size, Vec2{7, 8}), p);
    // Right of the centre it flips to the right.
    p = GripDimensionLayer::layout({300, 100}, Vec2{300, 200}, size, std::nullopt);
    EXPECT_EQ(p.lineStart, (Vec2{336, 200}));

    // A run of 20 points is drawn only while the handle's position is unknown.
    p = GripDimensionLayer::layout({100, 100}, Vec2{100, 120}, size, std::nullopt);
    EXPECT_TRUE(p.hasLine);
    const GripDimensionLayer::Placement atHandle{{7, 8}, {7, 8}, {7, 8}, false};
    EXPECT_EQ(GripDimensionLayer::layout({100, 100}, Vec2{100, 120}, size, Vec2{7, 8}), atHandle);

    // End-on (6 points or less) and a radius (no base): no line.
    p = GripDimensionLayer::layout({100, 100}, Vec2{100, 106}, size, std::nullopt);
    EXPECT_FALSE(p.hasLine);
    EXPECT_EQ(p.labelAt, (Vec2{118, 82}));
    EXPECT_EQ(GripDimensionLayer::layout({100, 100}, std::nullopt, size, Vec2{7, 8}), atHandle);
}

TEST(GripArrow, RunsFromTheRingToAHeadThatGrowsWhenLit) {
    auto s = GripArrow::shape({0, 0}, {100, 0}, false);
    EXPECT_FALSE(s.ringOnly);
    EXPECT_EQ(s.shaftStart, (Vec2{6, 0}));
    EXPECT_EQ(s.neck, (Vec2{82, 0}));
    EXPECT_EQ(s.left, (Vec2{82, 8.5}));
    EXPECT_EQ(s.right, (Vec2{82, -8.5}));
    s = GripArrow::shape({0, 0}, {0, 100}, true);
    EXPECT_EQ(s.neck, (Vec2{0, 79}));
    EXPECT_EQ(s.haloCentre, (Vec2{0, 89.5}));
    EXPECT_EQ(s.left, (Vec2{-10, 79}));
    EXPECT_TRUE(GripArrow::shape({0, 0}, {6, 8}, false).ringOnly);  // exactly 10 long
}

TEST(GripArrow, DrawsAWhiteRingAndAShaftInItsInk) {
    gfx::Image image = *gfx::Image::make(120, 40);
    gfx::Canvas target(image);
    ui::CanvasContext canvas(target, {120, 40});
    const gfx::Color accent{200, 40, 40, 1};
    GripArrow::draw(canvas, {10, 20}, {110, 20}, false, accent);
    EXPECT_EQ(image.pixel(10, 20), (gfx::Color{255, 255, 255, 1}));  // the ring's white middle
    EXPECT_EQ(image.pixel(50, 20), accent);
    EXPECT_EQ(image.pixel(100, 20), accent);  // inside the head
}

TEST(GripDimensionLabel, SitsOnADarkPlateInTheDarkAppearance) {
    gfx::Image image = *gfx::Image::make(200, 40);
    gfx::Canvas target(image);
    ui::CanvasContext canvas(target, {200, 40});
    GripDimension dimension{{0, 0, 0}, std::nullopt, "Height", "12 mm", std::nullopt, false};
    drawGripDimensionLabel(canvas, dimension, false, MorvoTheme::Appearance::dark, MorvoTheme::defaultAccent(),
                           {10, 20}, true);
    const gfx::Color padding = image.pixel(14, 20);  // inside the plate, before the first text
    EXPECT_EQ(padding.red, 0);
    EXPECT_NEAR(padding.alpha, 0.68, 0.01);
    EXPECT_EQ(image.pixel(5, 20).alpha, 0);  // the leading edge stands at the point
}

TEST(GripDrag, RoundsTheOffsetByUnitAndModifiers) {
    struct Case {
        bool angular, imperial, shift, alt;
        double offset, expected;
    };
    const Case cases[] = {
        {false, false, false, false, 7.3, 7.5},     {false, false, true, false, 7.3, 7.3},
        {false, false, false, true, 7.3123, 7.3123}, {false, false, true, true, 7.3123, 7.3123},
        {false, true, false, false, 7.3, 7.14375},  {false, true, true, false, 7.3, 7.2898},
        {true, false, false, false, 7.3, 7.0},      {true, false, true, false, 7.33, 7.3},
        {false, false, false, false, -0.25, -0.5},  // halves away from zero
    };
    for (const Case& c : cases)
        EXPECT_NEAR(roundedGripOffset(c.offset, gripRoundingStep(c.angular, c.imperial, c.shift, c.alt)), c.expected,
                    1e-9)
            << c.offset << " angular " << c.angular << " imperial " << c.imperial << " shift " << c.shift;
}

TEST(GripDrag, APressOnTheGripDragsItAlongItsAxisUntilTheRelease) {
    HeadlessDocument made = *tryMakeHeadlessDocument([] { return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); }); });
    InteractiveViewport view;
    view.renderer = made.renderer;
    view.document = made.document;
    view.boundsSize = {400, 300};
    Document& doc = *made.document;
    ViewportRenderer& r = *made.renderer;
    r.grip = ViewportRenderer::Grip{{0, 0, 0}, {0, 0, 1}};
    const Float2 size = view.drawableSize();
    const auto anchor = r.project({0, 0, 0}, size.x, size.y);
    ASSERT_TRUE(anchor);
    const auto mapping = view.currentGripMapping();
    ASSERT_TRUE(mapping);
    EXPECT_FALSE(mapping->endOn);

    auto at = [](Float2 p) {
        ViewportEvent e;
        e.location = p;
        return e;
    };
    const Float2 press{anchor->x / 2, anchor->y / 2};
    view.mouseDown(at(press));
    EXPECT_EQ(view.gripDragOrigin, (Float2{anchor->x, anchor->y}));
    EXPECT_EQ(view.gripMapping, mapping);
    const float azimuth = r.camera.azimuth;
    view.mouseDragged(at({press.x, press.y - 20}));
    EXPECT_DOUBLE_EQ(doc.selection.dragCaptureWorld.get(), mapping->worldPerPixel * 10);
    EXPECT_EQ(r.camera.azimuth, azimuth);  // the camera did not turn
    view.mouseUp(at({press.x, press.y - 20}));
    EXPECT_FALSE(view.gripDragOrigin);
    EXPECT_FALSE(view.gripMapping);

    // Without a grip there is no mapping, and a press falls through.
    r.grip.reset();
    EXPECT_FALSE(view.currentGripMapping());
}

TEST(GripDrag, TheDocumentTakesTheRoundedOffsetSinceThePress) {
    HeadlessDocument made = *tryMakeHeadlessDocument(
        [] { return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); }); });
    InteractiveViewport view;
    view.renderer = made.renderer;
    view.document = made.document;
    view.boundsSize = {400, 300};
    Document& doc = *made.document;
    ViewportRenderer& r = *made.renderer;
    doc.loadSamplePlate();
    ASSERT_TRUE(doc.shape());
    const Feature extrude = doc.part().features.get().back();
    EditableParameter height;
    height.featureId = extrude.id;
    height.label = "Height";
    height.unit = "mm";
    height.value = extrude.value;
    height.anchor = {0, 0, 0};
    height.axis = {0, 0, 1};
    height.sense = 1;
    height.holdsSign = true;
    height.target.value = EditableParameter::Target::OwnValue{};
    r.grip = ViewportRenderer::Grip{{0, 0, 0}, {0, 0, 1}};
    const Float2 size = view.drawableSize();
    const auto anchor = r.project({0, 0, 0}, size.x, size.y);
    ASSERT_TRUE(anchor);
    const auto mapping = view.currentGripMapping();
    ASSERT_TRUE(mapping);

    struct Case {
        NavigationModifiers modifiers;
        double expected;  // NaN: the exact projected amount
    };
    const double exact = std::nan("");
    for (const Case& c : {Case{{}, 7.5}, Case{{true, false, false}, 7.3}, Case{{false, true, false}, exact}}) {
        doc.selection.activeParameter.set(height);  // an undo leaves none
        ViewportEvent e;
        e.location = {anchor->x / 2, anchor->y / 2};
        view.mouseDown(e);
        ASSERT_TRUE(view.gripDragOrigin);
        // 7.3 units along the arrow, in view points (half the drawable pixels).
        const float pixels = float(7.3 / mapping->worldPerPixel);
        e.location = {e.location.x + mapping->screenAxis.x * pixels / 2, e.location.y + mapping->screenAxis.y * pixels / 2};
        e.modifiers = c.modifiers;
        view.mouseDragged(e);
        const auto delta = doc.parameterDragDelta();
        ASSERT_TRUE(delta);
        if (std::isnan(c.expected))
            EXPECT_NEAR(*delta, 7.3, 1e-3);
        else
            EXPECT_NEAR(*delta, c.expected, 1e-6);
        view.mouseUp(e);
        doc.undo();
    }
}

}  // namespace
}  // namespace morvo
