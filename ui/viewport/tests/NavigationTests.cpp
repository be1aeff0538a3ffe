// The navigation schemes and the camera steps of the viewport's gestures.
#include "ui/viewport/NavigationPreset.h"

#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = CameraStep::Kind;

TEST(NavigationPreset, OnlyTheExactTextCadChoosesCad) {
    auto defaults = makeMemoryUserDefaults();
    EXPECT_EQ(currentNavigationPreset(*defaults), NavigationPreset::modeller);  // key missing
    const struct {
        Json stored;
        NavigationPreset expected;
    } cases[] = {
        {"cad", NavigationPreset::cad},          {"modeller", NavigationPreset::modeller},
        {"banana", NavigationPreset::modeller},  {"CAD", NavigationPreset::modeller},
        {Json(3), NavigationPreset::modeller},
    };
    for (const auto& c : cases) {
        defaults->setValue(kNavigationKey, c.stored);
        EXPECT_EQ(currentNavigationPreset(*defaults), c.expected) << c.stored.dump();
    }
    EXPECT_EQ(rawValue(NavigationPreset::cad), "cad");
    EXPECT_EQ(rawValue(NavigationPreset::modeller), "modeller");
}

TEST(NavigationPreset, ScrollDecisionTable) {
    const auto cad = NavigationPreset::cad, modeller = NavigationPreset::modeller;
    const struct {
        bool precise;
        NavigationModifiers m;
        NavigationPreset preset;
        CameraStep expected;
    } cases[] = {
        // A plain wheel zooms at the wheel rate, also with Ctrl held.
        {false, {}, cad, {Kind::zoom, kWheelZoomRate}},
        {false, {false, false, true}, modeller, {Kind::zoom, kWheelZoomRate}},
        // A trackpad follows the scheme; Shift swaps it.
        {true, {}, cad, {Kind::pan, 0}},
        {true, {}, modeller, {Kind::orbit, 0}},
        {true, {true, false, false}, cad, {Kind::orbit, 0}},
        {true, {true, false, false}, modeller, {Kind::pan, 0}},
        // A wheel with Shift orbits under cad and pans under modeller.
        {false, {true, false, false}, cad, {Kind::orbit, 0}},
        {false, {true, false, false}, modeller, {Kind::pan, 0}},
        // Alt pans whatever else is held, under both schemes.
        {true, {true, true, false}, cad, {Kind::pan, 0}},
        {true, {true, true, false}, modeller, {Kind::pan, 0}},
        {false, {false, true, false}, modeller, {Kind::pan, 0}},
        // Ctrl beats Alt and zooms at the fine rate.
        {true, {false, true, true}, cad, {Kind::zoom, kCommandZoomRate}},
        {true, {true, true, true}, modeller, {Kind::zoom, kCommandZoomRate}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrollDecision(c.precise, c.m, c.preset), c.expected)
            << c.precise << c.m.shift << c.m.option << c.m.command << int(c.preset);
}

TEST(NavigationPreset, MiddleDragOrbitsOrPansAndNeverZooms) {
    for (bool option : {false, true})
        for (bool command : {false, true}) {
            const NavigationModifiers plain{false, option, command}, shifted{true, option, command};
            EXPECT_EQ(middleDragDecision(plain, NavigationPreset::cad).kind, Kind::pan);
            EXPECT_EQ(middleDragDecision(shifted, NavigationPreset::cad).kind, Kind::orbit);
            EXPECT_EQ(middleDragDecision(plain, NavigationPreset::modeller).kind, Kind::orbit);
            EXPECT_EQ(middleDragDecision(shifted, NavigationPreset::modeller).kind, Kind::pan);
        }
}

TEST(CameraSteps, ZoomAndPinchStayWithinTheirLimits) {
    OrbitCamera camera;
    camera.distance = 100;
    zoomStep(camera, 10, kCommandZoomRate);
    EXPECT_NEAR(camera.distance, 100 / std::exp(0.1), 1e-3);
    zoomStep(camera, 1e5, kWheelZoomRate);
    EXPECT_EQ(camera.distance, 1);
    zoomStep(camera, -1e5, kWheelZoomRate);
    EXPECT_EQ(camera.distance, 100000);

    camera.distance = 300;
    magnifyStep(camera, 0.5);
    EXPECT_FLOAT_EQ(camera.distance, 200);
    camera.distance = 1.2f;
    magnifyStep(camera, 0.5);
    EXPECT_EQ(camera.distance, 1);
    camera.distance = 90000;
    magnifyStep(camera, -0.5);
    EXPECT_EQ(camera.distance, 100000);
}

TEST(CameraSteps, ElevationStopsShortOfThePolesAndAzimuthRunsOn) {
    OrbitCamera camera;
    const float azimuth = camera.azimuth;
    orbitStep(camera, 0, 1e6);
    EXPECT_FLOAT_EQ(camera.elevation, kElevationLimit);
    orbitStep(camera, 0, -1e6);
    EXPECT_FLOAT_EQ(camera.elevation, -kElevationLimit);
    for (int i = 0; i < 10; ++i) orbitStep(camera, -1000, 0);
    EXPECT_NEAR(camera.azimuth, azimuth + 80, 1e-3);  // not wrapped into ±π
}

TEST(CameraSteps, ScrollAndMiddlePanMoveTheTargetOppositeWays) {
    // The scroll pans by (-dx, dy), the middle drag by (-dx, -dy): the same
    // vertical delta moves the target in opposite directions.
    OrbitCamera scrolled, dragged;
    applyScroll(scrolled, {Kind::pan, 0}, 0, 40, 600);
    applyMiddleDrag(dragged, {Kind::pan, 0}, 0, 40, 600);
    EXPECT_NE(scrolled.target, OrbitCamera{}.target);
    EXPECT_NEAR(scrolled.target.z, -dragged.target.z, 1e-4);
    EXPECT_EQ(scrolled.distance, OrbitCamera{}.distance);
}

}  // namespace
}  // namespace morvo
