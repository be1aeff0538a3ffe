#include "model/replay/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kernel/MKShape.h"
#include "model/testing/ReplayTestShapes.h"

namespace morvo {

using test::extentZ;
using test::extrudeStep;
using test::rectangleLoop;

namespace {

ReplayResult replay(const std::vector<ReplayStep>& steps, const MKShapeRef& start = nullptr, bool validate = false) {
    return replaySteps(steps, start, validate, {}, {}, 0.5);
}

ReplayStep onLostFace(int id, const std::string& tag) {
    ReplayStep step =
        extrudeStep(id, {rectangleLoop(0, 0, 1, 1)}, 2, MKBooleanOp::join, ReplayStep::PlaneSource::face("F99|end"));
    step.tag = tag;
    return step;
}

ReplayStep filletStep(int id, double radius) {
    return ReplayStep{ReplayStep::Fillet{radius, {}, std::nullopt}, "F" + std::to_string(id), "Fillet",
                      "f" + std::to_string(id)};
}

}  // namespace

TEST(ReplaySteps, AFailedStepKeepsTheBodyAndTheReplayGoesOn) {
    auto result = replay({extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5), onLostFace(12, "F12i3"),
                          extrudeStep(3, {rectangleLoop(0, 0, 10, 10)}, 8)});
    EXPECT_EQ(result.errorMessage, "Extrude 12: This sketch's plane could not be resolved");
    ASSERT_EQ(result.stepShapes.size(), 1u);
    EXPECT_EQ(result.stepShapes[0].first, "k1");
    EXPECT_NEAR(extentZ(result.stepShapes[0].second), 5, 1e-6);
    EXPECT_EQ(result.failedFeatures, (std::map<int, std::string>{{12, "This sketch's plane could not be resolved"}}));
    // The third step joined on the body of the first.
    EXPECT_NEAR(extentZ(result.shape), 8, 1e-6);
    EXPECT_NEAR(MKKernel::volumeOf(result.shape), 800, 1e-6);
    EXPECT_EQ(result.stepSeconds.size(), 3u);
    EXPECT_EQ(result.stepSeconds.count(12), 1u);
    EXPECT_TRUE(result.tessellation);
    EXPECT_EQ(result.lostSketchIds, std::set<int>{12});
}

TEST(ReplaySteps, TheFirstFailureNamesTheStatusAndEachFeatureKeepsItsOwn) {
    ReplayStep second = onLostFace(5, "F5");
    second.label = "Second";
    ReplayStep untagged = onLostFace(6, "X6");
    auto result = replay({onLostFace(4, "F4i1"), onLostFace(4, "F4i2"), second, untagged});
    EXPECT_EQ(result.errorMessage, "Extrude 4: This sketch's plane could not be resolved");
    EXPECT_EQ(result.failedFeatures.size(), 2u);
    EXPECT_EQ(result.failedFeatures.count(4), 1u);
    EXPECT_EQ(result.failedFeatures.count(5), 1u);
    EXPECT_EQ(result.stepSeconds.count(6), 0u);
    EXPECT_FALSE(result.shape);
    EXPECT_FALSE(result.tessellation);

    auto onlyUntagged = replay({untagged});
    EXPECT_EQ(onlyUntagged.errorMessage, "Extrude 6: This sketch's plane could not be resolved");
    EXPECT_TRUE(onlyUntagged.failedFeatures.empty());
}

TEST(ReplaySteps, ASkippedStepRecordsNoCacheEntry) {
    auto result = replay({extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5), filletStep(2, 0),
                          extrudeStep(3, {rectangleLoop(0, 0, 10, 10)}, 8)});
    EXPECT_FALSE(result.errorMessage);
    ASSERT_EQ(result.stepShapes.size(), 2u);
    EXPECT_EQ(result.stepShapes[1].first, "k3");
}

TEST(ReplaySteps, AnEmptyHistoryMeshesTheStartBody) {
    auto start = MKKernel::extrudeLoops({rectangleLoop(0, 0, 2, 2)}, MKPlane{}, 2, false, "F1");
    auto result = replay({}, start, true);
    EXPECT_EQ(result.shape, start);
    EXPECT_TRUE(result.isValid);
    EXPECT_TRUE(result.tessellation);
    EXPECT_TRUE(result.stepShapes.empty());

    auto nothing = replay({});
    EXPECT_FALSE(nothing.shape);
    EXPECT_FALSE(nothing.tessellation);
}

TEST(ReplaySteps, ThroughAllDepthsHandedToTheKernel) {
    auto forward = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5);
    std::get<ReplayStep::Extrude>(forward.kind).through = ReplayStep::ThroughAll::forward;
    EXPECT_NEAR(extentZ(replay({forward}).shape), 200, 1e-6);

    auto both = forward;
    std::get<ReplayStep::Extrude>(both.kind).through = ReplayStep::ThroughAll::both;
    EXPECT_NEAR(extentZ(replay({both}).shape), 400, 1e-6);

    // On a body whose diagonal is 40 the depth is 80; no boolean replaces the body.
    auto start = MKKernel::extrudeLoops({rectangleLoop(0, 0, 12, 16)}, MKPlane{}, std::sqrt(1200.0), false, "F0");
    auto replacing = forward;
    std::get<ReplayStep::Extrude>(replacing.kind).op = MKBooleanOp::none;
    auto result = replay({replacing}, start);
    EXPECT_NEAR(extentZ(result.shape), 80, 0.1);
    EXPECT_EQ(result.note, "Replaced the existing body \u2014 undo to bring it back");
}

TEST(ReplaySteps, StartOffsets) {
    auto through = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5);
    auto& e = std::get<ReplayStep::Extrude>(through.kind);
    e.through = ReplayStep::ThroughAll::forward;
    e.startOffset = 5;
    double min[3], max[3];
    auto shape = replay({through}).shape;
    ASSERT_TRUE(MKKernel::boundingBoxOf(shape, min, max));
    EXPECT_NEAR(min[2], 5, 1e-6);
    EXPECT_NEAR(max[2], 200, 1e-6);

    auto blind = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5);
    std::get<ReplayStep::Extrude>(blind.kind).startOffset = 5;
    ASSERT_TRUE(MKKernel::boundingBoxOf(replay({blind}).shape, min, max));
    EXPECT_NEAR(min[2], 5, 1e-6);
    EXPECT_NEAR(max[2], 10, 1e-6);

    // Up to a face 5 mm away, starting 5 mm up: nothing is left to build.
    auto base = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5);
    MKPlane below;
    below.originZ = 0;
    auto upTo = extrudeStep(2, {rectangleLoop(20, 0, 30, 10)}, 1);
    auto& u = std::get<ReplayStep::Extrude>(upTo.kind);
    u.upTo = "F1|end";
    u.startOffset = 5;
    auto failed = replay({base, upTo});
    EXPECT_EQ(failed.errorMessage,
              "Extrude 2: This extrude starts where it would have finished \u2014 the start of 5 "
              "mm leaves no depth to build");
}

TEST(ReplaySteps, StepsWithoutABodyFailOrSkipByKind) {
    auto hole = ReplayStep{ReplayStep::Hole{1, {}, {}, 3, 0, 0, 0, 0, 0, false, 0}, "F1", "Hole", "h"};
    auto mirror = ReplayStep{ReplayStep::MirrorBody{}, "F2", "Mirror", "m"};
    auto split = ReplayStep{ReplayStep::SplitBody{}, "F3", "Split", "s"};
    auto lattice = ReplayStep{ReplayStep::Lattice{}, "F4", "Lattice", "l"};
    auto rib = ReplayStep{ReplayStep::Rib{}, "F5", "Rib", "r"};
    auto channel = ReplayStep{ReplayStep::Channel{}, "F6", "Channel", "c"};
    auto inlay = ReplayStep{ReplayStep::Inlay{}, "F7", "Inlay", "i"};
    auto chamfer = ReplayStep{ReplayStep::Chamfer{1, {"e"}}, "F8", "Chamfer", "c"};
    auto shell = ReplayStep{ReplayStep::Shell{1, {"f"}}, "F9", "Shell", "s"};
    auto result = replay({hole, mirror, split, lattice, rib, channel, inlay, chamfer, shell});
    EXPECT_EQ(result.failedFeatures, (std::map<int, std::string>{
                                         {1, "A hole needs a solid to cut into"},
                                         {2, "A mirror needs a solid to reflect"},
                                         {3, "A split needs a solid to cut"},
                                         {4, "A lattice needs a solid to cut into"},
                                         {5, "A rib needs a body to run to"},
                                         {6, "A channel needs a body to cut into"},
                                         {7, "An inlay needs a part to be inlaid into"},
                                     }));
}

TEST(ReplaySteps, SplitVolumeChecks) {
    auto base = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 10);
    MKPlane far;
    far.originZ = 50;
    auto emptySide = ReplayStep{ReplayStep::SplitBody{ReplayStep::PlaneSource::datum(far), 1}, "F2", "Split", "s"};
    auto failed = replay({base, emptySide});
    EXPECT_EQ(failed.failedFeatures[2], "The split plane misses the body \u2014 nothing on that side to keep");
    EXPECT_NEAR(MKKernel::volumeOf(failed.shape), 1000, 1e-6);

    auto wholeSide = emptySide;
    std::get<ReplayStep::SplitBody>(wholeSide.kind).keep = -1;
    auto kept = replay({base, wholeSide});
    EXPECT_FALSE(kept.errorMessage);
    EXPECT_EQ(kept.note, "the plane misses the body \u2014 nothing was cut away");

    MKPlane middle;
    middle.originZ = 4;
    auto half = ReplayStep{ReplayStep::SplitBody{ReplayStep::PlaneSource::datum(middle), 1}, "F2", "Split", "s"};
    EXPECT_NEAR(MKKernel::volumeOf(replay({base, half}).shape), 600, 1e-6);

    auto goneFace = ReplayStep{ReplayStep::SplitBody{ReplayStep::PlaneSource::face("F7|end"), 1}, "F2", "Split", "s"};
    EXPECT_EQ(replay({base, goneFace}).failedFeatures[2], "The split's face is gone \u2014 pick another plane");
}

TEST(ReplaySteps, CombinationNotes) {
    auto base = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5);
    auto apart = extrudeStep(2, {rectangleLoop(20, 0, 30, 10)}, 5);
    auto result = replay({base, apart});
    const std::string separate =
        "This profile does not touch the body, so it made a separate piece \u2014 move it so the "
        "two overlap";
    EXPECT_EQ(result.note, separate);
    EXPECT_EQ(result.warnings[2], separate);

    std::get<ReplayStep::Extrude>(apart.kind).expectSeparate = true;
    EXPECT_FALSE(replay({base, apart}).note);

    auto copy = extrudeStep(8, {rectangleLoop(20, 0, 30, 10)}, 5);
    copy.tag = "F8i2";
    auto copied = replay({base, copy});
    EXPECT_EQ(copied.warnings[8],
              "Copy 3 of the pattern lands clear of the body and made a separate piece \u2014 a "
              "shorter step keeps it on");

    auto missingCut = extrudeStep(3, {rectangleLoop(20, 0, 30, 10)}, 5, MKBooleanOp::cut);
    auto missed = replay({base, missingCut, missingCut});
    EXPECT_EQ(missed.note, "This cut does not reach the body, so nothing was removed");
    EXPECT_FALSE(missed.errorMessage);
}

TEST(ReplaySteps, HoleCoverage) {
    auto base = extrudeStep(1, {rectangleLoop(0, 0, 10, 10)}, 5);
    MKPlane top;
    top.originZ = 5;
    auto holeAt = [&](std::vector<MKPoint2> points) {
        ReplayStep::Hole h;
        h.points = packRecords(points);
        h.plane = ReplayStep::PlaneSource::datum(top);
        h.diameter = 2;
        return ReplayStep{h, "F2", "Hole", "h"};
    };
    auto beside = replay({base, holeAt({{30, 30}})});
    EXPECT_EQ(beside.note, "This hole is not over the body, so nothing was drilled");
    auto mixed = replay({base, holeAt({{30, 30}, {40, 40}, {10, 5}})});
    EXPECT_EQ(mixed.note,
              "2 of the 3 holes are not over the body \u2014 those bores drilled nothing \u00B7 1 "
              "of the 3 holes hang over the edge \u2014 only part of each is drilled");
    auto inside = replay({base, holeAt({{5, 5}})});
    EXPECT_FALSE(inside.note);
    EXPECT_FALSE(inside.errorMessage);
    EXPECT_NEAR(MKKernel::volumeOf(inside.shape), 500 - std::numbers::pi * 5, 1e-3);
}

// Each face's name with its area and centre, sorted by name.
std::vector<std::string> namedFaces(const MKShapeRef& shape) {
    std::vector<std::string> rows;
    const auto names = shape->faceNamesById();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto id = static_cast<std::int64_t>(i + 1);
        double x = 0, y = 0, z = 0;
        shape->centerOfFaceId(id, &x, &y, &z);
        char row[160];
        std::snprintf(row, sizeof row, "%s %.6f (%.5f %.5f %.5f)", names[i].c_str(), shape->areaOfFaceId(id), x, y, z);
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(ReplaySteps, PatternHoleCopiesShareOneCutWithTheResultOfCuttingThemInTurn) {
    MKPlane top;
    top.originZ = 5;
    struct Case {
        const char* name;
        double depth, cboreDiameter, cboreDepth, cskDiameter, dx;
        std::vector<MKPoint2> points;
    };
    const std::vector<Case> cases{
        {"blind", 3, 0, 0, 0, 6, {{4, 4}}},
        {"through", 0, 0, 0, 0, 6, {{4, 4}}},
        {"counterbored", 3, 4, 1, 0, 7, {{4, 4}}},
        {"countersunk", 0, 0, 0, 4, 7, {{4, 4}}},
        {"two points a copy", 2, 0, 0, 0, 6, {{4, 4}, {4, 12}}},
        {"copies off the edge", 3, 0, 0, 0, 9, {{30, 10}}},
        {"overlapping copies", 3, 0, 0, 0, 1, {{4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReplayStep> steps{extrudeStep(1, {rectangleLoop(0, 0, 40, 20)}, 5)};
        for (int n = 0; n < 5; ++n) {
            ReplayStep::Hole h;
            std::vector<MKPoint2> moved;
            for (auto p : c.points) moved.push_back({p.u + n * c.dx, p.v});
            h.points = packRecords(moved);
            h.plane = ReplayStep::PlaneSource::datum(top);
            h.diameter = 2;
            h.depth = c.depth;
            h.cboreDiameter = c.cboreDiameter;
            h.cboreDepth = c.cboreDepth;
            h.cskDiameter = c.cskDiameter;
            h.cskAngle = c.cskDiameter > 0 ? 90 : 0;
            const std::string tag = n == 0 ? "F2" : "F3i" + std::to_string(n);
            steps.push_back(ReplayStep{h, tag, "Hole", "k" + tag});
        }
        const ReplayResult together = replay(steps);

        ReplayResult inTurn = ReplayResult::empty();
        MKShapeRef body;
        for (const ReplayStep& step : steps) runReplayStep(step, body, inTurn, {});

        ASSERT_TRUE(together.shape);
        EXPECT_FALSE(together.errorMessage);
        EXPECT_EQ(together.note, inTurn.note);
        EXPECT_NEAR(MKKernel::volumeOf(together.shape), MKKernel::volumeOf(body), 1e-6);
        EXPECT_EQ(namedFaces(together.shape), namedFaces(body));
        ASSERT_EQ(together.stepShapes.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(together.stepShapes[i].first, steps[i].cacheKey);
    }
}

TEST(ReplaySteps, PatternExtrudeCopiesShareOneBooleanWithTheResultOfCombiningThemInTurn) {
    struct Case {
        const char* name;
        MKBooleanOp op;
        double planeZ, height, x, y0, y1, dx;
        bool shared;  // whether the copies can share one boolean
    };
    const std::vector<Case> cases{
        {"pockets", MKBooleanOp::cut, 3, 2, 4, 4, 8, 7, true},
        {"bosses", MKBooleanOp::join, 5, 3, 4, 4, 8, 7, true},
        {"bosses running off the plate, the last ones clear of it", MKBooleanOp::join, 5, 3, 30, 4, 8, 5, true},
        {"pockets running off the plate", MKBooleanOp::cut, 3, 2, 30, 4, 8, 5, false},
        {"slots that cut the top in pieces", MKBooleanOp::cut, 3, 2, 4, -1, 21, 7, false},
        {"copies that overlap", MKBooleanOp::cut, 3, 2, 4, 4, 8, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MKPlane plane;
        plane.originZ = c.planeZ;
        std::vector<ReplayStep> steps{extrudeStep(1, {rectangleLoop(0, 0, 40, 20)}, 5)};
        for (int n = 0; n < 5; ++n) {
            ReplayStep step = extrudeStep(2, {rectangleLoop(c.x + n * c.dx, c.y0, c.x + n * c.dx + 2, c.y1)}, c.height,
                                          c.op, ReplayStep::PlaneSource::datum(plane));
            step.tag = n == 0 ? "F2" : "F3i" + std::to_string(n);
            step.cacheKey = "k" + step.tag;
            steps.push_back(step);
        }
        const ReplayResult together = replay(steps);

        ReplayResult inTurn = ReplayResult::empty();
        MKShapeRef body;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            runReplayStep(steps[i], body, inTurn, {});
            if (i != 1) continue;
            // The copies alone, on the body they meet.
            MKShapeRef shared = body;
            ReplayResult scratch = ReplayResult::empty();
            std::vector<const ReplayStep*> copies;
            for (std::size_t k = 2; k < steps.size(); ++k) copies.push_back(&steps[k]);
            EXPECT_EQ(runExtrudeCopies(copies, shared, scratch), c.shared);
        }

        ASSERT_TRUE(together.shape);
        EXPECT_FALSE(together.errorMessage);
        EXPECT_EQ(together.note, inTurn.note);
        EXPECT_EQ(together.warnings, inTurn.warnings);
        EXPECT_EQ(MKKernel::solidCountOf(together.shape), MKKernel::solidCountOf(body));
        EXPECT_NEAR(MKKernel::volumeOf(together.shape), MKKernel::volumeOf(body), 1e-6);
        EXPECT_EQ(namedFaces(together.shape), namedFaces(body));
        ASSERT_EQ(together.stepShapes.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(together.stepShapes[i].first, steps[i].cacheKey);
    }
}

}  // namespace morvo

namespace morvo {

namespace {

ReplayStep holeStep(const MKPlane& plane, double diameter, bool teardrop, double cboreDiameter = 0,
                    double cboreDepth = 0, double bridgeLayer = 0) {
    ReplayStep::Hole h;
    h.points = packRecords(std::vector<MKPoint2>{{10, 10}});
    h.plane = ReplayStep::PlaneSource::datum(plane);
    h.diameter = diameter;
    h.teardrop = teardrop;
    h.cboreDiameter = cboreDiameter;
    h.cboreDepth = cboreDepth;
    h.bridgeLayer = bridgeLayer;
    return ReplayStep{h, "F2", "Hole", "h"};
}

}  // namespace

TEST(PrintableHoles, TeardropOnASideFaceOnlyAndUnchangedUpright) {
    auto cube = test::extrudeStep(1, {rectangleLoop(0, 0, 20, 20)}, 20);
    MKPlane side;  // the face x = 20, v axis up
    side.originX = 20;
    side.normalX = 1, side.normalZ = 0;
    side.uX = 0, side.uY = 1;
    auto dropped = replay({cube, holeStep(side, 4, true)});
    ASSERT_FALSE(dropped.errorMessage) << *dropped.errorMessage;
    const double r = 2, capBeyondBore = r * r / 2 - r * r * (std::numbers::pi / 2 - 1) / 2;
    EXPECT_NEAR(MKKernel::volumeOf(dropped.shape), 8000 - 20 * (std::numbers::pi * r * r + capBeyondBore), 1e-2);

    MKPlane top;
    top.originZ = 20;
    auto upright = replay({cube, holeStep(top, 4, true)});
    EXPECT_FALSE(upright.errorMessage);
    EXPECT_EQ(upright.note,
              "a teardrop only changes a hole lying on its side \u2014 this one stands upright, "
              "and prints round");
    EXPECT_NEAR(MKKernel::volumeOf(upright.shape), 8000 - 20 * std::numbers::pi * r * r, 1e-2);
}

TEST(PrintableHoles, CounterboresOpeningDownwardAreBridged) {
    auto cube = test::extrudeStep(1, {rectangleLoop(0, 0, 20, 20)}, 20);
    MKPlane bottom;  // facing the bed, v along +Y
    bottom.originX = 20;
    bottom.normalZ = -1;
    bottom.uX = -1;
    auto plain = replay({cube, holeStep(bottom, 4, false, 8, 3, 0)});
    EXPECT_FALSE(plain.note);
    auto bridged = replay({cube, holeStep(bottom, 4, false, 8, 3, 0.2)});
    ASSERT_FALSE(bridged.errorMessage) << *bridged.errorMessage;
    const double r = 2, big = 4, l = std::sqrt(big * big - r * r);
    const double bore = std::numbers::pi * r * r;
    const double strip = 2 * (r * l + big * big * std::asin(r / big));
    EXPECT_NEAR(MKKernel::volumeOf(plain.shape) - MKKernel::volumeOf(bridged.shape),
                0.2 * (strip - bore) + 0.2 * (4 * r * r - bore), 1e-3);

    MKPlane top;
    top.originZ = 20;
    auto upward = replay({cube, holeStep(top, 4, false, 8, 3, 0.2)});
    EXPECT_EQ(upward.note,
              "a counterbore only needs bridging where it opens downward as the part prints "
              "\u2014 this one does not");
}

}  // namespace morvo
