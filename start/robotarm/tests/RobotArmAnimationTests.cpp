#include "start/robotarm/RobotArmAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"

namespace morvo::start {
namespace {

using Arm = RobotArmAnimation;

// A frame of a fresh arm whose clock reads `clock`: the first frame only
// records the width, so nothing moves and nothing shakes.
Arm::Frame frameAt(double clock, gfx::Size size = {500, 170}, double date = 100) {
    ArmState state;
    state.clock = clock;
    return Arm::frame(state, size, date, false);
}

TEST(RobotArm, AWideViewHasABenchInPlaceOfTheRightStand) {
    const Arm::Scene s = Arm::scene(500, 170);
    EXPECT_NEAR(s.sceneWidth, 360.4, 1e-9);
    EXPECT_NEAR(s.leftStand.width, 50.456, 1e-9);
    EXPECT_NEAR(s.block, 25.16, 1e-9);
    ASSERT_TRUE(s.bench);
    EXPECT_NEAR(s.bench->x, 255.884, 1e-9);
    EXPECT_NEAR(s.bench->maxX(), 490, 1e-9);

    EXPECT_FALSE(Arm::scene(300, 170).bench);
}

TEST(RobotArm, HalfwayThroughTheCarryTheArmReachesTheRightStandHoldingTheBlock) {
    const Arm::Frame f = frameAt(3.8);
    EXPECT_NEAR(f.pose.shoulder, -1.05365, 1e-5);
    EXPECT_NEAR(f.pose.forearm, 0.26581, 1e-5);
    EXPECT_NEAR(f.elbow.x, 215.500, 1e-3);
    EXPECT_NEAR(f.elbow.y, 46.737, 1e-3);
    EXPECT_NEAR(f.wrist.x, 281.112, 1e-3);
    EXPECT_NEAR(f.wrist.y, 64.6, 1e-3);
    EXPECT_NEAR(f.gripper.y, 78.2, 1e-3);
    EXPECT_TRUE(f.pose.holding);
    ASSERT_TRUE(f.block);
    EXPECT_NEAR(f.block->y, f.gripper.y + 2, 1e-9);
}

TEST(RobotArm, ATargetStraightAboveTheShoulderBendsTheElbowOutwards) {
    const Arm::Scene s = Arm::scene(500, 170);
    const Arm::Pose p = Arm::reach(s, 0.5, 0.2);
    EXPECT_GT(s.shoulder.x + s.upperArm * std::cos(p.shoulder), s.shoulder.x);
}

TEST(RobotArm, TheBeltCountsABlockOnceItHasCrossedTheBench) {
    EXPECT_FALSE(frameAt(12.60).count);
    EXPECT_EQ(frameAt(12.6039).count, "1 made");
    EXPECT_EQ(frameAt(12.6039 + 7).count, "2 made");
    // The first block leaves at 4.8 and rides the belt from the stand's centre.
    EXPECT_TRUE(frameAt(4.79).beltBlocks.empty());
    const Arm::Frame riding = frameAt(6.8);
    ASSERT_EQ(riding.beltBlocks.size(), 1u);
    EXPECT_NEAR(riding.beltBlocks[0].centre.x, 0.78 * 360.4 + 60, 1e-9);
    EXPECT_EQ(riding.beltBlocks[0].opacity, 1);
    // Past the end it falls and fades.
    // Past the end the oldest block falls and fades; 20 points on it has
    // already dropped out of the view.
    const Arm::Frame falling = frameAt(4.8 + (490 - 0.78 * 360.4 + 5) / 30);
    ASSERT_EQ(falling.beltBlocks.size(), 2u);
    EXPECT_NEAR(falling.beltBlocks.back().opacity, 0.875, 1e-9);
    EXPECT_NEAR(falling.beltBlocks.back().centre.y, riding.beltBlocks[0].centre.y + 450.0 / 36, 1e-9);
    EXPECT_EQ(frameAt(4.8 + (490 - 0.78 * 360.4 + 20) / 30).beltBlocks.size(), 1u);
    // With the belt, a released block is never drawn on the stand.
    EXPECT_FALSE(frameAt(5.5).block);
}

TEST(RobotArm, ANarrowViewRestsTheReleasedBlockOnTheTicks) {
    const Arm::Frame f = frameAt(5.5, {300, 170});
    ASSERT_TRUE(f.block);
    EXPECT_NEAR(f.block->maxY(), f.scene.rightStand.y - 4, 1e-9);
    EXPECT_TRUE(f.beltBlocks.empty());
    EXPECT_FALSE(f.count);
}

TEST(RobotArm, ReducedMotionFreezesTheArmBeforeThePickWithoutShakeOrBelt) {
    ArmState state;
    state.clock = 50;
    state.jolt = 0.8;
    state.lastWidth = 400;
    const Arm::Frame f = Arm::frame(state, {500, 170}, 200, true);
    EXPECT_EQ(f.clock, 1.2);
    EXPECT_EQ(state.clock, 50);
    EXPECT_FALSE(f.pose.holding);
    ASSERT_TRUE(f.block);
    EXPECT_NEAR(f.block->maxY(), f.scene.leftStand.y, 1e-9);
    EXPECT_TRUE(f.beltBlocks.empty());
    EXPECT_FALSE(f.count);
    // Between keys 1 and 2, without shake: the pose is the plain blend.
    const Arm::Pose plain = Arm::pose(f.scene, 1.2, state.gaze);
    EXPECT_EQ(f.pose.shoulder, plain.shoulder);
    EXPECT_EQ(f.pose.forearm, plain.forearm);
}

TEST(RobotArm, ResizingPausesTheCycleAndShakesTheArm) {
    ArmState state;
    state.advance(10, 400);
    EXPECT_EQ(state.clock, 1.2);  // the first frame only records the width
    EXPECT_EQ(state.lastWidth, 400);

    state.advance(10.05, 400);
    EXPECT_NEAR(state.clock, 1.25, 1e-12);

    state.advance(10.1, 400.4);  // below half a point: noted later, not now
    EXPECT_EQ(state.lastWidth, 400);
    EXPECT_NEAR(state.clock, 1.3, 1e-12);

    state.advance(10.15, 600);  // a fast resize
    EXPECT_EQ(state.lastWidth, 600);
    EXPECT_NEAR(state.jolt, std::exp(-2.5 * 0.05), 1e-12);  // capped at 1, then decayed
    EXPECT_NEAR(state.clock, 1.3, 1e-12);

    state.advance(10.35, 600);  // 0.2 s after the change: still paused
    EXPECT_NEAR(state.clock, 1.3, 1e-12);
    state.advance(10.45, 600);  // a long gap counts as 0.1 s at most
    EXPECT_NEAR(state.clock, 1.4, 1e-12);
    EXPECT_NEAR(state.jolt, std::exp(-2.5 * 0.25), 1e-12);
}

TEST(RobotArm, TheRestPointFollowsThePointerWithinTheUpperScene) {
    ArmState state;
    state.pointer = gfx::Point{2000, 500};
    state.updateGaze(1, 360.4, 170);  // a first step after a long gap
    EXPECT_NEAR(state.gaze.x, 0.5 + (0.95 - 0.5) * 0.3296799539643607, 1e-12);
    for (int i = 2; i < 400; ++i) state.updateGaze(1 + i / 60.0, 360.4, 170);
    EXPECT_NEAR(state.gaze.x, 0.95, 1e-9);
    EXPECT_NEAR(state.gaze.y, 0.45, 1e-9);

    state.pointer.reset();
    for (int i = 0; i < 400; ++i) state.updateGaze(20 + i / 60.0, 360.4, 170);
    EXPECT_NEAR(state.gaze.x, 0.5, 1e-9);
    EXPECT_NEAR(state.gaze.y, 0.3, 1e-9);
}

TEST(RobotArm, AClickWavesForAlmostOneAndAHalfSecondsAndAnotherClickRestartsIt) {
    ArmState state;
    state.clock = 6;
    state.click(10);
    EXPECT_NEAR(Arm::frame(state, {500, 170}, 10.6, false).wave, 1, 1e-12);
    state.click(10.6);
    EXPECT_NEAR(Arm::frame(state, {500, 170}, 10.9, false).wave, std::sin(std::numbers::pi * 0.25), 1e-12);
    EXPECT_EQ(Arm::frame(state, {500, 170}, 11.9, false).wave, 0);
}

TEST(RobotArm, AFrameDrawsTheBlockInTheAccentAndTheSceneInTheLightInks) {
    auto image = gfx::Image::make(500, 170);
    ASSERT_TRUE(image);
    const Arm::Frame f = frameAt(1.2);
    {
        gfx::Canvas canvas(*image);
        ASSERT_TRUE(canvas.ok());
        Arm::draw(canvas, f, MorvoTheme::defaultAccent());
    }
    const gfx::Point centre = f.block->center();
    const std::uint32_t pixel = image->data()[static_cast<int>(centre.y) * image->width() + static_cast<int>(centre.x)];
    const gfx::Color soft = MorvoTheme::defaultAccent().soft;
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xff), std::lround(soft.red * soft.alpha), 2);
    EXPECT_EQ(image->data()[0], 0u);  // the corner stays clear
}

}  // namespace
}  // namespace morvo::start
