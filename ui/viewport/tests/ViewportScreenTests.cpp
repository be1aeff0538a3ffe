// The renderer's camera link and screen geometry, worked without a device.
#include "ui/viewport/ViewportRenderer.h"

#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

constexpr double kW = 900, kH = 600;

// A renderer that never opens a device: none of this needs one.
std::shared_ptr<ViewportRenderer> deviceless() {
    return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
}

bool finite(const Float4x4& m) {
    for (const Float4& c : m.columns)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) return false;
    return true;
}

TEST(ViewportScreen, TheTargetLandsInTheMiddleOfTheViewTheChromeLeavesFree) {
    auto r = deviceless();
    r->camera.target = {5, -3, 2};
    struct Case {
        ViewportRenderer::ChromeFraction chrome;
        Float2 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {450, 300}},
        {{0.5f, 0, 0}, {675, 300}},
        {{0.25f, 0, 0}, {562.5f, 300}},   // an eighth of the width right
        {{0, 0.1f, 0.05f}, {450, 315}},   // 0.05 units below the centre
    };
    for (const Case& c : cases) {
        r->chromeFraction = c.chrome;
        const auto at = r->project(r->camera.target, kW, kH);
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->x, c.expected.x, 1e-3) << c.chrome.leading;
        EXPECT_NEAR(at->y, c.expected.y, 1e-3) << c.chrome.top;
    }
    // A zero-sized drawable still gives a usable matrix (aspect 1).
    EXPECT_TRUE(finite(r->viewProjection(0, 0)));
    EXPECT_TRUE(finite(r->viewProjection(0, 600)));
}

TEST(ViewportScreen, FreeSharesAreFlooredAtAFifth) {
    auto r = deviceless();
    r->chromeFraction = {0, 0.5f, 0.45f};
    EXPECT_FLOAT_EQ(r->freeViewFraction(), 0.2f);
    r->chromeFraction = {0.3f, 0.1f, 0.1f};
    EXPECT_FLOAT_EQ(r->freeViewFraction(), 0.7f);
    EXPECT_EQ(r->imageShift(), (Float2{-0.3f, 0}));
}

TEST(ViewportScreen, NothingProjectsFromTheEyeOrBehindIt) {
    auto r = deviceless();
    const Float3 eye = r->camera.eye();
    const Float3 behind = eye + (eye - r->camera.target);
    EXPECT_FALSE(r->project(eye, kW, kH));
    EXPECT_FALSE(r->project(behind, kW, kH));
    EXPECT_TRUE(r->project(r->camera.target, kW, kH));
}

TEST(ViewportScreen, APointersRayMeetsPlanesWhereTheirPointsAreDrawn) {
    auto r = deviceless();
    r->chromeFraction = {0.3f, 0.1f, 0};
    r->camera.target = {10, 20, 0};
    const Float3 onGround{14, 25, 0};
    const auto pixel = r->project(onGround, kW, kH);
    ASSERT_TRUE(pixel);
    const auto hit = r->rayPlaneHit(*pixel, kW, kH, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, 14, 1e-2);
    EXPECT_NEAR(hit->y, 25, 1e-2);
    EXPECT_NEAR(hit->z, 0, 1e-6);

    // On an xz sketch plane, (u, v) are x and z.
    const auto onWall = r->project({-6, 0, 9}, kW, kH);
    ASSERT_TRUE(onWall);
    const auto uv = r->sketchPlanePoint(*onWall, kW, kH, SketchPlane::datum(SketchPlane::Base::xz, 0));
    ASSERT_TRUE(uv);
    EXPECT_NEAR(uv->x, -6, 1e-2);
    EXPECT_NEAR(uv->y, 9, 1e-2);

    // A plane behind the eye, and one through it.
    const Float3 eye = r->camera.eye();
    const auto target = r->project(r->camera.target, kW, kH);
    const Double3 along{eye.x - r->camera.target.x, eye.y - r->camera.target.y, eye.z - r->camera.target.z};
    const Double3 back{eye.x + along.x, eye.y + along.y, eye.z + along.z};
    EXPECT_FALSE(r->rayPlaneHit(*target, kW, kH, back, along));
    EXPECT_FALSE(r->rayPlaneHit(*target, kW, kH, {eye.x, eye.y, eye.z}, along));
    EXPECT_TRUE(r->rayPlaneHit(*target, kW, kH, {r->camera.target.x, r->camera.target.y, 0}, along));

    // Looking level along -x, the middle ray runs parallel to the ground.
    r->chromeFraction = {};
    r->camera = OrbitCamera{{0, 0, 0}, 100, 0, 0};
    EXPECT_FALSE(r->rayPlaneHit({450, 300}, kW, kH, {0, 0, -5}, {0, 0, 1}));
    EXPECT_TRUE(r->rayPlaneHit({450, 400}, kW, kH, {0, 0, -5}, {0, 0, 1}));
}

TEST(ViewportScreen, GroundHeadingIsDefinedUntilTheViewIsExactlyVertical) {
    auto r = deviceless();
    const auto heading = r->groundHeading();
    ASSERT_TRUE(heading);
    EXPECT_NEAR(heading->x, -std::cos(-kViewPi / 4), 1e-6);
    EXPECT_NEAR(heading->y, -std::sin(-kViewPi / 4), 1e-6);
    EXPECT_EQ(heading->z, 0);
    r->camera.showStandardView(StandardView::top);
    EXPECT_TRUE(r->groundHeading());
    // The float nearest a right angle leaves a few millionths of the distance.
    r->camera.distance = 10;
    r->camera.elevation = static_cast<float>(M_PI / 2);
    EXPECT_FALSE(r->groundHeading());
}

TEST(ViewportScreen, TheGripArrowScalesWithDistanceAndIsMeasuredOnScreen) {
    auto r = deviceless();
    EXPECT_FALSE(r->gripTip());
    EXPECT_FALSE(r->gripScreenDistance({0, 0}, kW, kH));

    r->camera.distance = 200;
    r->grip = ViewportRenderer::Grip{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(*r->gripTip(), Float3(0, 0, 18));
    const auto anchor = *r->project({0, 0, 0}, kW, kH);
    const auto middle = *r->project({0, 0, 9}, kW, kH);
    EXPECT_NEAR(*r->gripScreenDistance(middle, kW, kH), 0, 1e-3);
    EXPECT_NEAR(*r->gripScreenDistance({anchor.x + 30, anchor.y}, kW, kH), 30, 0.5);

    // Pointing straight at the viewer, the arrow is its anchor.
    const Float3 toEye = normalize(r->camera.eye() - r->camera.target);
    r->grip = ViewportRenderer::Grip{{0, 0, 0}, toEye};
    EXPECT_NEAR(*r->gripScreenDistance({anchor.x + 3, anchor.y + 4}, kW, kH), 5, 1e-2);
}

TEST(ViewportScreen, FittingFramesTheMeshOrResetsOrHandsOverToTheSketch) {
    auto made = tryMakeHeadlessDocument(deviceless);
    ASSERT_TRUE(made);
    ViewportRenderer& r = *made->renderer;
    Document& doc = *made->document;
    int redraws = 0;
    r.redraw = [&] { ++redraws; };

    // No model: the isometric start.
    r.camera = OrbitCamera{{9, 9, 9}, 12, 0.5f, 0.1f};
    r.fitToModel(doc);
    EXPECT_EQ(r.camera.target, Float3(0, 0, 0));
    EXPECT_EQ(r.camera.distance, 140);
    EXPECT_FLOAT_EQ(r.camera.azimuth, -kViewPi / 4);
    EXPECT_FLOAT_EQ(r.camera.elevation, kViewPi / 7);
    EXPECT_FLOAT_EQ(r.orientation()->azimuth.get(), -kViewPi / 4);
    EXPECT_EQ(redraws, 1);

    // A mesh: framed in the free part of the view, angles kept.
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {30, 40, 0}};
    mesh.boundsMin = {0, 0, 0};
    mesh.boundsMax = {30, 40, 0};
    r.setMesh(mesh, false);
    r.chromeFraction = {0.5f, 0, 0};
    r.camera.azimuth = 0.3f;
    r.fitToModel(doc);
    EXPECT_EQ(r.camera.target, Float3(15, 20, 0));
    EXPECT_FLOAT_EQ(r.camera.distance, 50 * 1.4f / 0.5f);
    EXPECT_FLOAT_EQ(r.camera.azimuth, 0.3f);

    // While sketching the document frames its sketch instead.
    auto sketch = std::make_shared<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({100, 100}, {110, 110});
    doc.controller().sketch.set(sketch);
    doc.setMode(Document::Mode::sketching);
    r.fitToModel(doc);
    EXPECT_NEAR(r.camera.target.x, 105, 1e-4);
    EXPECT_NEAR(r.camera.target.y, 105, 1e-4);
    EXPECT_NEAR(r.camera.distance, 1.8 * std::hypot(10.0, 10.0), 1e-3);
}

}  // namespace
}  // namespace morvo
