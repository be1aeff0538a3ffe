#include "model/cam/HoleToolpaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = Toolpath::Move::Kind;
using Cycle = DrillCut::Cycle;

DrillHole hole(double x, double diameter, double depth) {
    DrillHole h;
    h.centre = {x, 0, 0};
    h.diameter = diameter;
    h.depth = depth;
    h.retract = 5;
    h.stockAbove = 1;
    return h;
}

int countArcs(const Toolpath& path) {
    int arcs = 0;
    for (const auto& m : path.moves) arcs += m.isArc();
    return arcs;
}

TEST(BoreToolpath, CirclesStepInwardsLevelByLevelFromAHelix) {
    auto path = boreToolpath({hole(0, 10.5, 12)}, 3, 8, 2, 1.5, 3, 900, 250);
    // Radii 3.25, 1.75 and 0.25 at four levels: 12 circles of two half turns.
    EXPECT_EQ(countArcs(path), 24);
    int helix = 0;
    for (const auto& m : path.moves) helix += m.ramp;
    EXPECT_EQ(helix, 4 * 24);
    EXPECT_EQ(path.start, (MKVec3{3.25, 0, 5}));
    ASSERT_TRUE(path.frame);
    EXPECT_EQ(*path.frame, (MKPlane{0, 0, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(path.materialTop, 1);
    EXPECT_TRUE(path.bores.empty());
    EXPECT_EQ(path.operationId, 8);

    // Every circle starts and ends at its point above, at the retract height.
    MKVec3 p = path.start;
    std::vector<double> circleRadii;
    for (std::size_t i = 0; i < path.moves.size(); ++i) {
        const auto& m = path.moves[i];
        if (m.kind == Kind::arcCCW && i + 1 < path.moves.size() && !path.moves[i + 1].isArc()) {
            EXPECT_EQ(path.moves[i + 1].kind, Kind::rapid);
            EXPECT_EQ(path.moves[i + 1].to, (MKVec3{m.to.x, 0, 5}));
            EXPECT_EQ(m.centre, (MKVec3{0, 0, m.to.z}));
            circleRadii.push_back(m.to.x);
        }
        p = m.to;
    }
    EXPECT_EQ(circleRadii, (std::vector<double>{3.25, 1.75, 0.25, 3.25, 1.75, 0.25, 3.25, 1.75, 0.25, 3.25, 1.75,
                                                0.25}));
    // The helix ends at the level it descends to; each circle closes as its own band.
    EXPECT_NEAR(path.moves[24].to.z, -3, 1e-12);
    auto bands = path.bands();
    ASSERT_EQ(bands.size(), 12u);
    for (const auto& band : bands) EXPECT_TRUE(band.closed);
    EXPECT_NEAR(bands[0].thickness, 4, 1e-9);  // from the stock above down to the first level
}

TEST(BoreToolpath, DepthsAndFit) {
    auto path = boreToolpath({hole(0, 10, 7)}, 3, 8, 2, 10, 3, 900, 250);
    std::vector<double> levels;
    for (const auto& m : path.moves)
        if (m.kind == Kind::arcCCW && (levels.empty() || levels.back() != m.to.z)) levels.push_back(m.to.z);
    EXPECT_EQ(levels, (std::vector<double>{-3, -6, -7}));

    auto none = boreToolpath({hole(0, 10, 7), hole(20, 10, 7)}, 3, 8, 6, 1, 3, 900, 250);
    EXPECT_TRUE(none.moves.empty());
    EXPECT_FALSE(none.frame);
    EXPECT_EQ(none.start, (MKVec3{}));
    EXPECT_TRUE(boreToolpath({hole(0, 4 + 2e-6, 7)}, 3, 8, 2, 1, 3, 900, 250).moves.empty());
    EXPECT_TRUE(boreToolpath({hole(0, 10, 0)}, 3, 8, 2, 1, 3, 900, 250).moves.empty());

    // Only the hole the tool fits in is bored, and it sets the frame.
    auto one = boreToolpath({hole(0, 3, 7), hole(20, 10, 7)}, 3, 8, 2, 10, 7, 900, 250);
    ASSERT_TRUE(one.frame);
    EXPECT_EQ(one.frame->originX, 20);
}

TEST(BoreToolpath, AHorizontalHoleIsCircledInItsOwnPlane) {
    DrillHole side = hole(0, 10, 4);
    side.down = {-1, 0, 0};
    auto path = boreToolpath({side}, 3, 8, 2, 10, 4, 900, 250);
    EXPECT_EQ(path.start, (MKVec3{5, -3, 0}));
    for (const auto& m : path.moves) {
        if (!m.isArc()) continue;
        EXPECT_EQ(m.centre->y, 0);
        EXPECT_EQ(m.centre->z, 0);
        EXPECT_EQ(m.to.x, -4);  // into the material along -x
    }
    // The helix turns from e1 = (0, -1, 0) towards e2 = axis × e1 = (0, 0, -1).
    EXPECT_NEAR(path.moves[6].to.y, 0, 1e-9);
    EXPECT_NEAR(path.moves[6].to.z, -3, 1e-9);
}

TEST(BoreToolpath, TooManyLevelsAreNotComputed) {
    auto path = boreToolpath({hole(0, 10, 1e6)}, 3, 8, 2, 1, 0.01, 900, 250);
    EXPECT_TRUE(path.tooManyPasses);
    EXPECT_TRUE(path.moves.empty());
}

std::vector<DrillHole> counterboredM6() {
    std::vector<DrillHole> holes;
    for (int i = 0; i < 4; ++i) {
        DrillHole h = hole(10.0 * i, i % 2 ? 6.6 : 6.4, 12);
        h.cboreDiameter = i % 2 ? 11 : 10.5;
        h.cboreDepth = 6.4;
        holes.push_back(h);
    }
    return holes;
}

TEST(DrillToolpath, DrillingsComeFirstThenCounterboresEachBySize) {
    auto path = drillToolpath(counterboredM6(), std::nullopt, false, 5, 14, false, 120, 0);
    ASSERT_EQ(path.drillCuts.size(), 8u);
    const double xs[] = {0, 20, 10, 30, 0, 20, 10, 30};
    const double diameters[] = {6.4, 6.4, 6.6, 6.6, 10.5, 10.5, 11, 11};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(path.drillCuts[i].centre.x, xs[i]);
        EXPECT_EQ(path.drillCuts[i].diameter, diameters[i]);
        EXPECT_EQ(path.drillCuts[i].depth, i < 4 ? 12 : 6.4);
        EXPECT_EQ(path.drillCuts[i].cycle, Cycle::drill());
        EXPECT_EQ(path.drillCuts[i].feed, 120);
    }
    std::vector<double> plunged;
    for (const auto& m : path.moves)
        if (m.kind == Kind::feed) plunged.push_back(*m.diameter);
    EXPECT_EQ(plunged, std::vector<double>(std::begin(diameters), std::end(diameters)));
    EXPECT_EQ(path.toolDiameter, 6.4);
    EXPECT_FALSE(path.spindleRPM);
    EXPECT_FALSE(path.frame);
    EXPECT_EQ(path.start, (MKVec3{0, 0, 5}));
    EXPECT_TRUE(path.simulationLevels(3000).empty());
    EXPECT_EQ(path.straightFeeds().size(), 8u);
}

// The depths below the top the moves reach, feeds positive and rapids negative;
// the retract point reads as 99.
std::vector<double> strokes(const Toolpath& path) {
    std::vector<double> out;
    for (const auto& m : path.moves) {
        double depth = m.to.z == 5 ? 99 : -m.to.z;
        out.push_back(m.kind == Kind::rapid ? -depth : depth);
    }
    return out;
}

TEST(DrillToolpath, PeckAndChipBreakCycles) {
    std::vector<DrillHole> one{hole(0, 5, 5)};
    auto chip = drillToolpath(one, 2.0, true, 5, 14, false, 120, 0);
    EXPECT_EQ(chip.drillCuts[0].cycle, Cycle::chipBreak(2));
    EXPECT_EQ(strokes(chip), (std::vector<double>{2, -1.5, 4, -3.5, 5, -99}));

    auto peck = drillToolpath(one, 2.0, false, 5, 14, false, 120, 0);
    EXPECT_EQ(peck.drillCuts[0].cycle, Cycle::peck(2));
    EXPECT_EQ(strokes(peck), (std::vector<double>{2, -99, -1.5, 4, -99, -3.5, 5, -99}));

    auto whole = drillToolpath(one, 5.0, false, 5, 14, false, 120, 0);
    EXPECT_EQ(strokes(whole), (std::vector<double>{5, -99}));
    for (std::optional<double> none : {std::optional<double>{}, std::optional<double>{0.0}}) {
        auto plain = drillToolpath(one, none, false, 5, 14, false, 120, 0);
        EXPECT_EQ(plain.drillCuts[0].cycle, Cycle::drill());
        EXPECT_EQ(strokes(plain), (std::vector<double>{5, -99}));
    }

    auto deep = drillToolpath({hole(0, 5, 1e6)}, 0.001, false, 5, 14, false, 120, 0);
    EXPECT_TRUE(deep.tooManyPasses);
    EXPECT_TRUE(deep.moves.empty());
}

TEST(DrillToolpath, TappingTakesThreadedHolesAtOnePitchPerTurn) {
    DrillHole m4 = hole(0, 3.3, 8);
    m4.tapped = true;
    m4.pitch = 0.7;
    DrillHole plain = hole(10, 3.3, 8);
    DrillHole noPitch = m4;
    noPitch.pitch = 0;
    auto path = drillToolpath({plain, m4, noPitch}, std::nullopt, false, 5, 14, true, 120, 500);
    ASSERT_EQ(path.drillCuts.size(), 1u);
    EXPECT_EQ(path.drillCuts[0].cycle, Cycle::tap(0.7));
    EXPECT_DOUBLE_EQ(path.drillCuts[0].feed, 350);
    EXPECT_EQ(path.spindleRPM, 500);
    ASSERT_EQ(path.moves.size(), 2u);
    EXPECT_EQ(path.moves[0].to, (MKVec3{0, 0, -8}));
    EXPECT_EQ(path.moves[1].to, (MKVec3{0, 0, 5}));
    for (const auto& m : path.moves) {
        EXPECT_EQ(m.kind, Kind::feed);
        EXPECT_DOUBLE_EQ(*m.feed, 350);
    }

    auto none = drillToolpath({}, std::nullopt, false, 5, 14, false, 120, 0);
    EXPECT_TRUE(none.moves.empty());
    EXPECT_FALSE(none.toolDiameter);
    EXPECT_EQ(none.start, (MKVec3{}));
}

}  // namespace
}  // namespace morvo
