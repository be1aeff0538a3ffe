#include "ui/viewport/OrbitCamera.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

constexpr float kFov = 0.6981316f;

void expectNear(Float3 actual, Float3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(OrbitCamera, DefaultsAndEye) {
    OrbitCamera camera;
    EXPECT_EQ(camera.target, Float3(0, 0, 0));
    EXPECT_EQ(camera.distance, 100.0f);
    EXPECT_FLOAT_EQ(camera.azimuth, -0.78539813f);
    EXPECT_FLOAT_EQ(camera.elevation, 0.44879895f);
    camera.target = {1, 2, 3};
    camera.distance = 10;
    camera.azimuth = 0;
    camera.elevation = 0;
    expectNear(camera.eye(), {11, 2, 3});
    camera.elevation = kViewPi / 2;
    expectNear(camera.eye(), {1, 2, 13});
}

TEST(OrbitCamera, FitFloorsFractionAndDistance) {
    struct Case {
        Float3 lo, hi;
        float fraction;
        float distance;
    };
    // A box of diagonal 10: (0,0,0)-(6,8,0).
    const Case cases[] = {
        {{3, 4, 5}, {3, 4, 5}, 1.0f, 1.0f},  // degenerate box
        {{0, 0, 0}, {6, 8, 0}, 0.1f, 70.0f},  {{0, 0, 0}, {6, 8, 0}, 0.0f, 70.0f},
        {{0, 0, 0}, {6, 8, 0}, -3.0f, 70.0f}, {{0, 0, 0}, {6, 8, 0}, 0.2f, 70.0f},
        {{0, 0, 0}, {6, 8, 0}, 1.0f, 14.0f},  {{0, 0, 0}, {0.3f, 0.4f, 0}, 1.0f, 1.0f},  // 0.7 floors at 1
    };
    for (const Case& c : cases) {
        OrbitCamera camera;
        camera.azimuth = 0.3f;
        const float returned = camera.fit(c.lo, c.hi, c.fraction);
        EXPECT_NEAR(returned, c.distance, 1e-4f) << c.fraction;
        EXPECT_EQ(camera.distance, returned);
        expectNear(camera.target, (c.lo + c.hi) / 2);
        EXPECT_EQ(camera.target.lane, 0.0f);
        EXPECT_EQ(camera.azimuth, 0.3f);
    }
}

TEST(OrbitCamera, StandardViewsSetAnglesAndOnlyTopAndBottomGroundTheTarget) {
    struct Case {
        StandardView view;
        const char* raw;
        float azimuth, elevation;
        float targetZ;
    };
    const Case cases[] = {
        {StandardView::isometric, "isometric", -0.78539813f, 0.44879895f, 40},
        {StandardView::top, "top", -1.5707963f, 1.5507963f, 0},
        {StandardView::bottom, "bottom", -1.5707963f, -1.5507963f, 0},
        {StandardView::front, "front", -1.5707963f, 0.001f, 40},
        {StandardView::back, "back", 1.5707963f, 0.001f, 40},
        {StandardView::right, "right", 0, 0.001f, 40},
        {StandardView::left, "left", 3.1415925f, 0.001f, 40},
    };
    ASSERT_EQ(std::size(cases), kStandardViews.size());
    for (std::size_t i = 0; i < kStandardViews.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(kStandardViews[i], c.view);
        EXPECT_EQ(rawValue(c.view), c.raw);
        EXPECT_EQ(standardViewFromRaw(c.raw), c.view);
        OrbitCamera camera;
        camera.target = {7, -8, 40};
        camera.distance = 55;
        camera.showStandardView(c.view);
        EXPECT_FLOAT_EQ(camera.azimuth, c.azimuth) << c.raw;
        EXPECT_FLOAT_EQ(camera.elevation, c.elevation) << c.raw;
        EXPECT_EQ(camera.target, Float3(7, -8, c.targetZ)) << c.raw;
        EXPECT_EQ(camera.distance, 55.0f);
    }
    EXPECT_FALSE(standardViewFromRaw("Top"));
    EXPECT_FALSE(standardViewFromRaw(""));
}

TEST(OrbitCamera, PresetsMatchTheirViews) {
    using Preset = void (OrbitCamera::*)();
    const std::pair<Preset, StandardView> presets[] = {
        {&OrbitCamera::lookStraightDown, StandardView::top},       {&OrbitCamera::lookStraightUp, StandardView::bottom},
        {&OrbitCamera::lookFromFront, StandardView::front},        {&OrbitCamera::lookFromRight, StandardView::right},
        {&OrbitCamera::resetOrientation, StandardView::isometric},
    };
    for (const auto& [preset, view] : presets) {
        OrbitCamera viaPreset, viaView;
        viaPreset.target = viaView.target = {1, 2, 30};
        (viaPreset.*preset)();
        viaView.showStandardView(view);
        EXPECT_EQ(viaPreset.azimuth, viaView.azimuth);
        EXPECT_EQ(viaPreset.elevation, viaView.elevation);
        EXPECT_EQ(viaPreset.target, viaView.target);
    }
}

TEST(OrbitCamera, DirectionsAreDoubleAndNeverExactlyVertical) {
    const Double3 front = direction(StandardView::front);
    EXPECT_NEAR(front.x, 0, 1e-7);
    EXPECT_NEAR(front.y, -0.9999995, 1e-7);
    EXPECT_NEAR(front.z, 0.001, 1e-9);
    const Double3 top = direction(StandardView::top);
    EXPECT_NEAR(top.z, 0.9998, 1e-4);
    EXPECT_LT(top.z, 1.0);
    const Double3 right = direction(StandardView::right);
    EXPECT_NEAR(right.x, 0.9999995, 1e-7);
}

TEST(OrbitCamera, PanMovesAcrossTheScreenPlane) {
    OrbitCamera camera;
    camera.target = {5, 5, 12};
    OrbitCamera still = camera;
    still.pan(0, 0, 800, kFov);
    EXPECT_EQ(still.target, camera.target);

    // From the front, a horizontal pan of half the view height moves the
    // target along -X by half the visible height at the target's depth.
    camera.lookFromFront();
    camera.distance = 100;
    const float visible = 2 * 100 * std::tan(kFov / 2);
    OrbitCamera sideways = camera;
    sideways.pan(400, 0, 800, kFov);
    expectNear(sideways.target, {5 - visible / 2, 5, 12}, 1e-3f);
    EXPECT_EQ(sideways.target.z, 12.0f);
    EXPECT_EQ(sideways.distance, 100.0f);

    OrbitCamera upwards = camera;
    upwards.pan(0, 400, 800, kFov);
    EXPECT_NEAR(upwards.target.z, 12 + visible / 2, 1e-2f);
    EXPECT_EQ(upwards.target.lane, 0.0f);
}

TEST(OrbitCamera, ProjectionClipsZeroToOneAndShiftsTheImage) {
    OrbitCamera camera;
    camera.distance = 0.5f;
    const Float4x4 p = camera.projection(2, kFov, {0, 0});
    // Depth terms for near 0.01 (the floor) and far 25: zs = f/(n-f), zs*n.
    const float zs = 25.0f / (0.01f - 25.0f);
    EXPECT_FLOAT_EQ(p.columns[2].z, zs);
    EXPECT_FLOAT_EQ(p.columns[3].z, zs * 0.01f);
    EXPECT_EQ(p.columns[2].w, -1.0f);
    EXPECT_FLOAT_EQ(p.columns[0].x, p.columns[1].y / 2);

    camera.distance = 100;
    const Float4x4 q = camera.projection(1, kFov, {0.25f, -0.1f});
    auto ndcDepth = [&](float viewZ) {
        const Float4 c = q * Float4{0, 0, viewZ, 1};
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcDepth(-1.0f), 0.0f, 1e-5f);     // near = 1
    EXPECT_NEAR(ndcDepth(-5000.0f), 1.0f, 1e-5f);  // far = 5000
    const Float4 ahead = q * Float4{0, 0, -50, 1};
    EXPECT_NEAR(ahead.x / ahead.w, -0.25f, 1e-6f);
    EXPECT_NEAR(ahead.y / ahead.w, 0.1f, 1e-6f);
}

TEST(OrbitCamera, LookAtPutsTheTargetStraightAhead) {
    OrbitCamera camera;
    camera.target = {10, -4, 3};
    camera.distance = 30;
    const Float4x4 view = lookAtMatrix(camera.eye(), camera.target, {0, 0, 1});
    const Float4 target = view * Float4{10, -4, 3, 1};
    EXPECT_NEAR(target.x, 0, 1e-4f);
    EXPECT_NEAR(target.y, 0, 1e-4f);
    EXPECT_NEAR(target.z, -30, 1e-3f);
    const Float3 eye = camera.eye();
    const Float4 atEye = view * Float4{eye.x, eye.y, eye.z, 1};
    EXPECT_NEAR(atEye.x, 0, 1e-4f);
    EXPECT_NEAR(atEye.z, 0, 1e-4f);
    // World up stays up on screen.
    const Float4 above = view * Float4{10, -4, 4, 1};
    EXPECT_GT(above.y, target.y);
}

}  // namespace
}  // namespace morvo
