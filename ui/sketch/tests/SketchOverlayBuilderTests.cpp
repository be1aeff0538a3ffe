#include "ui/sketch/SketchOverlayBuilder.h"

#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace morvo {
namespace {

class SketchOverlayTest : public ::testing::Test {
protected:
    SketchController controller;
    Sketch& sketch = *controller.sketch.get();

    std::int64_t line(Point2D a, Point2D b) {
        const auto start = sketch.addPoint(a.x, a.y);
        return sketch.addLine(start, sketch.addPoint(b.x, b.y));
    }
    std::int64_t circle(Point2D c, double r) { return sketch.addCircle(sketch.addPoint(c.x, c.y), r); }
    std::int64_t rule(MKConstraintKind kind, double value, std::int64_t a, std::int64_t b = -1) {
        SketchConstraint c;
        c.id = sketch.allocateId();
        c.kind = kind;
        c.value = value;
        c.pointA = a;
        c.pointB = b;
        sketch.constraints.edit([&](auto& all) { all.push_back(c); });
        return c.id;
    }
    // The populated layers by name.
    static std::vector<std::string_view> filled(const SketchOverlay& overlay) {
        std::vector<std::string_view> names;
        for (const auto& layer : SketchOverlay::kLayers)
            if (!(overlay.*layer.field).empty()) names.push_back(layer.name);
        return names;
    }
};

void expectNear(const Float3& v, Float3 expected, double tolerance = 1e-4) {
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

TEST_F(SketchOverlayTest, AnEmptySketchDrawsNothing) {
    EXPECT_TRUE(makeOverlay(controller).isEmpty());
}

TEST_F(SketchOverlayTest, CurvesGoToOneLayerEachByHoverSelectionAndConstruction) {
    const auto a = line({0, 0}, {10, 0});
    const auto b = line({0, 5}, {10, 5});
    const auto guide = line({0, 9}, {10, 9});
    sketch.lines.edit([](auto& all) { all[2].isConstruction = true; });
    const auto c = circle({30, 0}, 4);

    controller.hovered.set(SketchSelection::line(a));
    SketchOverlay overlay = makeOverlay(controller);
    EXPECT_EQ(overlay.hovered.size(), 2u);
    EXPECT_EQ(overlay.curves.size(), 2u + 2 * 96);
    EXPECT_EQ(overlay.construction.size(), 2u);
    EXPECT_EQ(overlay.points.size(), sketch.points->size());

    // Selected wins over hovered; a selected line carries three grips.
    controller.setSelection({SketchSelection::line(a), SketchSelection::point(sketch.line(b)->start)});
    overlay = makeOverlay(controller);
    EXPECT_TRUE(overlay.hovered.empty());
    EXPECT_EQ(overlay.selectedCurves.size(), 2u);
    EXPECT_EQ(overlay.selectedPoints.size(), 1u);
    EXPECT_EQ(overlay.points.size(), sketch.points->size() - 1);
    ASSERT_EQ(overlay.grips.size(), 3u);
    expectNear(overlay.grips[2], {5, 0, 0});

    controller.setSelection({SketchSelection::circle(c)});
    overlay = makeOverlay(controller);
    ASSERT_EQ(overlay.grips.size(), 5u);
    expectNear(overlay.grips[1], {34, 0, 0});
    EXPECT_EQ(overlay.selectedCurves.size(), 2u * 96);

    const auto e = sketch.allocateId();
    sketch.ellipses.edit([&](auto& all) { all.push_back({e, sketch.addPoint(0, 50), 6, 3, std::numbers::pi / 2, false}); });
    controller.setSelection({SketchSelection::ellipse(e)});
    overlay = makeOverlay(controller);
    ASSERT_EQ(overlay.grips.size(), 5u);
    expectNear(overlay.grips[1], {0, 56, 0});  // the major axis turned upright
    EXPECT_EQ(overlay.selectedCurves.size(), 2u * 96);
    (void)guide;

    controller.setSelection({});
    EXPECT_TRUE(makeOverlay(controller).grips.empty());
}

TEST_F(SketchOverlayTest, CurveSampling) {
    EXPECT_EQ(arcPolyline({0, 0}, {5, 0}, {0, 5}).size(), 48u);  // a quarter: 24 segments
    EXPECT_EQ(arcPolyline({0, 0}, {5, 0}, {5, 0.2}).size(), 12u);  // a few degrees: never under 6
    EXPECT_EQ(arcPolyline({0, 0}, {5, 0}, {5, 0}).size(), 192u);   // the end at the start: a full turn
    EXPECT_TRUE(arcPolyline({0, 0}, {0, 0}, {1, 0}).empty());
    // Clockwise ends still run counter-clockwise: three quarters.
    const auto threeQuarters = arcPolyline({0, 0}, {0, 5}, {5, 0});
    EXPECT_EQ(threeQuarters.size(), 144u);
    EXPECT_NEAR(threeQuarters[1].x, 5 * std::cos(std::numbers::pi / 2 + 1.5 * std::numbers::pi / 72), 1e-9);

    const auto full = circlePolyline(96, {1, 1}, 2);
    ASSERT_EQ(full.size(), 192u);
    EXPECT_EQ(full.front().x, 3);  // from the +u side
    EXPECT_TRUE(circlePolyline(96, {0, 0}, 0).empty());

    const auto hatch = invertedHatch({0, 0}, 4);
    ASSERT_EQ(hatch.size(), 6u);
    const double k = 4 / std::sqrt(2.0);
    EXPECT_NEAR(hatch[2].x, -k, 1e-12);  // the middle chord is a diameter at 45°
    EXPECT_NEAR(hatch[2].y, -k, 1e-12);
    EXPECT_NEAR(hatch[3].x, k, 1e-12);
    EXPECT_NEAR(hatch[3].y, k, 1e-12);

    const auto c = circle({0, 0}, 4);
    sketch.circles.edit([](auto& all) { all[0].isInverted = true; });
    EXPECT_EQ(makeOverlay(controller).curves.size(), 2u * 96 + 6);
    (void)c;
}

TEST_F(SketchOverlayTest, FailedConstraintsMarkWhatTheyMeasure) {
    const auto a = line({0, 0}, {10, 0});
    circle({30, 0}, 4);
    const auto l = *sketch.line(a);
    ASSERT_TRUE(sketch.solve());
    EXPECT_TRUE(makeOverlay(controller).blamed.empty());

    rule(MKConstraintKind::distance, 10, l.start, l.end);
    rule(MKConstraintKind::distance, 20, l.start, l.end);
    ASSERT_FALSE(sketch.solve());
    ASSERT_FALSE(sketch.failedConstraintIds->empty());
    const SketchOverlay overlay = makeOverlay(controller);
    // A plus sign on each measured point: two segments of 2.4 mm each.
    ASSERT_EQ(overlay.blamed.size(), 8u);
    EXPECT_NEAR(overlay.blamed[1].x - overlay.blamed[0].x, 2.4, 1e-6);

    SketchConstraint tangent;
    tangent.id = sketch.allocateId();
    tangent.kind = MKConstraintKind::lineTangent;
    tangent.entityA = sketch.circles->front().id;
    tangent.entityB = a;
    sketch.constraints.edit([&](auto& all) { all.push_back(tangent); });
    sketch.failedConstraintIds.set({tangent.id});
    EXPECT_EQ(makeOverlay(controller).blamed.size(), 2u + 2 * 96);  // the line and the circle
}

TEST_F(SketchOverlayTest, OpenEndsMirrorAxisAndBox) {
    const auto a = line({0, 0}, {20, 0});
    controller.snapScale.set(0.5);
    controller.setShowsOpenEnds(true);
    const SketchOverlay ends = makeOverlay(controller);
    ASSERT_EQ(ends.blamed.size(), 8u);  // an X at each loose end
    EXPECT_NEAR(ends.blamed[0].x, -3, 1e-6);

    controller.setShowsOpenEnds(false);
    controller.setLiveMirrorAxis(a);
    SketchOverlay overlay = makeOverlay(controller);
    ASSERT_EQ(overlay.guides.size(), 2u);
    EXPECT_NEAR(overlay.guides[0].x, -60, 1e-6);
    EXPECT_NEAR(overlay.guides[1].x, 80, 1e-6);
    const auto tiny = line({0, 5}, {0.5, 5});
    controller.setLiveMirrorAxis(tiny);
    overlay = makeOverlay(controller);
    EXPECT_NEAR(overlay.guides[0].x, -3, 1e-6);
    EXPECT_NEAR(overlay.guides[1].x, 3.5, 1e-6);

    controller.boxStart.set(Point2D{1, 1});
    controller.boxCurrent.set(Point2D{1, 1.0000005});
    EXPECT_TRUE(makeOverlay(controller).preview.empty());
    controller.boxCurrent.set(Point2D{4, 3});
    overlay = makeOverlay(controller);
    ASSERT_EQ(overlay.preview.size(), 8u);
    expectNear(overlay.preview[1], {4, 1, 0});
    expectNear(overlay.preview[7], {1, 1, 0});
}

TEST_F(SketchOverlayTest, PickedRegionsAndThePlane) {
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 0), c = sketch.addPoint(10, 10),
               d = sketch.addPoint(0, 10);
    sketch.addLine(a, b);
    sketch.addLine(b, c);
    sketch.addLine(c, d);
    sketch.addLine(d, a);
    controller.setPickedRegionSeeds({{50, 50}});
    EXPECT_TRUE(makeOverlay(controller).pickedRegions.empty());
    controller.setPickedRegionSeeds({{5, 5}});
    EXPECT_EQ(makeOverlay(controller).pickedRegions.size(), 8u);

    // Every vertex goes through the sketch's plane.
    sketch.plane.set(SketchPlane::datum(SketchPlane::Base::xy, 7));
    const SketchOverlay raised = makeOverlay(controller);
    for (const Float3& v : raised.curves) EXPECT_EQ(v.z, 7.0f);
    for (const Float3& v : raised.points) EXPECT_EQ(v.z, 7.0f);
}

TEST_F(SketchOverlayTest, DistanceDimensionsDrawSevenStrokes) {
    const auto a = line({0, 0}, {40, 0});
    const auto l = *sketch.line(a);
    const auto id = rule(MKConstraintKind::distance, 40, l.start, l.end);
    sketch.setDimensionOffset(id, 12);
    controller.snapScale.set(1);
    const SketchOverlay overlay = makeOverlay(controller);
    ASSERT_EQ(overlay.construction.size(), 14u);
    expectNear(overlay.construction[0], {0, 12, 0});
    expectNear(overlay.construction[1], {40, 12, 0});
    expectNear(overlay.construction[3], {0, 12 + std::min(0.06 * 40, 0.12 * 12), 0});

    // Arrowheads are never longer than a third of the measured length.
    const auto lines = linearDimensionLines({0, 0}, {3, 0}, -5, 7);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_NEAR(lines[7].x, 1, 1e-12);  // the first barb reaches back one unit
    EXPECT_NEAR(lines[5].y, -5 - 0.18, 1e-12);
    EXPECT_EQ(linearDimensionLines({0, 0}, {3, 0}, 5, 0).size(), 6u);
    EXPECT_TRUE(linearDimensionLines({1, 1}, {1, 1}, 5, 1).empty());

    EXPECT_NEAR(signedLineOffset({20, 12}, {0, 0}, {40, 0}), 12, 1e-12);
    EXPECT_NEAR(signedLineOffset({20, -12}, {0, 0}, {40, 0}), -12, 1e-12);
    EXPECT_EQ(signedLineOffset({20, 12}, {0, 0}, {0, 0}), 0);
}

}  // namespace
}  // namespace morvo
