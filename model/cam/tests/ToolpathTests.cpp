#include "model/cam/Toolpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/cam/MachiningTime.h"
#include "model/cam/ProfileLoopGeometry.h"

namespace morvo {
namespace {

using Kind = Toolpath::Move::Kind;
using Role = Toolpath::Role;

Toolpath::Move rapid(MKVec3 to) {
    Toolpath::Move m;
    m.to = to;
    return m;
}
Toolpath::Move feed(MKVec3 to, double rate = 600) {
    Toolpath::Move m;
    m.kind = Kind::feed;
    m.to = to;
    m.feed = rate;
    return m;
}
Toolpath::Move arc(Kind kind, MKVec3 to, MKVec3 centre, double rate = 600) {
    Toolpath::Move m = feed(to, rate);
    m.kind = kind;
    m.centre = centre;
    return m;
}
Toolpath::Region regionThrough(std::int64_t move) {
    Toolpath::Region region;
    region.throughMove = move;
    return region;
}
Toolpath::Envelope envelopeOf(double thickness) {
    Toolpath::Envelope envelope;
    envelope.thickness = thickness;
    return envelope;
}
CAMCheck checkOf(double gouge, double remaining, double free, std::size_t collisions) {
    CAMCheck check;
    check.gouge = gouge;
    check.remaining = remaining;
    check.free = free;
    check.rapidCollisions.resize(collisions);
    return check;
}

// A square lap of side 10 at each of the given depths, entered by plunges
// from a safe height of 5, on the plane z = 0.
Toolpath squareContour(std::vector<double> depths) {
    Toolpath path;
    path.frame = MKPlane{};
    path.start = {0, 0, 5};
    for (double z : depths) {
        path.moves.push_back(feed({0, 0, z}, 100));
        for (MKVec3 corner : {MKVec3{10, 0, z}, MKVec3{10, 10, z}, MKVec3{0, 10, z}, MKVec3{0, 0, z}})
            path.moves.push_back(feed(corner));
    }
    path.moves.push_back(rapid({0, 0, 5}));
    return path;
}

TEST(Toolpath, AnEmptyToolpathHasNoLengthTimeSegmentsBandsOrLevels) {
    Toolpath path;
    path.frame = MKPlane{};
    EXPECT_EQ(path.cuttingLength(), 0);
    EXPECT_EQ(path.minutes(3000), 0);
    EXPECT_TRUE(path.segments(10).empty());
    EXPECT_TRUE(path.bands().empty());
    EXPECT_TRUE(path.simulationLevels(3000).empty());
    EXPECT_TRUE(path.progress(5, 3000).empty());
}

TEST(Toolpath, AFullCircleArcSweepsAWholeTurnInTenDegreeSteps) {
    Toolpath path;
    path.frame = MKPlane{};
    path.start = {5, 0, -1};
    path.moves = {arc(Kind::arcCCW, {5, 0, -1}, {0, 0, -1})};
    auto segments = path.segments(10);
    ASSERT_EQ(segments.size(), 36u);
    for (const auto& s : segments) {
        EXPECT_TRUE(s.cutting);
        EXPECT_EQ(s.role, Role::cut);
        EXPECT_NEAR(std::hypot(s.to.x, s.to.y), 5, 1e-9);
        EXPECT_NEAR(s.to.z, -1, 1e-12);
    }
    EXPECT_NEAR(segments[0].to.y, 5 * std::sin(std::numbers::pi / 18), 1e-9);  // counter-clockwise
    EXPECT_EQ(segments.back().to, (MKVec3{5, 0, -1}));
    EXPECT_NEAR(path.cuttingLength(), 2 * std::numbers::pi * 5, 0.05);

    path.moves[0].kind = Kind::arcCW;
    EXPECT_NEAR(path.segments(10)[0].to.y, -5 * std::sin(std::numbers::pi / 18), 1e-9);
}

TEST(Toolpath, AnArcWhoseRadiiDisagreeIsOneStraightCutAndIsStraightenedToAFeed) {
    Toolpath path;
    path.start = {5, 0, 0};
    // Radius 5 at the start, 5.2 at the end: beyond 1 % + 0.02 mm.
    path.moves = {arc(Kind::arcCCW, {0, 5.2, 0}, {0, 0, 0})};
    auto segments = path.segments(10);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0].cutting);
    EXPECT_EQ(segments[0].to, (MKVec3{0, 5.2, 0}));

    auto straightened = straightenBadArcs(path.moves, path.start);
    ASSERT_EQ(straightened.size(), 1u);
    EXPECT_EQ(straightened[0].kind, Kind::feed);
    EXPECT_FALSE(straightened[0].centre);
    EXPECT_EQ(straightened[0].feed, 600);

    // Within the tolerance the arc stays an arc.
    path.moves = {arc(Kind::arcCCW, {0, 5.06, 0}, {0, 0, 0})};
    EXPECT_EQ(straightenBadArcs(path.moves, path.start), path.moves);
    EXPECT_EQ(path.segments(10).size(), 9u);
}

TEST(Toolpath, RolesFollowKindFlagsAndDirection) {
    Toolpath framed;
    framed.frame = MKPlane{};
    Toolpath bare;
    MKVec3 p{1, 1, 0};
    struct Case {
        Toolpath::Move move;
        Role withFrame;
        Role withoutFrame;
    };
    Toolpath::Move lead = feed({1, 1, -3});
    lead.lead = true;
    Toolpath::Move ramp = feed({5, 1, -1});
    ramp.ramp = true;
    const Case cases[] = {
        {rapid({1, 1, -5}), Role::rapid, Role::rapid},
        {feed({1, 1, -5}), Role::plunge, Role::plunge},
        {feed({1.001, 1, -5}), Role::plunge, Role::plunge},  // within 0.999 of the normal
        {feed({6, 1, 0}), Role::cut, Role::plunge},
        {feed({1, 1, 0}), Role::cut, Role::cut},  // no length
        {lead, Role::lead, Role::lead},
        {ramp, Role::ramp, Role::ramp},
        {arc(Kind::arcCW, {1, 3, 0}, {1, 2, 0}), Role::cut, Role::cut},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framed.role(c.move, p), c.withFrame);
        EXPECT_EQ(bare.role(c.move, p), c.withoutFrame);
    }

    // A lead-in arc keeps its role on every step.
    Toolpath leadArc;
    leadArc.frame = MKPlane{};
    leadArc.start = {5, 0, 0};
    leadArc.moves = {arc(Kind::arcCCW, {0, 5, 0}, {0, 0, 0})};
    leadArc.moves[0].lead = true;
    auto segments = leadArc.segments(10);
    ASSERT_EQ(segments.size(), 9u);
    for (const auto& s : segments) EXPECT_EQ(s.role, Role::lead);
}

TEST(Toolpath, ArcsTurnAboutTheFrameNormalOrTheirOwnPlane) {
    Toolpath path;
    MKVec3 from{5, 0, 0};
    Toolpath::Move quarter = arc(Kind::arcCCW, {0, 5, 0}, {0, 0, 0});
    EXPECT_EQ(path.arcAxis(quarter, from), (MKVec3{0, 0, 1}));  // from the radii, without a frame
    quarter.kind = Kind::arcCW;
    EXPECT_EQ(path.arcAxis(quarter, from), (MKVec3{0, 0, -1}));

    // A half turn: its radii are parallel, so the frame's normal decides, or
    // without a frame an axis across the radius.
    Toolpath::Move half = arc(Kind::arcCCW, {-5, 0, 0}, {0, 0, 0});
    path.frame = MKPlane{0, 0, 0, 0, 0, 3, 1, 0, 0};
    EXPECT_EQ(path.arcAxis(half, from), (MKVec3{0, 0, 1}));
    path.frame.reset();
    EXPECT_EQ(path.arcAxis(half, from), (MKVec3{0, -1, 0}));
    Toolpath::Move overTheTop = arc(Kind::arcCCW, {0, 0, -5}, {0, 0, 0});
    EXPECT_EQ(path.arcAxis(overTheTop, MKVec3{0, 0, 5}), (MKVec3{0, 1, 0}));
}

TEST(Toolpath, EqualityIsTheMotionToolOperationStartAndSideRecordCounts) {
    Toolpath a = squareContour({-5});
    a.toolId = 3;
    a.operationId = 7;
    Toolpath b = a;
    b.frame.reset();
    b.tabs.push_back({});
    b.materialTop = 4;
    b.toolDiameter = 6;
    EXPECT_EQ(a, b);

    Toolpath moved = a;
    moved.start.z = 6;
    EXPECT_NE(a, moved);
    Toolpath enveloped = a;
    enveloped.envelopes.push_back({});
    EXPECT_NE(a, enveloped);
    Toolpath tool = a;
    tool.toolId = 4;
    EXPECT_NE(a, tool);
    Toolpath marked = Toolpath{};
    marked.tooManyPasses = true;
    EXPECT_NE(Toolpath{}, marked);

    EXPECT_EQ(DrillCut::Cycle::drill(), (DrillCut::Cycle{DrillCut::Cycle::Kind::drill, 3}));
    EXPECT_NE(DrillCut::Cycle::peck(2), DrillCut::Cycle::chipBreak(2));
    EXPECT_NE(DrillCut::Cycle::peck(2), DrillCut::Cycle::peck(3));
    EXPECT_EQ(DrillCut::Cycle::tap(0.7).pitch(), 0.7);
}

TEST(Toolpath, LengthAndTimeCountFeedsAtTheirRateRapidsAtTheRapidRate) {
    Toolpath path;
    path.start = {0, 0, 0};
    Toolpath::Move unfed = feed({0, 0, 0});
    unfed.feed.reset();
    unfed.to = {100, 0, 0};
    path.moves = {rapid({0, 0, 300}), feed({0, 0, 0}, 150), unfed};
    EXPECT_DOUBLE_EQ(path.cuttingLength(), 400);
    // 300 mm at 3000, 300 mm at 150, 100 mm at the 1000 mm/min of an unfed move.
    EXPECT_DOUBLE_EQ(path.minutes(3000), 0.1 + 2 + 0.1);
    // A rapid rate below 1 counts as 1.
    EXPECT_DOUBLE_EQ(path.minutes(0), 300 + 2 + 0.1);

    auto timed = path.timedSegments(3000);
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_EQ(timed[0].role, Role::rapid);
    EXPECT_DOUBLE_EQ(timed[1].minutes, 2);
}

TEST(Toolpath, ProgressCutsTheLastSegmentWhereTheToolStands) {
    Toolpath path;
    path.start = {0, 0, 0};
    path.moves = {feed({0, 0, 0}), feed({100, 0, 0}, 100), feed({100, 100, 0}, 100)};
    auto atStart = path.progress(0, 3000);
    ASSERT_EQ(atStart.size(), 1u);  // the zero-time move only
    EXPECT_EQ(atStart[0].to, (MKVec3{0, 0, 0}));

    auto halfway = path.progress(1.5, 3000);
    ASSERT_EQ(halfway.size(), 3u);
    EXPECT_EQ(halfway[2].from, (MKVec3{100, 0, 0}));
    EXPECT_NEAR(halfway[2].to.y, 50, 1e-9);

    auto past = path.progress(100, 3000);
    ASSERT_EQ(past.size(), 3u);
    EXPECT_EQ(past[2].to, (MKVec3{100, 100, 0}));
    EXPECT_EQ(path.progress(std::numeric_limits<double>::quiet_NaN(), 3000).size(), 1u);
}

TEST(Toolpath, SimulationLevelsStopWhereACutEnds) {
    Toolpath path = squareContour({-5, -10});
    // Moves: plunge, four sides, plunge, four sides, rapid.
    auto levels = path.simulationLevels(3000);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].moves, 5);
    EXPECT_DOUBLE_EQ(levels[0].minutes, 0.1 + 40.0 / 600);
    EXPECT_EQ(levels[1].moves, 10);

    Toolpath bored = path;
    bored.bores.push_back({});
    EXPECT_TRUE(bored.simulationLevels(3000).empty());
    Toolpath unframed = path;
    unframed.frame.reset();
    EXPECT_TRUE(unframed.simulationLevels(3000).empty());

    Toolpath pocket = path;
    pocket.regions = {regionThrough(4), regionThrough(std::numeric_limits<std::int64_t>::max()), regionThrough(10)};
    levels = pocket.simulationLevels(3000);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].moves, 5);
    EXPECT_NEAR(levels[0].minutes, 0.1 + 40.0 / 600, 1e-12);
    EXPECT_EQ(levels[1].moves, 11);

    auto head = pocket.prefix(5);
    EXPECT_EQ(head.moves.size(), 5u);
    ASSERT_EQ(head.regions.size(), 1u);
    EXPECT_EQ(head.regions[0].throughMove, 4);
    EXPECT_TRUE(pocket.prefix(0).moves.empty());
    EXPECT_TRUE(pocket.prefix(0).regions.empty());
    EXPECT_EQ(pocket.prefix(-3).moves.size(), 0u);
    EXPECT_EQ(pocket.prefix(1000).moves.size(), 11u);
}

TEST(Toolpath, BandsStackOneSlabPerLevelUnderTheMaterialTop) {
    Toolpath path = squareContour({-5, -10});
    auto bands = path.bands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_TRUE(bands[0].closed);
    EXPECT_EQ(bands[0].loop.size(), 4u);
    EXPECT_GT(loopSignedArea(bands[0].loop), 0);
    EXPECT_DOUBLE_EQ(bands[0].thickness, 5);
    EXPECT_DOUBLE_EQ(bands[0].plane.originZ, 0);
    EXPECT_DOUBLE_EQ(bands[1].thickness, 5);
    EXPECT_DOUBLE_EQ(bands[1].plane.originZ, -5);
    EXPECT_EQ(path.bandLoops().size(), 2u);

    // Tab moves stay in the band; the rise and fall add nothing.
    Toolpath tabbed;
    tabbed.frame = MKPlane{};
    tabbed.start = {0, 0, 5};
    tabbed.moves = {feed({0, 0, -5}), feed({4, 0, -5}), feed({4, 0, -3}), feed({6, 0, -3}), feed({6, 0, -5}),
                    feed({10, 0, -5}), feed({10, 10, -5}), feed({0, 10, -5}), feed({0, 0, -5})};
    for (int i : {2, 3, 4}) tabbed.moves[static_cast<std::size_t>(i)].tab = true;
    bands = tabbed.bands();
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_TRUE(bands[0].closed);
    EXPECT_EQ(bands[0].loop.size(), 6u);

    Toolpath faced;
    faced.envelopes = {envelopeOf(2), envelopeOf(1)};
    bands = faced.bands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_TRUE(bands[1].closed);
    EXPECT_DOUBLE_EQ(bands[1].thickness, 1);
}

TEST(Toolpath, ArcsAtConstantDepthBecomeArcSegmentsOfTheirBand) {
    Toolpath path;
    path.frame = MKPlane{};
    path.materialTop = 2;
    path.start = {5, 0, 4};
    path.moves = {feed({5, 0, -3}), arc(Kind::arcCCW, {-5, 0, -3}, {0, 0, -3}),
                  arc(Kind::arcCCW, {5, 0, -3}, {0, 0, -3}), rapid({5, 0, 4})};
    auto bands = path.bands();
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_EQ(bands[0].loop.size(), 2u);
    EXPECT_EQ(bands[0].loop[0].kind, MKProfileSeg::arc);
    EXPECT_DOUBLE_EQ(bands[0].thickness, 5);  // from the material top at 2 down to -3
}

TEST(Toolpath, StraightFeedsCarryTheirStartAndDiameter) {
    Toolpath path;
    path.start = {0, 0, 2};
    Toolpath::Move plunge = feed({0, 0, -4});
    plunge.diameter = 6.6;
    path.moves = {plunge, rapid({0, 0, 2}), arc(Kind::arcCW, {2, 0, 2}, {1, 0, 2})};
    auto feeds = path.straightFeeds();
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0], (Toolpath::StraightFeed{{0, 0, 2}, {0, 0, -4}, 6.6}));
}

TEST(CAMCheck, SummaryJoinsItsParts) {
    struct Case {
        CAMCheck check;
        const char* text;
    };
    CAMCheck one = checkOf(1500, 12345, 2500, 1);
    CAMCheck two = checkOf(0.04, 0, 0.05, 2);
    const Case cases[] = {
        {CAMCheck{}, "no gouge · 0.00 cm³ left to cut"},
        {one, "⚠ GOUGE — 1.50 cm³ of the part cut · ⚠ 1 rapid through stock · 12.35 cm³ left to cut · 2.5 cm³ falls "
              "away"},
        {two, "no gouge · ⚠ 2 rapids through stock · 0.00 cm³ left to cut"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check.summary(), c.text);
}

TEST(MachiningTime, MinutesReadAsMinutesAndSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},          {0.5, "0:30"},
        {1.9999, "2:00"},     {75.25, "75:15"},
        {0.025, "0:02"},      {0.0125, "0:01"},
        {0.00833, "0:00"},    {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {-3, "0:00"},         {std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& [minutes, text] : cases) EXPECT_EQ(formatMinutesSeconds(minutes), text) << minutes;
}

}  // namespace
}  // namespace morvo
