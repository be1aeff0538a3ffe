#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/PlacementGeometry.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "model/testing/Builders.h"

using namespace morvo;
using test::Corners;

namespace {

using Polyline = std::vector<std::array<float, 3>>;

// A display mesh of edge lines only.
MKTessellationRef edgeMesh(const std::vector<Polyline>& lines) {
    auto mesh = std::make_shared<MKTessellation>();
    std::int64_t id = 0;
    for (const Polyline& line : lines) mesh->edges.push_back({++id, packRecords(line)});
    return mesh;
}

MKPlane xyPlane(double z) {
    MKPlane plane;
    plane.originZ = z;
    return plane;
}

std::vector<double> distances(const std::vector<GhostDimension>& dimensions) {
    std::vector<double> out;
    for (const auto& d : dimensions) out.push_back(d.distance);
    return out;
}

}  // namespace

TEST(LiveDimensions, TheNearestEdgeThenTheNearestOneAcrossIt) {
    auto doc = test::syncDocument();
    // Two edges along x at y = 0 and y = 7, one leaning at 60° through the
    // origin, and one out of the plane.
    const float c = float(std::cos(M_PI / 3) * 40), s = float(std::sin(M_PI / 3) * 40);
    doc->renderer().setMesh(
        edgeMesh(
            {{{-20, 0, 0}, {20, 0, 0}}, {{-20, 7, 0}, {20, 7, 0}}, {{0, 0, 0}, {c, s, 0}}, {{0, 3, 1}, {5, 3, 1}}}),
        false);

    // 3 and 4 mm from the parallel pair: only the nearer one, then the
    // leaning edge.
    auto near = doc->ghostDimensions(xyPlane(0), {-10, 3, 0});
    ASSERT_EQ(near.size(), 2u);
    EXPECT_DOUBLE_EQ(near[0].distance, 3);
    EXPECT_EQ(near[0].to, (MKVec3{-10, 0, 0}));
    EXPECT_EQ(near[0].along, (MKVec3{1, 0, 0}));
    EXPECT_NEAR(std::abs(near[1].along.y), std::sin(M_PI / 3), 1e-6);
    ASSERT_TRUE(placement::ghostAngle(near));
    EXPECT_NEAR(*placement::ghostAngle(near), 60, 1e-4);

    // Without the leaning edge only the nearer parallel one is left.
    doc->renderer().setMesh(edgeMesh({{{-20, 0, 0}, {20, 0, 0}}, {{-20, 7, 0}, {20, 7, 0}}}), false);
    EXPECT_EQ(distances(doc->ghostDimensions(xyPlane(0), {-10, 3, 0})), std::vector<double>{3});
    EXPECT_TRUE(doc->ghostDimensions(xyPlane(5), {-10, 3, 5}).empty());
}

TEST(LiveDimensions, AHoleGhostOnAPlateMeasuresToTwoSidesAtRightAngles) {
    auto doc = test::blockDocument(10, {Corners{0, 0, 60, 40}});
    ASSERT_TRUE(doc->renderer().mesh());
    auto dimensions = doc->ghostDimensions(xyPlane(10), {3, 5, 10});
    EXPECT_EQ(distances(dimensions), (std::vector<double>{3, 5}));
    EXPECT_FALSE(placement::ghostAngle(dimensions));

    // The sketch cursor measures the same way in its plane.
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    doc->updateCursorClearances(Point2D{3, 5});
    EXPECT_EQ(distances(doc->tools.cursorClearances.get()), (std::vector<double>{3, 5}));
    EXPECT_FALSE(doc->tools.cursorClearanceAngle.get());
    doc->updateCursorClearances(std::nullopt);
    EXPECT_TRUE(doc->tools.cursorClearances->empty());
}

TEST(LiveDimensions, AnEdgeBeyondHalfTheModelIsLeftOut) {
    auto doc = test::blockDocument(10, {Corners{0, 0, 60, 40}});
    // Diagonal ≈ 72.8; the far edge 100 mm away is dropped.
    doc->renderer().setMesh(
        edgeMesh({{{0, 0, 10}, {60, 0, 10}}, {{0, 105, 10}, {60, 105, 10}}, {{-100, 0, 10}, {-100, 40, 10}}}), false);
    EXPECT_EQ(distances(doc->ghostDimensions(xyPlane(10), {10, 5, 10})), std::vector<double>{5});
}

TEST(LiveDimensions, HoveringAQuarterCircleShowsItsArcLength) {
    auto doc = test::syncDocument();
    Polyline arc;
    for (int i = 0; i <= 90; ++i) {
        const double a = i * M_PI / 180;
        arc.push_back({float(10 * std::cos(a)), float(10 * std::sin(a)), 0});
    }
    doc->renderer().setMesh(edgeMesh({{{0, 0, 0}, {1, 0, 0}}, arc}), false);
    EXPECT_TRUE(doc->shownGhostDimensions().first.empty());
    doc->renderer().setHover(DocumentRenderer::Hover{DocumentRenderer::Hover::Kind::edge, 2});

    auto [shown, angle] = doc->shownGhostDimensions();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].distance, 5 * M_PI, 0.01);
    EXPECT_NEAR(shown[0].from.x, 10, 1e-5);
    EXPECT_NEAR(shown[0].to.y, 10, 1e-5);
    EXPECT_FALSE(angle);

    // Outside the modelling workspace the hover shows nothing.
    doc->setMode(Document::Mode::drawing);
    EXPECT_TRUE(doc->hoverDimensions().empty());
}

TEST(LiveDimensions, HoveringAFlatFaceShowsItsExtentsAndACurvedOneNothing) {
    auto doc = test::blockDocument(10, {Corners{0, 0, 60, 40}});
    std::optional<std::int64_t> top, side;
    const auto names = doc->shape()->faceNamesById();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto face = doc->shape()->planeForFaceNamed(names[i]);
        if (face && face->plane().normalZ > 0.99) top = std::int64_t(i + 1);
    }
    ASSERT_TRUE(top);
    doc->renderer().setHover(DocumentRenderer::Hover{DocumentRenderer::Hover::Kind::face, *top});
    auto extents = doc->hoverDimensions();
    ASSERT_EQ(extents.size(), 2u);
    std::vector<double> sizes = distances(extents);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_NEAR(sizes[0], 40, 1e-4);
    EXPECT_NEAR(sizes[1], 60, 1e-4);

    auto round = test::syncDocument();
    auto sketch = round->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addCircle(sketch->addPoint(0, 0), 10);
    ASSERT_TRUE(round->addExtrude(10, MKBooleanOp::none));
    round->exitSketch();
    const auto roundNames = round->shape()->faceNamesById();
    for (std::size_t i = 0; i < roundNames.size(); ++i)
        if (!round->shape()->planeForFaceNamed(roundNames[i])) side = std::int64_t(i + 1);
    ASSERT_TRUE(side);
    EXPECT_TRUE(round->faceHoverDimensions(*side, *round->renderer().mesh()).empty());
}

TEST(LiveDimensions, TheSketchToolsSizesComeFromTheEditor) {
    DocumentServices services;
    services.sketchEditor.rectangleSizeGuides = [](const SketchController&) {
        return std::vector<PlaneDimension>{{{0, 0}, {20, 0}, 20}, {{5, 5}, {5, 5}, 0}};
    };
    services.sketchEditor.nearbyLineGuides = [](const SketchController&) {
        return std::vector<PlaneDimension>{{{0, 0}, {0, 4}, 4.5}};
    };
    auto doc = Document::make(nullptr, std::move(services));
    EXPECT_TRUE(doc->rectangleToolDimensions().empty());  // not sketching
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    auto [shown, angle] = doc->shownGhostDimensions();
    ASSERT_EQ(shown.size(), 2u);  // the zero-length size is dropped
    EXPECT_EQ(shown[0].from, (MKVec3{0, 0, 10}));
    EXPECT_EQ(shown[0].to, (MKVec3{20, 0, 10}));
    EXPECT_EQ(shown[0].along, (MKVec3{1, 0, 0}));
    EXPECT_EQ(shown[1].distance, 4.5);  // as the editor gives it
    EXPECT_FALSE(angle);
}

TEST(LiveDimensions, TheRectangleToolShowsItsSizeOnTheSketchPlane) {
    auto doc = Document::make(nullptr);
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    SketchController& editor = doc->controller();
    editor.setSnappingEnabled(false);
    editor.setTool(SketchTool::rectangle);
    editor.pendingPoints.set({{0, 0}});
    editor.cursor.set(Point2D{30, 20});
    const auto sizes = doc->rectangleToolDimensions();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_DOUBLE_EQ(sizes[0].distance, 30);
    EXPECT_DOUBLE_EQ(sizes[1].distance, 20);
    EXPECT_EQ(sizes[0].from.z, 10);
}

TEST(LiveDimensions, TheEmptyViewportHintFollowsThePart) {
    auto doc = test::syncDocument();
    auto hint = doc->emptyViewportHint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->first, "Start with a sketch");
    EXPECT_EQ(hint->second,
              "Sketch ▸ New picks a plane — Top, Front or Side.\nDraw a closed shape there, then Extrude it into a "
              "solid.");
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    EXPECT_FALSE(doc->emptyViewportHint());  // sketching
    doc->exitSketch();
    hint = doc->emptyViewportHint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->first, "Nothing solid yet");

    EXPECT_FALSE(test::blockDocument(5)->emptyViewportHint());
}
