#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "exchange/cut/CutProfile.h"
#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"

namespace morvo {
namespace {

ProfileLoop rectangle(double u0, double v0, double u1, double v1) {
    return {profileLine(u0, v0, u1, v0), profileLine(u1, v0, u1, v1), profileLine(u1, v1, u0, v1),
            profileLine(u0, v1, u0, v0)};
}

ProfileLoop circle(double cu, double cv, double r) {
    return {profileArc(cu + r, cv, cu - r, cv, cu, cv, true), profileArc(cu - r, cv, cu + r, cv, cu, cv, true)};
}

MKShapeRef extrude(const std::vector<ProfileLoop>& loops, double z, double height, const char* tag) {
    MKPlane plane;
    plane.originZ = z;
    MKLoops data;
    for (const auto& loop : loops) data.push_back(packRecords(loop));
    return MKKernel::extrudeLoops(data, plane, height, false, tag);
}

// A 60 × 40 plate, 5 thick, with a ⌀10 hole; its top is "p|end".
MKShapeRef plateWithHole() { return extrude({rectangle(0, 0, 60, 40), circle(30, 20, 5)}, 0, 5, "p"); }

MKPoint2 sizeOf(const CutProfile& profile) {
    const auto box = profile.bounds();
    if (!box) return {-1, -1};
    return {box->second.u - box->first.u, box->second.v - box->first.v};
}

TEST(CutProfile, AFlatFaceGivesItsOutlineThenItsHoleAsArcs) {
    const auto plate = plateWithHole();
    ASSERT_TRUE(plate);
    const CutProfile exact = CutProfile::init(*plate, "p|end", 0);
    ASSERT_EQ(exact.loops.size(), 2u);
    ASSERT_EQ(exact.loops[0].size(), 4u);
    for (const auto& seg : exact.loops[0]) EXPECT_EQ(seg.kind, MKProfileSeg::line);
    ASSERT_EQ(exact.loops[1].size(), 2u);
    for (const auto& seg : exact.loops[1]) EXPECT_EQ(seg.kind, MKProfileSeg::arc);
    EXPECT_NEAR(sizeOf(exact).u, 60, 1e-9);
    EXPECT_NEAR(sizeOf(exact).v, 40, 1e-9);
    EXPECT_FALSE(exact.faces);

    const CutProfile kerfed = CutProfile::init(*plate, "p|end", 0.4);
    EXPECT_NEAR(sizeOf(kerfed).u, 60.4, 1e-7);
    ASSERT_EQ(kerfed.loops.size(), 2u);
    for (const auto& seg : kerfed.loops[1]) {
        EXPECT_EQ(seg.kind, MKProfileSeg::arc);
        EXPECT_NEAR(std::hypot(seg.x1 - seg.cx, seg.y1 - seg.cy), 4.8, 1e-7);
    }
    EXPECT_FALSE(exact == kerfed);

    // The kernel's sentences come through unchanged.
    const struct {
        const char* face;
        double kerf;
        const char* sentence;
    } refusals[] = {
        {"p|s|L1S0", 0, "Cut profiles come from flat faces"},
        {"gone", 0, "That face is no longer on the model"},
        {"p|end", -50, "The face is narrower than the tool"},
    };
    for (const auto& refusal : refusals) {
        try {
            CutProfile::init(*plate, refusal.face, refusal.kerf);
            ADD_FAILURE() << refusal.face << " was outlined";
        } catch (const CutProfileError& error) {
            EXPECT_STREQ(error.what(), refusal.sentence) << refusal.face;
        }
    }
}

TEST(CutProfile, BoundsTakeInTheAxisCrossingsOfArcs) {
    auto at = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return MKPoint2{10 * std::cos(a), 10 * std::sin(a)};
    };
    const MKPoint2 from = at(350), to = at(10);
    CutProfile profile;
    profile.loops = {{profileArc(from.u, from.v, to.u, to.v, 0, 0, true)}};
    auto box = profile.bounds();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->second.u, 10, 1e-12) << "the point at 0°";
    EXPECT_NEAR(box->first.u, from.u, 1e-12);

    profile.loops = {{profileArc(from.u, from.v, to.u, to.v, 0, 0, false)}};
    box = profile.bounds();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->first.u, -10, 1e-12);
    EXPECT_NEAR(box->first.v, -10, 1e-12);
    EXPECT_NEAR(box->second.v, 10, 1e-12);
    EXPECT_NEAR(box->second.u, from.u, 1e-12) << "not the point at 0°";

    EXPECT_FALSE(CutProfile{}.bounds());
    CutProfile emptyLoops;
    emptyLoops.loops = {{}, {}};
    EXPECT_FALSE(emptyLoops.bounds());
}

TEST(CutProfile, TranslationLoopDataAndEquality) {
    CutProfile profile;
    profile.loops = {rectangle(0, 0, 60, 40), circle(30, 20, 5)};
    profile.kerf = 0.2;
    const CutProfile moved = profile.translated({10, -5});
    EXPECT_EQ(moved.loops[1][0].cx, 40);
    EXPECT_EQ(moved.loops[1][0].cy, 15);
    EXPECT_EQ(moved.loops[0][2].x1, 70);
    EXPECT_EQ(moved.kerf, 0.2);

    const MKLoops data = profile.loopData();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].size(), 4u * 80u);
    EXPECT_EQ(data[1].size(), 2u * 80u);

    // The plane, arc centres and directions and the faces take no part.
    CutProfile other = profile;
    other.plane.originZ = 9;
    other.loops[1][0].cx = 31;
    other.loops[1][1].counterClockwise = 0;
    other.faces = std::vector<std::vector<ProfileLoop>>{profile.loops};
    EXPECT_TRUE(other == profile);
    other.loops[1][1].x2 += 1e-9;
    EXPECT_FALSE(other == profile);
    other = profile;
    other.kerf = 0.3;
    EXPECT_FALSE(other == profile);
}

TEST(CutProfile, SamplePointsAreStartsAndArcMiddles) {
    const struct {
        const char* what;
        MKProfileSeg arc;
        MKPoint2 middle;
    } cases[] = {
        {"full turn", profileArc(10, 0, 10, 0, 0, 0, true), {-10, 0}},
        {"half, counter-clockwise", profileArc(10, 0, -10, 0, 0, 0, true), {0, 10}},
        {"half, clockwise", profileArc(10, 0, -10, 0, 0, 0, false), {0, -10}},
        {"quarter, short way", profileArc(10, 0, 0, 10, 0, 0, true), {10 / std::sqrt(2), 10 / std::sqrt(2)}},
        {"three quarters, long way", profileArc(10, 0, 0, 10, 0, 0, false),
         {-10 / std::sqrt(2), -10 / std::sqrt(2)}},
    };
    for (const auto& c : cases) {
        const auto points = CutProfile::samplePoints({c.arc, profileLine(0, 0, 10, 0)});
        ASSERT_EQ(points.size(), 3u) << c.what;
        EXPECT_EQ(points[0].u, 10) << c.what;
        EXPECT_NEAR(points[1].u, c.middle.u, 1e-9) << c.what;
        EXPECT_NEAR(points[1].v, c.middle.v, 1e-9) << c.what;
        EXPECT_EQ(points[2].u, 0) << c.what << ": a line gives only its start";
    }
}

TEST(CutProfile, ThroughCutsDropTheFootOfABossAndKeepARealHole) {
    // A plate with a through hole and a boss standing on its top.
    const auto boss = extrude({rectangle(5, 5, 15, 15)}, 5, 5, "boss");
    const auto part = MKKernel::combine(plateWithHole(), boss, MKBooleanOp::join, "j");
    ASSERT_TRUE(part);
    // With a kerf the holes shrink, so the foot's probes stand inside the boss.
    const CutProfile top = CutProfile::init(*part, "p|end", 0.4);
    ASSERT_EQ(top.loops.size(), 3u);
    const CutProfile through = top.throughCuts(*part);
    ASSERT_EQ(through.loops.size(), 2u);
    EXPECT_TRUE(sameProfileLoop(through.loops[0], top.loops[0]));
    for (const auto& seg : through.loops[1]) EXPECT_EQ(seg.kind, MKProfileSeg::arc) << "the hole stays";

    CutProfile single;
    single.loops = {rectangle(0, 0, 1, 1)};
    single.faces = std::vector<std::vector<ProfileLoop>>{single.loops};
    EXPECT_TRUE(single.throughCuts(*part).faces) << "fewer than two loops: unchanged";
}

TEST(CutProfile, FloorDepthsFindABlindHolesFloorWithinTheHalvings) {
    // A 20-thick block, a ⌀10 hole through it and a ⌀10 pocket 3 deep.
    auto block = extrude({rectangle(0, 0, 60, 40), circle(15, 20, 5)}, 0, 20, "b");
    const auto pocket = extrude({circle(45, 20, 5)}, 17, 3, "pk");
    block = MKKernel::combine(block, pocket, MKBooleanOp::cut, "c");
    ASSERT_TRUE(block);
    const CutProfile top = CutProfile::init(*block, "b|end", 0);
    const CutProfile probe = CutProfile::init(*block, "b|end", 0.2);
    ASSERT_EQ(top.loops.size(), 3u);
    const auto depths = top.floorDepths(probe.loops, 10, *block);
    ASSERT_EQ(depths.size(), 1u) << "the through hole records nothing";
    const int pocketLoop = depths.begin()->first;
    EXPECT_GT(top.loops[static_cast<std::size_t>(pocketLoop)][0].cx, 30) << "the pocket's loop";
    EXPECT_LE(depths.begin()->second, 3.0);
    EXPECT_GE(depths.begin()->second, 3.0 - 0.5 / 256 - 1e-9);

    EXPECT_TRUE(top.floorDepths(probe.loops, 0.4, *block).empty());
    EXPECT_TRUE(top.floorDepths({probe.loops[0]}, 10, *block).empty());
}

TEST(CutProfile, RegionsGroupEachOutlineWithTheHolesInside) {
    CutProfile profile;
    profile.loops = {rectangle(0, 0, 60, 40), circle(30, 20, 5)};
    profile.kerf = 0.1;
    const auto regions = profile.regions();
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(regions[0].size(), 2u);
    EXPECT_EQ(regions[0][1].size(), 2u) << "the hole, still as its arcs";
    const auto grouped = profile.groupedIntoFaces();
    ASSERT_TRUE(grouped);
    ASSERT_TRUE(grouped->faces);
    EXPECT_EQ(grouped->faces->size(), 1u);
    EXPECT_TRUE(sameProfileLoops(grouped->loops, regions[0]));
    EXPECT_EQ(grouped->kerf, 0.1);
    EXPECT_FALSE(CutProfile{}.groupedIntoFaces());
}

}  // namespace
}  // namespace morvo
