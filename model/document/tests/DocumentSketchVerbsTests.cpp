#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentRenderer.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using test::blockDocument;
using Kind = Feature::Kind;
using Mode = Document::Mode;
using Action = Document::ContextAction;

int constructionLines(const Sketch& sketch) {
    int count = 0;
    for (const auto& line : sketch.lines.get()) count += line.isConstruction;
    return count;
}

// The name of a face the shape cannot give a plane for.
std::string curvedFace(const Document& doc) {
    for (const auto& name : doc.shape()->faceNamesById()) {
        if (!name.empty() && !doc.shape()->planeForFaceNamed(name)) return name;
    }
    return {};
}

TEST(SketchOnFace, TheContextActionOpensASketchOnTheFaceWithItsEdgesAsConstruction) {
    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    const OrbitView before{{1, 2, 3}, 250, 0.5, 0.25};
    doc->renderer().setCamera(before);
    doc->selection.selectedFaceNames.set({"F2|end"});
    const auto steps = doc->undoDepth();
    const auto sketches = doc->part().sketches->size();
    doc->performContextAction(Action::sketchOnFace);

    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    ASSERT_EQ(doc->part().sketches->size(), sketches + 1);
    const auto sketch = doc->part().sketches->back();
    EXPECT_EQ(sketch->planeRef.get(), PlaneRef::face("F2|end"));
    EXPECT_EQ(sketch->plane->faceOrigin.value_or(MKVec3{}).z, 10);
    EXPECT_EQ(doc->part().features.get().back().kind, Kind::sketch);
    EXPECT_EQ(doc->part().features.get().back().sketchId, static_cast<int>(sketch->id));
    EXPECT_EQ(doc->controller().sketch.get(), sketch);
    EXPECT_EQ(doc->mode(), Mode::sketching);
    EXPECT_EQ(doc->controller().tool.get(), SketchTool::line);
    EXPECT_TRUE(doc->renderer().dimSolid);
    EXPECT_EQ(sketch->lines->size(), 4u);
    EXPECT_EQ(constructionLines(*sketch), 4);
    EXPECT_EQ(sketch->points->size(), 4u);
    ASSERT_TRUE(doc->view.cameraBeforeSketch.get());
    EXPECT_EQ(doc->view.cameraBeforeSketch.get()->camera, before);
    // Turned to look straight down at the face.
    const auto [azimuth, elevation] = sketch->plane->viewAngles();
    EXPECT_FLOAT_EQ(static_cast<float>(doc->renderer().camera().azimuth), azimuth);
    EXPECT_FLOAT_EQ(static_cast<float>(doc->renderer().camera().elevation), elevation);

    doc->undo();
    EXPECT_EQ(doc->mode(), Mode::modeling);
    EXPECT_EQ(doc->renderer().camera(), before);
    EXPECT_EQ(doc->part().sketches->size(), sketches);
}

TEST(SketchOnFace, PressPullKeepsTheFaceOutlineAsRealSharedEdges) {
    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    doc->selection.selectedFaceNames.set({"F2|end"});
    const auto steps = doc->undoDepth();
    doc->pressPull();
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    const auto sketch = doc->controller().sketch.get();
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->planeRef.get(), PlaneRef::face("F2|end"));
    EXPECT_EQ(sketch->lines->size(), 4u);
    EXPECT_EQ(constructionLines(*sketch), 0);
    EXPECT_EQ(sketch->points->size(), 4u);
    // The outline is a closed profile, ready to be pulled.
    EXPECT_EQ(sketch->regions().size(), 1u);
}

TEST(SketchOnFace, AFaceTheShapeLacksStillGetsItsSketchOnTheDefaultPlane) {
    auto doc = blockDocument(10);
    const auto sketch = doc->sketchOnFace("F9|gone", false);
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->planeRef.get(), PlaneRef::face("F9|gone"));
    EXPECT_FALSE(sketch->plane->faceOrigin);
    EXPECT_EQ(doc->part().features.get().back().sketchId, static_cast<int>(sketch->id));
    // Without the face's frame it lies on the base plane, through the
    // block's bottom outline.
    EXPECT_EQ(constructionLines(*sketch), 4);
}

TEST(SketchOnFace, TheSelectionQueriesWantOneFlatFace) {
    auto doc = test::syncDocument();
    auto round = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    round->addCircle(round->addPoint(0, 0), 5);
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::none));
    doc->exitSketch();
    const std::string side = curvedFace(*doc);
    ASSERT_FALSE(side.empty());

    doc->selection.selectedFaceNames.set({side});
    EXPECT_EQ(doc->selectedFaceName(), side);
    EXPECT_FALSE(doc->canSketchOnSelectedFace());
    doc->selection.selectedFaceNames.set({"F2|end"});
    EXPECT_TRUE(doc->canSketchOnSelectedFace());
    doc->selection.selectedFaceNames.set({"F2|end", "F2|start"});
    EXPECT_FALSE(doc->selectedFaceName());
    EXPECT_FALSE(doc->canSketchOnSelectedFace());
}

TEST(BeginSketchEditing, RemembersTheCameraOnceAndKeepsTheSameSketchsState) {
    auto doc = blockDocument(10);
    const OrbitView modelling{{0, 0, 0}, 300, 0.1, 0.2};
    doc->renderer().setCamera(modelling);
    auto first = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xz, 0));
    ASSERT_TRUE(doc->view.cameraBeforeSketch.get());
    EXPECT_EQ(doc->view.cameraBeforeSketch.get()->camera, modelling);
    EXPECT_EQ(doc->view.cameraBeforeSketch.get()->sketchId, static_cast<int>(first->id));

    // Another sketch while sketching: the remembered camera stays.
    auto second = doc->addSketch(SketchPlane::datum(SketchPlane::Base::yz, 0));
    EXPECT_EQ(doc->view.cameraBeforeSketch.get()->sketchId, static_cast<int>(first->id));
    EXPECT_EQ(doc->view.cameraBeforeSketch.get()->camera, modelling);

    // The same sketch again, without an undo step: seeds and the hole tool stay.
    doc->controller().pickedRegionSeeds.set({Vec2{1, 1}});
    doc->tools.armedHole.set(Document::ArmedHole{});
    doc->controller().selection.set({SketchSelection::point(1)});
    const auto steps = doc->undoDepth();
    doc->beginSketchEditing(second, false);
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_EQ(doc->controller().pickedRegionSeeds->size(), 1u);
    EXPECT_TRUE(doc->tools.armedHole->has_value());
    EXPECT_TRUE(doc->controller().selection->empty());

    // A different one drops them and ends the unfinished chain.
    const auto used = second->addPoint(2, 2);
    second->addLine(used, second->addPoint(3, 3));
    doc->controller().pendingPoints.set({{2, 2}});
    doc->controller().pendingPointIds.set({used});
    doc->beginSketchEditing(first, true);
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    EXPECT_TRUE(doc->controller().pickedRegionSeeds->empty());
    EXPECT_FALSE(doc->tools.armedHole->has_value());
    EXPECT_TRUE(second->point(used));
    EXPECT_TRUE(doc->controller().pendingPointIds->empty());
    EXPECT_EQ(doc->controller().sketch.get(), first);
}

TEST(FilletSharpEdges, ABoxRoundsEveryEdgeAndSeamsAreLeftOutWithANote) {
    auto box = blockDocument(10, {{0, 0, 20, 20}});
    box->messages.noteMessage.set(std::nullopt);
    box->filletSharpEdges(1);
    const Feature& all = box->part().features.get().back();
    EXPECT_EQ(all.kind, Kind::fillet);
    EXPECT_TRUE(all.edgeNames.empty());
    EXPECT_FALSE(box->messages.noteMessage->has_value());

    // A plate whose bottom side bends by under 15° halfway: the vertical
    // edge at the bend is a seam of one outline, every other edge is sharp.
    auto doc = test::syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    const std::vector<std::int64_t> corners{sketch->addPoint(0, 0), sketch->addPoint(10, -0.5),
                                            sketch->addPoint(20, 0), sketch->addPoint(20, 20),
                                            sketch->addPoint(0, 20)};
    for (std::size_t i = 0; i < corners.size(); ++i) sketch->addLine(corners[i], corners[(i + 1) % corners.size()]);
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::none));
    doc->exitSketch();
    doc->messages.noteMessage.set(std::nullopt);
    const auto edges = doc->shape()->edgeNamesById().size();
    doc->filletSharpEdges(0.5);
    const Feature& sharp = doc->part().features.get().back();
    EXPECT_EQ(sharp.kind, Kind::fillet);
    EXPECT_EQ(sharp.edgeNames.size(), edges - 1);
    EXPECT_EQ(doc->messages.noteMessage.get(),
              "Rounded every sharp edge — 1 seam between a curve's segments left as they are");
}

TEST(SetGridSpacing, HoldsAStepOrFollowsTheZoomRedrawingOnlyOnAChange) {
    auto doc = Document::make(nullptr);
    int redraws = 0;
    doc->renderer().redraw = [&] { ++redraws; };
    doc->setGridSpacing(2.5);
    EXPECT_FALSE(doc->controller().gridSpacingFollowsZoom.get());
    EXPECT_EQ(doc->controller().gridSpacing.get(), 2.5);
    EXPECT_EQ(doc->renderer().fixedGridStep(), 2.5f);
    EXPECT_EQ(redraws, 1);
    doc->setGridSpacing(2.5);
    EXPECT_EQ(redraws, 1);

    doc->setGridSpacing(std::nullopt);
    EXPECT_TRUE(doc->controller().gridSpacingFollowsZoom.get());
    EXPECT_FALSE(doc->renderer().fixedGridStep());
    EXPECT_EQ(doc->controller().gridSpacing.get(), doc->renderer().visibleGridStep());
    EXPECT_EQ(redraws, 2);
    doc->setGridSpacing(std::nullopt);
    EXPECT_EQ(redraws, 2);
}

TEST(ProjectEdges, SelectedCircleElsewhereBecomesACircleAndEmptyAirProjectsNothing) {
    auto doc = test::syncDocument();
    auto round = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    round->addCircle(round->addPoint(3, 4), 5);
    ASSERT_TRUE(doc->addExtrude(8, MKBooleanOp::none));
    doc->exitSketch();

    // A plane through empty air: nothing, and the undo step goes again.
    auto air = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 30));
    const auto steps = doc->undoDepth();
    EXPECT_EQ(doc->projectEdgesIntoSketch(true, false), 0);
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_TRUE(air->points->empty());

    // The top circle's edges picked: projected though they lie 22 mm below,
    // as arcs about its centre that share their ends.
    std::vector<std::string> top;
    for (const auto& name : doc->shape()->edgeNamesById()) {
        const auto id = doc->shape()->edgeIdForName(name);
        double x = 0, y = 0, z = 0;
        doc->shape()->centerOfEdgeId(id, &x, &y, &z);
        if (!name.empty() && std::fabs(z - 8) < 1e-6) top.push_back(name);
    }
    ASSERT_FALSE(top.empty());
    doc->selection.selectedEdgeNames.set(top);
    EXPECT_EQ(doc->projectEdgesIntoSketch(true, false), static_cast<int>(top.size()));
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    EXPECT_EQ(air->arcs->size() + air->circles->size(), top.size());
    for (const auto& arc : air->arcs.get()) {
        EXPECT_TRUE(arc.isConstruction);
        const auto centre = air->point(arc.center);
        ASSERT_TRUE(centre);
        EXPECT_NEAR(centre->x, 3, 0.01);
        EXPECT_NEAR(centre->y, 4, 0.01);
        EXPECT_NEAR(std::hypot(air->point(arc.start)->x - 3, air->point(arc.start)->y - 4), 5, 0.01);
    }
    // One new centre per curve, and the ends shared.
    if (top.size() == 2) {
        EXPECT_EQ(air->points->size(), 4u);
    }

    // Outside the sketching workspace nothing happens.
    doc->exitSketch();
    EXPECT_EQ(doc->projectEdgesIntoSketch(true, false), 0);
}

TEST(ProjectEdges, AHalfCircleBecomesAnArcCounterClockwiseThroughItsMiddle) {
    auto doc = test::syncDocument();
    auto half = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    const auto centre = half->addPoint(0, 0), right = half->addPoint(10, 0), left = half->addPoint(-10, 0);
    half->addArc(centre, right, left);
    half->addLine(left, right);
    ASSERT_TRUE(doc->addExtrude(4, MKBooleanOp::none));
    doc->exitSketch();

    auto on = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 4));
    EXPECT_EQ(doc->projectEdgesIntoSketch(true, false), 2);
    ASSERT_EQ(on->arcs->size(), 1u);
    ASSERT_EQ(on->lines->size(), 1u);
    const SketchArc arc = on->arcs->front();
    // Runs from (10, 0) round through (0, 10) to (−10, 0).
    EXPECT_NEAR(on->point(arc.start)->x, 10, 0.01);
    EXPECT_NEAR(on->point(arc.end)->x, -10, 0.01);
    // The arc and the line share their end points.
    const SketchLine line = on->lines->front();
    EXPECT_TRUE((line.start == arc.start && line.end == arc.end) || (line.start == arc.end && line.end == arc.start));
}

TEST(ProjectEdges, DrawnPolylinesBecomeCirclesLinesOrChains) {
    auto doc = blockDocument(5);
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    // The drawn edges as the viewport has them: a closed circle, a wiggle
    // that is neither straight nor round, and a straight run of samples.
    auto edge = [](std::int64_t id, const std::vector<Point2D>& points) {
        std::vector<float> floats;
        for (const Point2D& p : points) floats.insert(floats.end(), {float(p.x), float(p.y), 0.0f});
        return MKTessEdge{id, packRecords(floats)};
    };
    std::vector<Point2D> circle, wiggle, straight;
    for (int i = 0; i <= 24; ++i) circle.push_back({50 + 4 * std::cos(i * std::numbers::pi / 12), 4 * std::sin(i * std::numbers::pi / 12)});
    for (int i = 0; i < 6; ++i) wiggle.push_back({100 + 2.0 * i, (i % 2) * 1.0 + 0.1 * i * i});
    for (int i = 0; i < 5; ++i) straight.push_back({0, -20 + 2.5 * i});
    auto mesh = std::make_shared<MKTessellation>();
    mesh->edges = {edge(1, circle), edge(2, wiggle), edge(3, straight)};
    doc->renderer().setMesh(mesh, false);

    EXPECT_EQ(doc->projectEdgesIntoSketch(false, false), 3);
    ASSERT_EQ(sketch->circles->size(), 1u);
    EXPECT_NEAR(sketch->circles->front().radius, 4, 1e-3);
    EXPECT_NEAR(sketch->point(sketch->circles->front().center)->x, 50, 1e-3);
    EXPECT_TRUE(sketch->arcs->empty());
    // Five pieces of the wiggle and one line for the straight run, all
    // construction, the wiggle's pieces sharing their ends.
    EXPECT_EQ(sketch->lines->size(), 6u);
    EXPECT_EQ(constructionLines(*sketch), 6);
    EXPECT_EQ(sketch->points->size(), 1u + 6u + 2u);
}

TEST(Channels, RefuseBadSizesInOrderAndStoreTheSection) {
    auto doc = blockDocument(10, {{0, 0, 40, 40}});
    auto path = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    path->addLine(path->addPoint(5, 20), path->addPoint(35, 20));
    struct Case {
        ChannelProfile profile;
        double size, depth, grip, bend;
        const char* sentence;
    };
    const Case refused[] = {
        {ChannelProfile::groove, 0, 2, 0, 0, "A channel needs a width"},
        {ChannelProfile::cradle, 0, 2, 0, 0, "A channel needs the cable's diameter"},
        {ChannelProfile::keyhole, 6, 0, 0.5, 0, "The grip is a fraction of the cable, under a half"},
        {ChannelProfile::keyhole, 6, 0, -0.1, 0, "The grip is a fraction of the cable, under a half"},
        {ChannelProfile::groove, 4, 2, 0, -1, "A bend radius is not negative"},
        {ChannelProfile::groove, 4, 0, 0, 0, "A channel needs a depth"},
    };
    for (const Case& c : refused) {
        const auto steps = doc->undoDepth();
        doc->messages.errorMessage.set(std::nullopt);
        EXPECT_FALSE(doc->addChannel(c.profile, c.size, c.depth, c.grip, c.bend));
        EXPECT_EQ(doc->messages.errorMessage.get(), c.sentence);
        EXPECT_EQ(doc->undoDepth(), steps);
    }

    doc->messages.errorMessage.set(std::nullopt);
    ASSERT_TRUE(doc->addChannel(ChannelProfile::cradle, 6, 0, 0.2, 1));
    const Feature cradle = doc->part().features.get().back();
    EXPECT_EQ(cradle.kind, Kind::channel);
    EXPECT_NEAR(cradle.value, 6.4, 1e-12);
    EXPECT_EQ(cradle.channelCable, 6);
    EXPECT_EQ(cradle.channelWidth, 0);
    EXPECT_EQ(cradle.channelGrip, 0);
    EXPECT_EQ(cradle.channelBendRadius, 1);
    EXPECT_EQ(cradle.op, MKBooleanOp::cut);
    EXPECT_EQ(cradle.sketchId, static_cast<int>(path->id));
    EXPECT_EQ(doc->mode(), Mode::modeling);

    doc->beginSketchEditing(path, true);
    ASSERT_TRUE(doc->addChannel(ChannelProfile::keyhole, 6, 0, 0.49, 0));
    const Feature keyhole = doc->part().features.get().back();
    EXPECT_EQ(keyhole.channelGrip, 0.49);
    const double r = 3.2, g = r / std::sqrt(2.0) + 1e-6;
    EXPECT_NEAR(keyhole.value, r + std::sqrt(r * r - g * g) + 1, 1e-9);

    auto closed = test::syncDocument();
    auto loop = closed->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    loop->addRectangle({0, 0}, {5, 5});
    EXPECT_FALSE(closed->addChannel(ChannelProfile::groove, 4, 2, 0, 0));
    EXPECT_EQ(closed->messages.errorMessage.get(), "A channel needs a body to cut into");
    auto tangle = blockDocument(10);
    auto two = tangle->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    two->addRectangle({0, 0}, {2, 2});
    two->addRectangle({4, 4}, {6, 6});
    EXPECT_FALSE(tangle->addRectangularChannel(4, 2, 0, 0));
    EXPECT_EQ(tangle->messages.errorMessage.get(),
              "A channel follows one run of lines or one closed loop — draw the path it cuts along");
}

TEST(Channels, RectangularChannelsAreChecksAsASnapInWhenTheyHaveACavity) {
    auto doc = blockDocument(10, {{0, 0, 40, 40}});
    auto path = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    path->addLine(path->addPoint(5, 20), path->addPoint(35, 20));
    struct Case {
        double width, depth, cavity, lip;
        const char* sentence;  // none: accepted
    };
    const Case cases[] = {
        {0, 2, 0, 0, "A channel needs a width"},
        {4, 0, 0, 0, "A channel needs a depth"},
        {4, 2, 3, 1, "A snap-in channel's cavity is wider than its opening — that is what holds the cable"},
        {4, 2, 5, 2, "A snap-in channel's lip is thicker than nothing and thinner than the depth"},
        {4, 2, 5, 0, "A snap-in channel's lip is thicker than nothing and thinner than the depth"},
        {4, 2, 0, 0, nullptr},
        {3.4, 5.5, 4.4, 1, nullptr},
    };
    for (const Case& c : cases) {
        doc->beginSketchEditing(path, false);
        doc->messages.errorMessage.set(std::nullopt);
        const auto steps = doc->undoDepth();
        const auto id = doc->addRectangularChannel(c.width, c.depth, c.cavity, c.lip);
        if (c.sentence) {
            EXPECT_FALSE(id);
            EXPECT_EQ(doc->messages.errorMessage.get(), c.sentence);
            EXPECT_EQ(doc->undoDepth(), steps);
            continue;
        }
        ASSERT_TRUE(id);
        const Feature& channel = doc->part().features.get().back();
        EXPECT_EQ(channel.id, *id);
        EXPECT_FALSE(channel.channelProfile);
        EXPECT_EQ(channel.value, c.depth);
        EXPECT_EQ(channel.channelWidth, c.width);
        EXPECT_EQ(channel.channelCavityWidth, c.cavity);
        EXPECT_EQ(channel.channelLip, c.lip);
        EXPECT_EQ(doc->undoDepth(), steps + 1);
    }
}

TEST(FaceText, ChecksTheFaceThenTheTextAndAddsASketchAndItsText) {
    auto doc = test::syncDocument();
    auto round = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    round->addCircle(round->addPoint(0, 0), 20);
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::none));
    doc->exitSketch();
    const auto steps = doc->undoDepth();
    const auto features = doc->part().features->size();
    doc->addFaceText(curvedFace(*doc), "", false, std::nullopt, true, {0, 0, 5}, 8, 1, false, std::nullopt);
    EXPECT_EQ(doc->messages.errorMessage.get(), "Text needs a flat face");
    doc->addFaceText("F2|end", "", false, std::nullopt, true, {0, 0, 5}, 8, 1, false, std::nullopt);
    EXPECT_EQ(doc->messages.errorMessage.get(), "Type something to engrave");
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_EQ(doc->part().features->size(), features);

    doc->messages.errorMessage.set(std::nullopt);
    doc->addFaceText("F2|end", "AB", true, std::nullopt, false, {2, 3, 5}, 6, 0.8, false, std::nullopt);
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    ASSERT_EQ(doc->part().features->size(), features + 2);
    const Feature& row = doc->part().features.get()[features];
    const Feature& text = doc->part().features.get().back();
    EXPECT_EQ(row.kind, Kind::sketch);
    EXPECT_EQ(text.kind, Kind::text);
    EXPECT_EQ(text.sketchId, row.sketchId);
    const auto sketch = doc->sketchWithId(row.sketchId);
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->planeRef.get(), PlaneRef::face("F2|end"));
    EXPECT_EQ(text.op, MKBooleanOp::join);
    EXPECT_EQ(text.textString, "AB");
    EXPECT_EQ(text.textHeight, 6);
    EXPECT_EQ(text.value, 0.8);
    // Not centred: the text starts at the point, in the face's own frame.
    const MKVec3 placed = sketch->plane->worldPoint(text.textX, text.textY);
    EXPECT_NEAR(placed.x, 2, 1e-9);
    EXPECT_NEAR(placed.y, 3, 1e-9);
    EXPECT_EQ(doc->mode(), Mode::modeling);

    // An inlay is always a pocket, even when asked to stand proud.
    doc->addFaceText("F2|end", "C", true, std::nullopt, true, {0, 0, 5}, 6, 0.8, false, std::string("red"));
    EXPECT_EQ(doc->part().features.get().back().op, MKBooleanOp::cut);
    EXPECT_EQ(doc->part().features.get().back().textInlayColour, "red");
}

}  // namespace
}  // namespace morvo
