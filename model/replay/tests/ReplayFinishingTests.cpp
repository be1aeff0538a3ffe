// The steps that finish a body (fillet, chamfer, move, dome, thread), the
// imported body, cable channels, lattice cutting and the pocket outline.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/cam/PocketToolpath.h"
#include "model/part/NotAvailable.h"
#include "model/replay/Replay.h"
#include "model/replay/ReplayBuilders.h"
#include "model/replay/ReplayGeometry.h"
#include "model/testing/ReplayTestShapes.h"

namespace morvo {

using test::circleLoop;
using test::rectangleLoop;

namespace {

constexpr double kPi = std::numbers::pi;

ReplayResult replay(const std::vector<ReplayStep>& steps, const MKShapeRef& start) {
    return replaySteps(steps, start, false, {}, {}, 0.5);
}

ReplayStep step(ReplayStep::Kind kind, int id, const std::string& tag = "") {
    return ReplayStep{std::move(kind), tag.empty() ? "F" + std::to_string(id) : tag, "Feature " + std::to_string(id),
                      "k" + std::to_string(id)};
}

// Stock boxes name their faces stock|?0 … ?5: x min, x max, y min, y max,
// z min, z max.
MKShapeRef block(double x, double y, double z) { return MKKernel::boxFromX(0, 0, 0, x, y, z); }

const std::string kNearVertical = "stock|?0^stock|?2";
const std::string kFarVertical = "stock|?1^stock|?2";
const std::string kTopFront = "stock|?2^stock|?5";

bool hasFace(const MKShapeRef& shape, const std::string& name) { return shape && shape->faceIdForName(name) > 0; }

std::array<double, 6> boxOf(const MKShapeRef& shape) {
    double min[3], max[3];
    EXPECT_TRUE(MKKernel::boundingBoxOf(shape, min, max));
    return {min[0], min[1], min[2], max[0], max[1], max[2]};
}

}  // namespace

TEST(FinishingSteps, AFilletThatSomeEdgesRefuseKeepsTheOthersAndRecordsTheRefusal) {
    const MKShapeRef plate = block(40, 30, 2);
    const std::vector<std::string> edges{kNearVertical, kTopFront, kFarVertical, "gone^away"};
    auto result = replay({step(ReplayStep::Fillet{3, edges, std::nullopt}, 7)}, plate);
    EXPECT_FALSE(result.errorMessage);
    EXPECT_TRUE(hasFace(result.shape, "F7|f|" + kNearVertical));
    EXPECT_TRUE(hasFace(result.shape, "F7|f|" + kFarVertical));
    EXPECT_EQ(result.note, "1 edge(s) rejected at this size \u00B7 1 reference(s) lost");
    EXPECT_EQ(result.warnings,
              (std::map<int, std::string>{{7,
                                           "Some edges refused this radius \u2014 Why? in the status bar shows them "
                                           "and a radius they take"}}));
    ASSERT_TRUE(result.rejectedFillet);
    EXPECT_EQ(result.rejectedFillet->featureId, "F7");
    EXPECT_EQ(result.rejectedFillet->radius, 3);
    EXPECT_EQ(result.rejectedFillet->requested, edges);
    ASSERT_EQ(result.rejectedFillet->edgeIds.size(), 1u);
    EXPECT_EQ(result.shape->nameForEdgeId(result.rejectedFillet->edgeIds[0]), kTopFront);

    // A pattern copy's tag names no feature to warn, but the record is kept.
    auto copy = replay({step(ReplayStep::Fillet{3, edges, std::nullopt}, 7, "F7i2")}, plate);
    EXPECT_TRUE(copy.warnings.empty());
    ASSERT_TRUE(copy.rejectedFillet);
    EXPECT_EQ(copy.rejectedFillet->featureId, "F7i2");
}

TEST(FinishingSteps, FilletsOfEveryEdgeAndFilletsThatCannotBeBuilt) {
    const MKShapeRef box = block(40, 30, 20);
    auto all = replay({step(ReplayStep::Fillet{3, {}, std::nullopt}, 2)}, box);
    EXPECT_FALSE(all.errorMessage);
    EXPECT_FALSE(all.note);
    EXPECT_FALSE(all.rejectedFillet);
    EXPECT_TRUE(hasFace(all.shape, "F2|f|" + kNearVertical));
    EXPECT_LT(MKKernel::volumeOf(all.shape), 24000);

    // A radius that runs linearly to the end takes the end radius.
    auto tapered = replay({step(ReplayStep::Fillet{1, {kNearVertical}, 5.0}, 2)}, box);
    auto constant = replay({step(ReplayStep::Fillet{1, {kNearVertical}, std::nullopt}, 2)}, box);
    EXPECT_LT(MKKernel::volumeOf(tapered.shape), MKKernel::volumeOf(constant.shape) - 1);

    auto gone = replay({step(ReplayStep::Fillet{1, {"a^b"}, std::nullopt}, 2)}, box);
    EXPECT_EQ(gone.errorMessage, "Feature 2: No selected edges still exist on this shape");
    EXPECT_EQ(gone.shape, box);
}

TEST(FinishingSteps, ChamfersNoteTheEdgesThatRefused) {
    auto result = replay({step(ReplayStep::Chamfer{3, {kNearVertical, kTopFront, "x^y"}}, 4)}, block(40, 30, 2));
    EXPECT_FALSE(result.errorMessage);
    EXPECT_TRUE(hasFace(result.shape, "F4|c|" + kNearVertical));
    EXPECT_EQ(result.note, "1 edge(s) rejected at this size \u00B7 1 reference(s) lost");
    EXPECT_FALSE(result.rejectedFillet);
}

TEST(FinishingSteps, MovingABodyAndSkippingAMoveOfNothing) {
    const MKShapeRef box = block(20, 10, 5);
    ReplayStep::MoveBody shift;
    shift.dx = 10;
    auto moved = replay({step(shift, 3)}, box);
    EXPECT_FALSE(moved.errorMessage);
    const auto bounds = boxOf(moved.shape);
    EXPECT_NEAR(bounds[0], 10, 1e-6);
    EXPECT_NEAR(bounds[3], 30, 1e-6);
    EXPECT_EQ(moved.shape->faceNamesById(), box->faceNamesById());

    ReplayStep::MoveBody turn;
    turn.angleDegrees = 90;
    turn.bodyFaceName = "stock|?5";
    const auto turned = boxOf(replay({step(turn, 3)}, box).shape);
    EXPECT_NEAR(turned[0], 5, 1e-6);
    EXPECT_NEAR(turned[4], 15, 1e-6);

    auto still = replay({step(ReplayStep::MoveBody{}, 3)}, box);
    EXPECT_EQ(still.shape, box);
    EXPECT_TRUE(still.stepShapes.empty());
}

TEST(FinishingSteps, DomesAndThreads) {
    const MKShapeRef box = block(40, 20, 10);
    auto domed = replay({step(ReplayStep::Dome{"stock|?5", 5, 0}, 5)}, box);
    EXPECT_FALSE(domed.errorMessage);
    // Base radius 10, sphere radius 12.5.
    const double cap = kPi * 25 * (3 * 12.5 - 5) / 3;
    EXPECT_NEAR(MKKernel::volumeOf(domed.shape) - 8000, cap, 1e-3);
    EXPECT_TRUE(hasFace(domed.shape, "F5|?0"));
    auto flat = replay({step(ReplayStep::Dome{"stock|?5", 0, 0}, 5)}, box);
    EXPECT_TRUE(flat.stepShapes.empty());
    EXPECT_EQ(flat.shape, box);
    EXPECT_EQ(replay({step(ReplayStep::Dome{"stock|?9", 5, 0}, 5)}, box).failedFeatures[5],
              "The face to dome, stock|?9, is no longer on the model");

    const MKShapeRef rod = MKKernel::extrudeLoops({circleLoop(0, 0, 5)}, MKPlane{}, 6, false, "F1");
    auto threaded = replay({step(ReplayStep::Thread{"F1|s|L0S0", 1, 0}, 6)}, rod);
    EXPECT_FALSE(threaded.errorMessage);
    EXPECT_LT(MKKernel::volumeOf(threaded.shape), MKKernel::volumeOf(rod) - 40);
    EXPECT_TRUE(hasFace(threaded.shape, "F6|?0"));
    EXPECT_EQ(replay({step(ReplayStep::Thread{"F1|end", 1, 0}, 6)}, rod).failedFeatures[6],
              "A thread goes on a round face \u2014 a rod or a hole");

    // Neither runs without a body; neither fails there.
    auto none = replay(
        {step(ReplayStep::Dome{"x", 5, 0}, 5), step(ReplayStep::Thread{"x", 1, 0}, 6),
         step(ReplayStep::Fillet{1, {}, std::nullopt}, 7), step(ReplayStep::MoveBody{1, 0, 0, 2, 0, std::nullopt}, 8)},
        nullptr);
    EXPECT_FALSE(none.errorMessage);
    EXPECT_TRUE(none.stepShapes.empty());
}

TEST(ImportedStep, TheBodyFromItsBrepTextIsCombinedLikeATool) {
    const std::string brep = *MKKernel::brepStringForShape(MKKernel::boxFromX(0, 0, 0, 5, 5, 5));
    auto alone = replay({step(ReplayStep::Imported{brep, MKBooleanOp::none}, 1)}, nullptr);
    EXPECT_FALSE(alone.errorMessage);
    EXPECT_NEAR(MKKernel::volumeOf(alone.shape), 125, 1e-6);
    EXPECT_FALSE(alone.note);

    const MKShapeRef box = block(10, 10, 10);
    auto cut = replay({step(ReplayStep::Imported{brep, MKBooleanOp::cut}, 2)}, box);
    EXPECT_NEAR(MKKernel::volumeOf(cut.shape), 875, 1e-6);
    auto replaced = replay({step(ReplayStep::Imported{brep, MKBooleanOp::none}, 2)}, box);
    EXPECT_EQ(replaced.note, "Replaced the existing body \u2014 undo to bring it back");

    auto broken = replay({step(ReplayStep::Imported{"not a body", MKBooleanOp::join}, 2)}, box);
    EXPECT_EQ(broken.failedFeatures.count(2), 1u);
    EXPECT_EQ(broken.shape, box);
}

namespace {

MKPlane planeAtZ(double z) {
    MKPlane plane;
    plane.originZ = z;
    return plane;
}

ReplayStep channelStep(const MKPlane& plane, MKBytes path, bool closed, double width, double depth,
                       double cavityWidth = 0, double lip = 0) {
    ReplayStep::Channel c;
    c.sketchId = 3;
    c.path = std::move(path);
    c.closed = closed;
    c.plane = ReplayStep::PlaneSource::datum(plane);
    c.width = width;
    c.depth = depth;
    c.cavityWidth = cavityWidth;
    c.lip = lip;
    return step(c, 9);
}

MKBytes line(double x0, double y0, double x1, double y1) {
    return packRecords(std::vector<MKProfileSeg>{profileLine(x0, y0, x1, y1)});
}

}  // namespace

TEST(CableChannel, APlainChannelFromTheTopFace) {
    const MKShapeRef box = block(40, 20, 10);
    auto result = replay({channelStep(planeAtZ(10), line(5, 10, 35, 10), false, 4, 3)}, box);
    EXPECT_FALSE(result.errorMessage);
    EXPECT_FALSE(result.note);
    const MKShapeRef& cut = result.shape;
    EXPECT_FALSE(cut->containsPointX(20, 10, 7.5));
    EXPECT_FALSE(cut->containsPointX(20, 11.9, 9));
    EXPECT_TRUE(cut->containsPointX(20, 10, 6.5));
    EXPECT_TRUE(cut->containsPointX(20, 12.5, 9));
    const double removed = 8000 - MKKernel::volumeOf(cut);
    EXPECT_GT(removed, 30 * 4 * 3);
    EXPECT_LT(removed, (30 * 4 + kPi * 4) * 3 + 1e-3);
}

TEST(CableChannel, UnderTheBodyItCutsUpwardWithTheMouthOnTheSketchPlane) {
    const MKShapeRef box = block(40, 20, 10);
    auto plain = replay({channelStep(planeAtZ(0), line(5, 10, 35, 10), false, 4, 3)}, box);
    EXPECT_FALSE(plain.errorMessage);
    EXPECT_EQ(plain.note, "cut upward from the sketch's plane, which lies under the body");
    EXPECT_FALSE(plain.shape->containsPointX(20, 10, 1.5));
    EXPECT_FALSE(plain.shape->containsPointX(20, 10, 2.9));
    EXPECT_TRUE(plain.shape->containsPointX(20, 10, 3.1));

    // Snap-in: a mouth 3 wide from 0 to 1, a cavity 5 wide from 1 to 4.
    auto snap = replay({channelStep(planeAtZ(0), line(5, 10, 35, 10), false, 3, 4, 5, 1)}, box);
    EXPECT_FALSE(snap.errorMessage);
    const MKShapeRef& s = snap.shape;
    EXPECT_FALSE(s->containsPointX(20, 10, 0.5));
    EXPECT_TRUE(s->containsPointX(20, 12, 0.5));
    EXPECT_FALSE(s->containsPointX(20, 12, 2.5));
    EXPECT_TRUE(s->containsPointX(20, 12.7, 2.5));
    EXPECT_TRUE(s->containsPointX(20, 10, 4.1));

    // A lip as deep as the channel makes it a plain one.
    auto asPlain = replay({channelStep(planeAtZ(0), line(5, 10, 35, 10), false, 3, 4, 5, 4)}, box);
    EXPECT_TRUE(asPlain.shape->containsPointX(20, 12, 2.5));
    EXPECT_FALSE(asPlain.shape->containsPointX(20, 11, 2.5));
}

TEST(CableChannel, ClosedLoopsAndRefusals) {
    const MKShapeRef box = block(40, 20, 10);
    auto loop = replay({channelStep(planeAtZ(10), rectangleLoop(10, 5, 30, 15), true, 2, 2)}, box);
    EXPECT_FALSE(loop.errorMessage);
    EXPECT_FALSE(loop.shape->containsPointX(20, 5, 9));
    EXPECT_TRUE(loop.shape->containsPointX(20, 10, 9));

    struct Case {
        ReplayStep step;
        const char* sentence;
    };
    const Case cases[] = {
        {channelStep(planeAtZ(10), line(5, 10, 35, 10), false, 0, 3), "A channel needs a width and a depth"},
        {channelStep(planeAtZ(10), line(5, 10, 35, 10), false, 4, 0), "A channel needs a width and a depth"},
        {channelStep(planeAtZ(10), {}, false, 4, 3), "The channel's path has no length"},
        {channelStep(planeAtZ(50), line(5, 10, 35, 10), false, 4, 3),
         "The channel misses the body \u2014 sketch its path on the face it cuts into"},
    };
    for (const Case& c : cases) {
        auto result = replay({c.step}, box);
        EXPECT_EQ(result.failedFeatures[9], c.sentence);
        EXPECT_EQ(result.shape, box);
        EXPECT_FALSE(result.note);
    }

    // A section channel waits on the channel generator.
    auto section = channelStep(planeAtZ(10), line(5, 10, 35, 10), false, 4, 3);
    std::get<ReplayStep::Channel>(section.kind).section = ReplayStep::ChannelSection{};
    EXPECT_EQ(replay({section}, box).failedFeatures[9], notAvailableAre("Section channels"));
}

TEST(LatticeCutting, NotesFacesLostOrTooSmallAndCutsNothing) {
    const MKShapeRef box = block(20, 20, 10);
    LatticeLayoutProvider layout = [](const MKShapeRef&, const std::string& face, LatticeStyle, double, double, double,
                                      double) -> std::optional<LatticeLayout> {
        if (face == "gone") return std::nullopt;
        return LatticeLayout{};
    };
    ReplayResult result;
    auto same = cutLattice(box, {"gone", "small"}, LatticeStyle::dimples, "F4", result, 5, 2, 1, 2, layout);
    EXPECT_EQ(same, box);
    EXPECT_EQ(result.note, "1 face(s) lost \u00B7 1 face(s) too small for a ball at this pitch");

    // No pitch: nothing is laid out.
    ReplayResult untouched;
    EXPECT_EQ(cutLattice(box, {"stock|?5"}, LatticeStyle::dimples, "F4", untouched, 0, 2, 1, 2), box);
    EXPECT_FALSE(untouched.note);
}

TEST(LatticeCutting, ALatticeStepCutsPocketsIntoAFlatFace) {
    const MKShapeRef plate = block(40, 30, 4);
    ReplayStep::Lattice lattice;
    lattice.faceNames = {"stock|?5"};
    lattice.style = LatticeStyle::perforated;
    lattice.pitch = 6;
    lattice.diameter = 3;
    lattice.margin = 2;
    auto result = replay({step(lattice, 4)}, plate);
    EXPECT_TRUE(result.failedFeatures.empty());
    EXPECT_FALSE(result.note);
    // Through holes of ⌀3 in a plate 4 thick.
    const double removed = 40 * 30 * 4 - MKKernel::volumeOf(result.shape);
    const double hole = kPi * 1.5 * 1.5 * 4;
    EXPECT_GT(removed, 10 * hole);
    EXPECT_NEAR(removed / hole, std::round(removed / hole), 1e-3);

    // A pitch read from a damaged file gives no layout at once: the face counts as lost.
    lattice.pitch = 1e-5;
    auto tiny = replay({step(lattice, 4)}, plate);
    EXPECT_EQ(tiny.note, "1 face(s) lost");
    EXPECT_EQ(tiny.shape, plate);
}

TEST(LatticeCutting, EachStyleCutsItsPockets) {
    const MKShapeRef box = block(20, 20, 10);
    // Two pockets on the top face; one more centre without a length.
    LatticeLayout top;
    top.centres = {{5, 5, 10}, {15, 15, 10}, {5, 15, 10}};
    top.farPoints = {{15, 5, 10}};
    top.depths = {4, 4};
    top.normal = {0, 0, 1};
    top.uAxis = {0, 1, 0};
    LatticeLayoutProvider layout = [&top](const MKShapeRef&, const std::string&, LatticeStyle, double, double, double,
                                          double) -> std::optional<LatticeLayout> { return top; };
    auto removed = [&](LatticeStyle style) {
        ReplayResult result;
        auto cut = cutLattice(box, {"stock|?5"}, style, "F4", result, 5, 2, 1, 4, layout);
        EXPECT_FALSE(result.note);
        return 4000 - MKKernel::volumeOf(cut);
    };
    // Four half balls of radius 1.
    EXPECT_NEAR(removed(LatticeStyle::dimples), 4 * 2 * kPi / 3, 1e-3);
    // Two rods of radius 1, 4 deep.
    EXPECT_NEAR(removed(LatticeStyle::perforated), 2 * kPi * 4, 1e-3);
    // Two hexagonal cells 2 across the flats, 4 deep.
    EXPECT_NEAR(removed(LatticeStyle::honeycomb), 2 * std::sqrt(3.0) / 2 * 4 * 4, 1e-3);
}

TEST(PocketProfile, TheFaceCutProfileAtEachKerfAsked) {
    const MKShapeRef box = block(40, 20, 10);
    auto provider = pocketProfileAtKerf("stock|?5", box);
    auto bounds = [](const CutProfile& profile) {
        double lo = 1e9, hi = -1e9;
        for (const auto& loop : profile.loops)
            for (const MKProfileSeg& s : loop) {
                lo = std::min({lo, s.x1, s.x2});
                hi = std::max({hi, s.x1, s.x2});
            }
        return hi - lo;
    };
    auto plain = provider(0);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->loops.size(), 1u);
    EXPECT_NEAR(std::abs(plain->plane.normalZ), 1, 1e-9);
    const double width = bounds(*plain);
    EXPECT_TRUE(std::abs(width - 40) < 1e-6 || std::abs(width - 20) < 1e-6);
    // The face's own outline at that kerf, in its own plane, grouped into one face.
    MKPlane plane;
    auto loops = box->outlineOfFaceNamed("stock|?5", 0, &plane);
    ASSERT_TRUE(loops);
    EXPECT_TRUE(sameProfileLoop(plain->loops[0], unpackRecords<MKProfileSeg>((*loops)[0])));
    EXPECT_EQ(plain->plane, plane);
    ASSERT_TRUE(plain->faces.has_value());
    ASSERT_EQ(plain->faces->size(), 1u);
    EXPECT_EQ((*plain->faces)[0].size(), 1u);

    auto inward = provider(-4);
    ASSERT_TRUE(inward);
    EXPECT_EQ(inward->kerf, -4);
    EXPECT_NEAR(bounds(*inward), width - 4, 1e-6);

    EXPECT_FALSE(pocketProfileAtKerf("stock|?9", box)(0));
    EXPECT_FALSE(pocketProfileAtKerf("stock|?5", nullptr)(0));
}

TEST(PocketProfile, FeedsThePocketGeneratorFromTheRealFace) {
    // A 40 × 20 floor cleared 3 deep with a 6 mm cutter.
    const MKShapeRef box = block(40, 20, 10);
    PocketToolpathInput in;
    in.profile = pocketProfileAtKerf("stock|?5", box);
    in.plane = in.profile(0)->plane;
    in.toolId = 1;
    in.toolRadius = 3;
    in.stepover = 2.4;
    in.height = 3;
    in.stepdown = 3;
    in.feed = 1000;
    in.plunge = 200;
    in.safe = 5;
    auto path = pocketToolpath(in);
    EXPECT_FALSE(path.moves.empty());
    ASSERT_EQ(path.regions.size(), 1u);
    double swept = 0;
    for (const auto& face : path.regions[0].faces) swept += MKKernel::enclosedAreaOf(face[0]);
    EXPECT_NEAR(swept, 40 * 20 - (4 - kPi) * 9, 1);
}

}  // namespace morvo
