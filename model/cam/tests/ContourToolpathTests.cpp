#include "model/cam/ContourToolpath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace morvo {
namespace {

using Kind = Toolpath::Move::Kind;

ProfileLoop squareLoop(double x0, double y0, double size) {
    return {profileLine(x0, y0, x0 + size, y0), profileLine(x0 + size, y0, x0 + size, y0 + size),
            profileLine(x0 + size, y0 + size, x0, y0 + size), profileLine(x0, y0 + size, x0, y0)};
}

ProfileLoop circleLoop(double cx, double cy, double r) {
    return {profileArc(cx + r, cy, cx - r, cy, cx, cy, true), profileArc(cx - r, cy, cx + r, cy, cx, cy, true)};
}

ContourToolpathInput squareContour(double size = 40) {
    ContourToolpathInput in;
    in.profile.loops = {squareLoop(0, 0, size)};
    in.toolId = 2;
    in.operationId = 9;
    in.toolRadius = 3;
    in.depth = 10;
    in.stepdown = 5;
    in.feed = 800;
    in.plunge = 200;
    in.safe = 5;
    in.noTabs = true;
    return in;
}

// The heights the tool is plunged to, in order.
std::vector<double> plungeDepths(const Toolpath& path) {
    std::vector<double> depths;
    MKVec3 p = path.start;
    for (const auto& m : path.moves) {
        if (m.kind == Kind::feed && !m.tab && m.feed == 200 && m.to.z < p.z) depths.push_back(m.to.z);
        p = m.to;
    }
    return depths;
}

TEST(ContourToolpath, LevelsStepDownToTheDepth) {
    struct Case {
        double depth, stepdown;
        std::vector<double> plunges;
    };
    const Case cases[] = {
        {10, 5, {-5, -10}},
        {10, 4, {-4, -8, -10}},
        {0.05, 0, {-0.01, -0.02, -0.03, -0.04, -0.05}},  // a stepdown of 0 counts as 0.01
        {0, 5, {0}},
    };
    for (const auto& c : cases) {
        auto in = squareContour();
        in.depth = c.depth;
        in.stepdown = c.stepdown;
        auto path = contourToolpath(in);
        auto depths = plungeDepths(path);
        ASSERT_EQ(depths.size(), c.plunges.size()) << c.depth << " " << c.stepdown;
        for (std::size_t i = 0; i < depths.size(); ++i) EXPECT_NEAR(depths[i], c.plunges[i], 1e-9);
        EXPECT_EQ(path.start, (MKVec3{0, 0, 5}));
        EXPECT_EQ(path.moves.back().kind, Kind::rapid);
        EXPECT_EQ(path.moves.back().to, path.start);
        EXPECT_EQ(path.toolId, 2);
        EXPECT_EQ(path.operationId, 9);
        EXPECT_EQ(path.frame, in.profile.plane);
    }
}

TEST(ContourToolpath, TabsRiseOnlyOnTheLevelsBelowTheirTop) {
    auto in = squareContour();
    in.noTabs = false;
    in.tabCount = 4;
    in.tabWidth = 6;
    in.tabHeight = 2;
    auto path = contourToolpath(in);

    int rises = 0;
    MKVec3 p = path.start;
    for (const auto& m : path.moves) {
        if (m.tab) {
            EXPECT_LE(m.to.z, -8 + 1e-9);
            EXPECT_GE(m.to.z, -10 - 1e-9);
            if (std::abs(m.to.z + 8) < 1e-9 && std::abs(p.z + 10) < 1e-9) ++rises;
        }
        EXPECT_FALSE(m.tab && std::abs(m.to.z + 5) < 1e-9);
        p = m.to;
    }
    EXPECT_EQ(rises, 4);

    ASSERT_EQ(path.tabs.size(), 4u);
    // Climb milling runs the outline clockwise from (0, 0): up the left side first.
    const Point2D centres[] = {{0, 20}, {20, 40}, {40, 20}, {20, 0}};
    for (std::size_t j = 0; j < 4; ++j) {
        const auto& tab = path.tabs[j];
        EXPECT_NEAR(tab.centre.x, centres[j].x, 1e-9);
        EXPECT_NEAR(tab.centre.y, centres[j].y, 1e-9);
        EXPECT_EQ(tab.length, 6);
        EXPECT_EQ(tab.width, 6);
        EXPECT_EQ(tab.height, 2);
        EXPECT_EQ(tab.bottom, -10);
    }
    EXPECT_EQ(path.tabs[0].along, (Point2D{0, 1}));

    // Each tab spans the tool diameter plus its width at the tab top.
    double over = 0;
    p = path.start;
    for (const auto& m : path.moves) {
        if (m.tab && std::abs(m.to.z + 8) < 1e-9 && std::abs(p.z + 8) < 1e-9)
            over += std::hypot(m.to.x - p.x, m.to.y - p.y);
        p = m.to;
    }
    EXPECT_NEAR(over, 4 * 12, 1e-9);
}

TEST(ContourToolpath, WithoutTabsNothingRisesAndRampsAreNotLimited) {
    auto in = squareContour();
    in.tabCount = 0;
    in.noTabs = true;
    in.tabWidth = 0;
    in.tabHeight = 0;
    in.rampAngle = 5;
    auto path = contourToolpath(in);
    EXPECT_TRUE(path.tabs.empty());
    double lowestRamp = 0;
    for (const auto& m : path.moves) {
        EXPECT_FALSE(m.tab);
        if (m.ramp) lowestRamp = std::min(lowestRamp, m.to.z);
    }
    EXPECT_NEAR(lowestRamp, -10, 1e-9);
}

TEST(ContourToolpath, RampsTakeFewerThanFourLapsAndNeverDescendSteeper) {
    struct Case {
        double side, drop, angle;
        int laps;  // 0: plunged straight
    };
    const Case cases[] = {{37.5, 5, 5, 1}, {37.5, 5, 1, 2}, {12.5, 10, 1, 0}};
    for (const auto& c : cases) {
        auto in = squareContour(c.side);
        in.depth = c.drop;
        in.stepdown = c.drop;
        in.rampAngle = c.angle;
        auto path = contourToolpath(in);
        int ramps = 0;
        MKVec3 p = path.start;
        for (const auto& m : path.moves) {
            if (m.ramp) {
                ++ramps;
                double run = std::hypot(m.to.x - p.x, m.to.y - p.y);
                EXPECT_LE(p.z - m.to.z, run * std::tan(c.angle * std::numbers::pi / 180) + 1e-9);
            }
            p = m.to;
        }
        EXPECT_EQ(ramps, 4 * c.laps) << c.side << " " << c.angle;
        // The level is still cut by a full lap at its depth.
        int lapMoves = 0;
        for (const auto& m : path.moves)
            if (!m.ramp && m.kind == Kind::feed && std::abs(m.to.z + c.drop) < 1e-9 && m.feed == 800) ++lapMoves;
        EXPECT_EQ(lapMoves, 4);
    }
}

TEST(ContourToolpath, ClimbRunsTheOutlineClockwiseAndHolesCounterClockwise) {
    for (bool climb : {true, false}) {
        auto in = squareContour();
        in.depth = 2;
        in.stepdown = 2;
        in.climb = climb;
        in.profile.loops.push_back(circleLoop(20, 20, 5));
        auto path = contourToolpath(in);
        // First lap move after the plunge: up the left side (clockwise) or along the bottom.
        ASSERT_GE(path.moves.size(), 3u);
        EXPECT_EQ(path.moves[1].to, climb ? (MKVec3{0, 40, -2}) : (MKVec3{40, 0, -2}));
        int arcs = 0;
        for (const auto& m : path.moves) {
            if (!m.isArc()) continue;
            ++arcs;
            EXPECT_EQ(m.kind, climb ? Kind::arcCCW : Kind::arcCW);
            EXPECT_EQ(m.centre, (MKVec3{20, 20, -2}));
        }
        EXPECT_EQ(arcs, 2);
    }
}

TEST(ContourToolpath, HolesTheToolCannotFitAreSkipped) {
    for (auto [radius, cut] : {std::pair{3.0, false}, std::pair{1.5, true}}) {
        auto in = squareContour();
        in.toolRadius = radius;
        in.loopsChoice = 2;
        // A 6.6 mm hole: its tool-centre loop has the tool radius taken off.
        in.profile.loops.push_back(circleLoop(20, 20, 3.3 - radius));
        auto path = contourToolpath(in);
        EXPECT_EQ(!path.moves.empty(), cut) << radius;
    }
}

TEST(ContourToolpath, TheLoopsChoicePicksOutlineOrHoles) {
    auto in = squareContour();
    in.depth = 1;
    in.profile.loops.push_back(squareLoop(10, 10, 10));
    struct Case {
        int choice;
        int laps;
    };
    for (auto c : {Case{0, 2}, Case{1, 1}, Case{2, 1}}) {
        in.loopsChoice = c.choice;
        auto path = contourToolpath(in);
        int rapidsUp = 0;
        for (const auto& m : path.moves) rapidsUp += m.kind == Kind::rapid && m.to.z == 5;
        // Each loop ends with a rapid back up; a later loop also begins with one.
        EXPECT_EQ(rapidsUp, 2 * c.laps - 1) << c.choice;
        if (c.choice == 2) {
            EXPECT_EQ(path.start.x, 10);
        }
    }
}

TEST(ContourToolpath, HoleFloorsCutHolesShort) {
    auto in = squareContour();
    in.loopsChoice = 2;
    in.profile.loops.push_back(squareLoop(10, 10, 10));
    in.holeFloors = {{1, 7}};
    auto path = contourToolpath(in);
    EXPECT_EQ(plungeDepths(path), (std::vector<double>{-5, -7}));
}

TEST(ContourToolpath, AFinishingLapFollowsTheRoughingPassAtTheBottom) {
    auto in = squareContour();
    in.profile.loops = {squareLoop(1, 1, 38)};
    in.roughProfile = in.profile;
    in.roughProfile->loops = {squareLoop(0, 0, 40)};
    in.finishFeed = 300;
    auto path = contourToolpath(in);
    EXPECT_EQ(plungeDepths(path), (std::vector<double>{-5, -10, -10}));
    int finishing = 0;
    for (const auto& m : path.moves)
        if (m.feed == 300) {
            ++finishing;
            EXPECT_EQ(m.to.z, -10);
        }
    EXPECT_EQ(finishing, 4);

    in.finishAtCuttingFeed = true;
    for (const auto& m : contourToolpath(in).moves) EXPECT_NE(m.feed, 300);
}

TEST(ContourToolpath, LeadsEnterFromOutsideTheOutlineAndTowardsAHolesMiddle) {
    auto in = squareContour();
    in.depth = 1;
    in.leadIn = 4;
    in.climb = false;  // counter-clockwise from (0, 0) along the bottom
    auto path = contourToolpath(in);
    EXPECT_EQ(path.start, (MKVec3{0, -4, 5}));
    ASSERT_GE(path.moves.size(), 2u);
    EXPECT_TRUE(path.moves[1].lead);
    EXPECT_EQ(path.moves[1].to, (MKVec3{0, 0, -1}));
    EXPECT_TRUE(path.moves[path.moves.size() - 2].lead);

    // A hole whose middle is 5 from its start: the lead stops 0.05 short of it.
    in.loopsChoice = 2;
    in.leadIn = 20;
    in.toolRadius = 1;
    in.profile.loops.push_back(circleLoop(20, 20, 5));
    path = contourToolpath(in);
    double lead = std::hypot(path.start.x - 25, path.start.y - 20);
    EXPECT_NEAR(lead, 4.95, 0.01);
}

TEST(ContourToolpath, ABezierIsCutAsItsChord) {
    auto in = squareContour();
    in.depth = 1;
    in.profile.loops = {{profileLine(0, 0, 40, 0), profileBezier(40, 0, 60, 10, 60, 30, 40, 40),
                         profileLine(40, 40, 0, 40), profileLine(0, 40, 0, 0)}};
    in.climb = false;
    auto path = contourToolpath(in);
    ASSERT_GE(path.moves.size(), 3u);
    EXPECT_EQ(path.moves[2].kind, Kind::feed);
    EXPECT_EQ(path.moves[2].to, (MKVec3{40, 40, -1}));
}

TEST(ContourToolpath, EachLevelSweepsOneClosedBandUnderThePreviousOne) {
    for (double ramp : {0.0, 5.0}) {
        auto in = squareContour();
        in.leadIn = 3;
        in.rampAngle = ramp;
        auto bands = contourToolpath(in).bands();
        ASSERT_EQ(bands.size(), 2u) << ramp;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(bands[i].closed);
            EXPECT_EQ(bands[i].loop.size(), 4u);  // leads and ramps stay out of the loop
            EXPECT_NEAR(bands[i].thickness, 5, 1e-9);
            EXPECT_NEAR(bands[i].plane.originZ, -5.0 * static_cast<double>(i), 1e-9);
        }
    }
}

TEST(ContourToolpath, NothingToCutOrTooManyPassesGiveNoMoves) {
    ContourToolpathInput nothing;
    auto path = contourToolpath(nothing);
    EXPECT_TRUE(path.moves.empty());
    EXPECT_EQ(path.start, (MKVec3{}));
    EXPECT_FALSE(path.tooManyPasses);

    auto in = squareContour();
    in.depth = 1e6;
    in.stepdown = 0.01;
    auto began = std::chrono::steady_clock::now();
    path = contourToolpath(in);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    EXPECT_TRUE(path.moves.empty());
    EXPECT_TRUE(path.tooManyPasses);
    EXPECT_EQ(path.operationId, 9);

    in.depth = std::nan("");
    EXPECT_TRUE(contourToolpath(in).moves.empty());
    in.depth = 10;
    in.noTabs = false;
    in.tabCount = 1000000000;
    in.tabWidth = 1;
    in.tabHeight = 1;
    EXPECT_TRUE(contourToolpath(in).tooManyPasses);
}

}  // namespace
}  // namespace morvo
