#include "model/cam/PocketToolpath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"

namespace morvo {
namespace {

using Kind = Toolpath::Move::Kind;

ProfileLoop rectangle(double halfW, double halfH) {
    return {profileLine(-halfW, -halfH, halfW, -halfH), profileLine(halfW, -halfH, halfW, halfH),
            profileLine(halfW, halfH, -halfW, halfH), profileLine(-halfW, halfH, -halfW, -halfH)};
}

// A rectangular floor 2·halfW × 2·halfH centred on the origin: its outline at
// a kerf is the rectangle moved by half the kerf, gone once nothing is left.
PocketProfileFunction rectangleProfile(double halfW, double halfH) {
    return [=](double kerf) -> std::optional<CutProfile> {
        double w = halfW + kerf / 2, h = halfH + kerf / 2;
        if (w <= 1e-9 || h <= 1e-9) return std::nullopt;
        CutProfile profile;
        profile.loops = {rectangle(w, h)};
        profile.kerf = kerf;
        return profile;
    };
}

PocketToolpathInput pocketInput() {
    PocketToolpathInput in;
    in.toolId = 1;
    in.featureId = 9;
    in.toolRadius = 3;
    in.stepover = 2.4;
    in.height = 10;
    in.stepdown = 3;
    in.feed = 1000;
    in.plunge = 250;
    in.safe = 5;
    in.profile = rectangleProfile(20, 15);
    return in;
}

TEST(PocketLevels, StepDownToTheAllowance) {
    EXPECT_EQ(pocketLevels(10, 3, 0.5), (std::vector<double>{7, 4, 1, 0.5}));
    EXPECT_EQ(pocketLevels(10, 3, 0), (std::vector<double>{7, 4, 1, 0}));
    EXPECT_EQ(pocketLevels(0.5, 3, 0.5), (std::vector<double>{0.5}));

    auto fine = pocketLevels(1, 0, 0);
    ASSERT_EQ(fine.size(), 100u);
    EXPECT_NEAR(fine.front(), 0.99, 1e-9);
    EXPECT_EQ(fine.back(), 0);
}

TEST(PocketToolpath, RoughingLevelsThenAFinishingPassAtTheFinishFeed) {
    auto in = pocketInput();
    in.allowance = 0.5;
    in.finishFeed = 400;
    auto path = pocketToolpath(in);
    ASSERT_FALSE(path.moves.empty());
    EXPECT_FALSE(path.tooManyPasses);
    EXPECT_EQ(path.operationId, 9);
    EXPECT_EQ(path.materialTop, 10);
    ASSERT_TRUE(path.frame.has_value());

    std::vector<double> levels;
    bool finishSeen = false;
    double outermostFinish = 0;
    for (const auto& m : path.moves) {
        if (m.kind == Kind::rapid || !m.feed) continue;
        if (*m.feed == 1000 && (levels.empty() || levels.back() != m.to.z)) levels.push_back(m.to.z);
        if (*m.feed == 400) {
            EXPECT_EQ(m.to.z, 0);
            finishSeen = true;
            outermostFinish = std::max(outermostFinish, m.to.x);
        }
        if (*m.feed == 1000) {
            EXPECT_GE(m.to.z, 0.5 - 1e-9);
        }
    }
    EXPECT_EQ(levels, (std::vector<double>{7, 4, 1, 0.5}));
    EXPECT_TRUE(finishSeen);
    EXPECT_NEAR(outermostFinish, 20 - 3, 1e-9);  // finishing rings start at offset r
    // Roughing rings start at r + allowance.
    double outermostRough = 0;
    for (const auto& m : path.moves)
        if (m.feed == 1000.0) outermostRough = std::max(outermostRough, m.to.x);
    EXPECT_NEAR(outermostRough, 20 - 3.5, 1e-9);
    EXPECT_TRUE(path.engagement.empty());
}

TEST(PocketToolpath, HelixEntryPerLevelRecordedAsABore) {
    auto in = pocketInput();
    in.rampAngle = 3;
    auto path = pocketToolpath(in);
    auto levels = pocketLevels(10, 3, 0);
    ASSERT_EQ(path.bores.size(), levels.size());
    double previous = 10;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(path.bores[i].radius, 5.4, 1e-9);
        EXPECT_NEAR(path.bores[i].top.z, previous, 1e-9);
        EXPECT_NEAR(path.bores[i].bottom.z, levels[i], 1e-9);
        previous = levels[i];
    }
    // The helix of the first level: 24 ramp moves a turn at the plunge feed,
    // then a full circle of two counter-clockwise arcs at the level.
    double perTurn = std::tan(3 * std::numbers::pi / 180) * 2 * std::numbers::pi * 2.4;
    int expectedRampFeeds = 0;
    for (double drop : {3.0, 3.0, 3.0, 1.0}) expectedRampFeeds += 24 * static_cast<int>(std::ceil(drop / perTurn));
    int rampFeeds = 0, rampArcs = 0;
    for (const auto& m : path.moves) {
        if (!m.ramp) continue;
        if (m.kind == Kind::feed) {
            EXPECT_EQ(m.feed, 250.0);
            ++rampFeeds;
        }
        if (m.kind == Kind::arcCCW) ++rampArcs;
        EXPECT_NE(m.kind, Kind::arcCW);
    }
    EXPECT_EQ(rampFeeds, expectedRampFeeds);
    EXPECT_EQ(rampArcs, 2 * static_cast<int>(levels.size()));
    // Inside-out: the first loop cut is the innermost ring.
    EXPECT_LT(std::abs(path.bores[0].centre.x), 20 - 3 - 1e-6);
}

TEST(PocketToolpath, NoRampPlungesFromHalfAMillimetreAboveThePreviousLevel) {
    auto in = pocketInput();
    auto path = pocketToolpath(in);
    EXPECT_TRUE(path.bores.empty());
    // Outermost first: the toolpath starts above the wall ring's corner.
    EXPECT_NEAR(path.start.x, -17, 1e-9);
    EXPECT_NEAR(path.start.z, 15, 1e-9);
    ASSERT_GE(path.moves.size(), 2u);
    EXPECT_EQ(path.moves[0].kind, Kind::rapid);
    EXPECT_NEAR(path.moves[0].to.z, 10.5, 1e-9);
    EXPECT_EQ(path.moves[1].kind, Kind::feed);
    EXPECT_EQ(path.moves[1].feed, 250.0);
    EXPECT_NEAR(path.moves[1].to.z, 7, 1e-9);
}

TEST(PocketToolpath, OneRingHasNoHelix) {
    auto in = pocketInput();
    in.rampAngle = 3;
    in.profile = rectangleProfile(4, 4);  // only the ring at offset r fits
    auto path = pocketToolpath(in);
    EXPECT_TRUE(path.bores.empty());
    for (const auto& m : path.moves) EXPECT_FALSE(m.ramp);
    EXPECT_FALSE(path.moves.empty());
}

TEST(PocketToolpath, NearLoopsAreLinkedFarLoopsRetract) {
    struct Case {
        double radius, stepover;
        bool linked;
    };
    // Neighbouring rings' corners lie stepover·√2 apart.
    for (auto c : {Case{3, 2, true}, Case{1, 2, false}}) {
        auto in = pocketInput();
        in.toolRadius = c.radius;
        in.stepover = c.stepover;
        in.height = 2;
        in.stepdown = 2;
        auto path = pocketToolpath(in);
        int rapids = 0;
        for (const auto& m : path.moves) rapids += m.kind == Kind::rapid;
        auto rings = offsetRings(in.profile, c.radius, c.stepover);
        ASSERT_GT(rings.size(), 2u);
        // Linked: the plunge's approach and the final retract only.
        int expected = c.linked ? 2 : 2 + 3 * static_cast<int>(rings.size() - 1);
        EXPECT_EQ(rapids, expected);
    }
}

TEST(PocketToolpath, OneRegionPerLevelOrNone) {
    auto in = pocketInput();
    auto path = pocketToolpath(in);
    auto levels = pocketLevels(10, 3, 0);
    ASSERT_EQ(path.regions.size(), levels.size());
    double previous = 10;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& region = path.regions[i];
        EXPECT_NEAR(region.plane.originZ, previous, 1e-9);
        EXPECT_NEAR(region.thickness, previous - levels[i], 1e-9);
        ASSERT_EQ(region.faces.size(), 1u);
        // Grown back by the radius to the swept area: the floor outline itself.
        double area = MKKernel::enclosedAreaOf(region.faces[0][0]);
        EXPECT_NEAR(area, 40 * 30, 40 * 30 * 0.01);
        EXPECT_LT(region.throughMove, static_cast<std::int64_t>(path.moves.size()));
        previous = levels[i];
    }

    // Faces the kernel cannot grow drop every region.
    auto broken = pocketInput();
    auto base = broken.profile;
    broken.profile = [base](double kerf) {
        auto profile = base(kerf);
        if (profile) profile->faces = std::vector<std::vector<ProfileLoop>>{{ProfileLoop{}}};
        return profile;
    };
    auto unregioned = pocketToolpath(broken);
    EXPECT_FALSE(unregioned.moves.empty());
    EXPECT_TRUE(unregioned.regions.empty());
}

TEST(PocketToolpath, RegionFacesGrowOutlinesAndShrinkHoles) {
    MKPlane plane;
    auto faces = regionFaces({{rectangle(10, 10), rectangle(4, 4)}}, 1, plane);
    ASSERT_TRUE(faces.has_value());
    ASSERT_EQ(faces->size(), 1u);
    ASSERT_EQ((*faces)[0].size(), 2u);
    EXPECT_GT(MKKernel::enclosedAreaOf((*faces)[0][0]), 400);
    EXPECT_LT(MKKernel::enclosedAreaOf((*faces)[0][1]), 64);
    // A hole gone entirely is left out; an outer loop that fails fails all.
    auto noHole = regionFaces({{rectangle(10, 10), rectangle(0.5, 0.5)}}, 1, plane);
    ASSERT_TRUE(noHole.has_value());
    EXPECT_EQ((*noHole)[0].size(), 1u);
    EXPECT_FALSE(regionFaces({{ProfileLoop{}}}, 1, plane).has_value());
    EXPECT_FALSE(regionFaces({}, 1, plane).has_value());
}

TEST(PocketToolpath, RunawaySettingsReturnAtOnceMarkedTooLarge) {
    auto in = pocketInput();
    in.height = 1e6;
    in.stepdown = 0.01;
    auto began = std::chrono::steady_clock::now();
    auto path = pocketToolpath(in);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    EXPECT_TRUE(path.tooManyPasses);
    EXPECT_TRUE(path.moves.empty());
}

TEST(PocketToolpath, NothingToOffsetGivesNoMoves) {
    auto in = pocketInput();
    in.profile = [](double) { return std::optional<CutProfile>{}; };
    auto path = pocketToolpath(in);
    EXPECT_TRUE(path.moves.empty());
    EXPECT_FALSE(path.tooManyPasses);
    EXPECT_EQ(path.start, MKVec3{});
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

PolygonSet square(double half) { return {{{-half, -half}, {half, -half}, {half, half}, {-half, half}}}; }

TEST(PocketClearing, DistanceToRegionIsEvenOddOverAllPolygons) {
    PolygonSet ring = square(10);
    ring.push_back(square(4)[0]);
    EXPECT_EQ(distanceToRegion(ring, {7, 0}), 0);
    EXPECT_NEAR(distanceToRegion(ring, {0, 0}), 4, 1e-12);   // inside the hole
    EXPECT_NEAR(distanceToRegion(ring, {13, 14}), 5, 1e-12);  // off a corner
    EXPECT_TRUE(std::isinf(distanceToRegion({}, {0, 0})));
    EXPECT_TRUE(std::isinf(distanceToRegion({{{0, 0}, {1, 1}}}, {0, 0})));  // two points enclose nothing
}

TEST(PocketClearing, CirclePointsAndEngagement) {
    auto circle = circlePoints({1, 2}, 3);
    ASSERT_EQ(circle.size(), 36u);
    EXPECT_NEAR(circle[0].x, 4, 1e-12);
    EXPECT_NEAR(circle[9].y, 5, 1e-12);

    const PolygonSet region = square(50);
    // Nothing cut yet: the whole cutter meets material; travelling, only the front half counts.
    EXPECT_EQ(engagementAngle({}, {}, nullptr, region, {0, 0}, 3), 360);
    EXPECT_NEAR(engagementAngle({}, {{{-1, 0}}}, nullptr, region, {0, 0}, 3), 180, 5);
    // Cutting beside a pass one stepover away leaves the nominal angle, to the 5° samples.
    std::vector<Polygon2D> paths{{{-20, -2.4}, {20, -2.4}}, {{-1, 0}}};
    double nominal = std::acos(1 - 2.4 / 3) * 180 / std::numbers::pi;
    EXPECT_NEAR(engagementAngle({}, paths, nullptr, region, {0, 0}, 3), nominal, 5);
    // Rest material stands in for the region where given; cleared areas count as cut.
    PolygonSet none;
    EXPECT_EQ(engagementAngle({}, {}, &none, region, {0, 0}, 3), 0);
    EXPECT_EQ(engagementAngle(square(10), {}, nullptr, region, {0, 0}, 3), 0);
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

TEST(PocketAdaptive, OneEngagementPerMoveAndFeedsEasedNeverBelowAQuarter) {
    auto in = pocketInput();
    in.adaptive = true;
    in.rampAngle = 3;
    in.height = 3;
    auto path = pocketToolpath(in);
    ASSERT_FALSE(path.moves.empty());
    ASSERT_EQ(path.engagement.size(), path.moves.size());
    EXPECT_TRUE(path.regions.empty());
    const double nominal = std::acos(1 - 2.4 / 3) * 180 / std::numbers::pi;
    int nearNominal = 0, eased = 0;
    for (std::size_t i = 0; i < path.moves.size(); ++i) {
        const auto& m = path.moves[i];
        // Rapids, plunges, the helix and its lead are not measured.
        if (m.kind == Kind::rapid || m.ramp || m.lead || m.feed == 250.0) {
            EXPECT_EQ(path.engagement[i], 0) << i;
            continue;
        }
        EXPECT_GE(*m.feed, 0.25 * 1000 - 1e-9);
        if (*m.feed < 1000) {
            ++eased;
            EXPECT_GT(path.engagement[i], nominal);
            EXPECT_NEAR(*m.feed, std::max(250.0, 1000 * nominal / path.engagement[i]), 1e-9);
        }
        nearNominal += std::abs(path.engagement[i] - nominal) <= 5;
    }
    EXPECT_GT(nearNominal, 20);  // the steady state along the straights
    EXPECT_GT(eased, 0);         // corners dig in deeper
}

TEST(PocketAdaptive, ParallelRingsGrowTheCoreOutward) {
    auto profile = rectangleProfile(20, 15);
    auto plain = offsetRings(profile, 3, 2.4);
    MKPlane plane;
    auto parallel = parallelRings(profile, plane, 3, 2.4);
    ASSERT_EQ(parallel.size(), plain.size());
    EXPECT_TRUE(sameProfileLoops(parallel.front(), plain.front()));
    EXPECT_TRUE(sameProfileLoops(parallel.back(), plain.back()));
    // The grown rings carry arcs at their corners.
    bool arcs = false;
    for (const auto& seg : parallel[1][0]) arcs = arcs || seg.kind == MKProfileSeg::arc;
    EXPECT_TRUE(arcs);
}

// The largest distance, over the level's cutting moves, by which a move's
// ends and middle come near the polygons (plane = world here).
double nearestApproach(const Toolpath& path, const PolygonSet& polygons, double level) {
    double nearest = std::numeric_limits<double>::infinity();
    MKVec3 from = path.start;
    for (const auto& m : path.moves) {
        if (m.kind == Kind::feed && std::abs(m.to.z - level) < 1e-9 && std::abs(from.z - level) < 1e-9) {
            Point2D a{from.x, from.y}, b{m.to.x, m.to.y}, mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            for (auto p : {a, b, mid}) nearest = std::min(nearest, distanceToRegion(polygons, p));
        }
        from = m.to;
    }
    return nearest;
}

TEST(PocketIslands, RingsKeepClearOfAnIslandAndCarryNoRegions) {
    auto in = pocketInput();
    in.islands = MKKernel::boxFromX(-4, -3, 0, 4, 3, 10);
    in.height = 6;
    auto path = pocketToolpath(in);
    ASSERT_FALSE(path.moves.empty());
    EXPECT_TRUE(path.regions.empty());
    auto section = sectionPolygons(in.islands, in.plane, 3);
    ASSERT_EQ(section.size(), 1u);
    for (double level : pocketLevels(6, 3, 0)) EXPECT_GE(nearestApproach(path, section, level), 3 - 0.05 - 1e-9);
    // Beyond the island's reach the rings are still cut.
    double far = 0;
    for (const auto& m : path.moves) far = std::max(far, m.to.x);
    EXPECT_NEAR(far, 17, 1e-9);
}

TEST(PocketRest, OnlyTheCornerLeftIsCutInOpenRuns) {
    auto in = pocketInput();
    in.toolRadius = 1.5;
    in.stepover = 1.2;
    in.rampAngle = 3;
    in.height = 3;
    // What a 6 mm cutter left in one corner of the pocket.
    in.restMaterial = MKKernel::boxFromX(-20, -15, 0, -17, -12, 3);
    auto rest = pocketToolpath(in);
    in.restMaterial = nullptr;
    auto full = pocketToolpath(in);
    ASSERT_FALSE(rest.moves.empty());
    EXPECT_TRUE(rest.bores.empty());
    EXPECT_TRUE(rest.regions.empty());
    EXPECT_LT(rest.cuttingLength(), 0.1 * full.cuttingLength());
    for (const auto& m : rest.moves) {
        EXPECT_FALSE(m.ramp);
        if (m.kind != Kind::rapid) {
            EXPECT_LT(m.to.x, -17 + 1.5 + 1.5);
            EXPECT_LT(m.to.y, -12 + 1.5 + 1.5);
        }
    }
}

}  // namespace
}  // namespace morvo
