#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "model/sketch/tests/SketchControllerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Selection = std::unordered_set<SketchSelection>;
using Target = SketchController::DragTarget;

class SketchPointerTest : public test::SketchControllerTest {
protected:
    void expectAt(std::int64_t pointId, Point2D expected) const {
        EXPECT_NEAR(at(pointId).x, expected.x, 1e-9);
        EXPECT_NEAR(at(pointId).y, expected.y, 1e-9);
    }
    void fix(std::int64_t pointId) {
        SketchConstraint rule;
        rule.id = sketch.allocateId();
        rule.kind = MKConstraintKind::fixed;
        rule.pointA = pointId;
        sketch.constraints.edit([&](auto& all) { all.push_back(rule); });
    }
};

TEST_F(SketchPointerTest, PressAndReleaseInPlaceIsAClickWhoseUndoStepIsDropped) {
    const std::int64_t l = line({0, 0}, {10, 0});
    EXPECT_TRUE(controller.press(false, {5, 0.2}, 0.1));
    EXPECT_EQ(controller.dragTarget.get(), Target::lineBody(l));
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::line(l)});
    controller.drag({5.1, 0.2}, 0.1);  // under three pixels
    EXPECT_FALSE(controller.endDrag());
    EXPECT_EQ(controller.clickOrder.get(), std::vector{SketchSelection::line(l)});
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(controller.dragTarget.get());
    EXPECT_FALSE(controller.pressPoint.get());
    EXPECT_EQ(at(sketch.lines->front().start), (Point2D{0, 0}));
}

TEST_F(SketchPointerTest, DragThresholdIsThreePixelsAtThePressScale) {
    const std::int64_t p = sketch.addPoint(0, 0);
    ASSERT_TRUE(controller.press(false, {0, 0}, 1.0));
    EXPECT_EQ(controller.draggingPointId.get(), p);
    // A zoom since the press changes nothing: the press's pixel size counts.
    controller.drag({2.9, 0}, 10.0);
    EXPECT_FALSE(controller.pressMoved.get());
    EXPECT_EQ(at(p), (Point2D{0, 0}));
    controller.drag({3, 0}, 10.0);
    EXPECT_TRUE(controller.pressMoved.get());
    EXPECT_NEAR(at(p).x, 3, 1e-9);
    EXPECT_TRUE(controller.endDrag());
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(controller.draggingPointId.get());
}

TEST_F(SketchPointerTest, PointsBeatCurvesAndCurvesInsideASelectionDragTheGroup) {
    const std::int64_t a = line({0, 0}, {10, 0});
    const std::int64_t b = line({0, 5}, {10, 5});
    const std::int64_t bStart = sketch.line(b)->start;
    const Selection both{SketchSelection::line(a), SketchSelection::line(b)};

    // A selected point of a multi-selection is taken alone.
    controller.setSelection(both);
    ASSERT_TRUE(controller.press(false, {0, 5}, 0.1));
    EXPECT_EQ(controller.dragTarget.get(), Target::point(bStart));
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::point(bStart)});
    controller.endDrag();

    // A selected curve drags every point of the selection, selection kept.
    controller.setSelection(both);
    ASSERT_TRUE(controller.press(false, {5, 5}, 0.1));
    EXPECT_EQ(controller.dragTarget->value().pointIds, sketch.pointIds(both));
    EXPECT_EQ(controller.selection.get(), both);
    controller.drag({5, 7}, 0.1);
    EXPECT_EQ(controller.statusHint.get(), "Moving 4 points");
    EXPECT_TRUE(controller.endDrag());
    EXPECT_NEAR(at(bStart).y, 7, 1e-9);
    EXPECT_NEAR(at(sketch.line(a)->end).y, 2, 1e-9);
    EXPECT_EQ(controller.statusHint.get(), "");

    // Shift on a member drags the group; shift elsewhere waits for the click.
    EXPECT_TRUE(controller.press(true, {5, 2}, 0.1));
    EXPECT_EQ(controller.dragTarget->value().kind, Target::Kind::group);
    controller.endDrag();
    controller.setSelection({SketchSelection::line(a)});
    controller.clickOrder.set({SketchSelection::line(a)});
    EXPECT_FALSE(controller.press(true, {5, 7}, 0.1));
    EXPECT_FALSE(controller.pressPoint.get());
    EXPECT_FALSE(controller.dragTarget.get());
    controller.click(true, {5, 7}, 0.1);
    EXPECT_EQ(controller.selection.get(), both);
    EXPECT_EQ(controller.clickOrder.get(), (std::vector{SketchSelection::line(a), SketchSelection::line(b)}));
}

TEST_F(SketchPointerTest, PressesThatArmNothingToDrag) {
    SketchEllipse ellipse{sketch.allocateId(), sketch.addPoint(0, 0), 5, 2, 0, false};
    sketch.ellipses.edit([&](auto& all) { all.push_back(ellipse); });
    EXPECT_TRUE(controller.press(false, {5, 0}, 0.1));
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::ellipse(ellipse.id)});
    EXPECT_FALSE(controller.dragTarget.get());
    EXPECT_FALSE(controller.endDrag());
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(drops, 0);  // the press's step stays

    // Empty paper opens a box; other tools do not press at all.
    EXPECT_TRUE(controller.press(false, {50, 50}, 0.1));
    EXPECT_EQ(controller.boxStart.get(), (Point2D{50, 50}));
    EXPECT_EQ(controller.boxCurrent.get(), (Point2D{50, 50}));
    controller.setTool(SketchTool::line);
    EXPECT_FALSE(controller.press(false, {5, 0}, 0.1));
    EXPECT_EQ(pushes, 1);
}

TEST_F(SketchPointerTest, WindowAndCrossingBoxes) {
    const std::int64_t across = line({-5, 5}, {15, 6});  // both ends outside, crosses the box
    const std::int64_t half = line({5, 5}, {20, 5});     // one end inside
    const std::int64_t inside = line({2, 2}, {3, 8});
    // Both ends inside; the middle bulges out below y = 0.
    const std::int64_t bulge = sketch.addArc(sketch.addPoint(5, 2), sketch.addPoint(2, 1), sketch.addPoint(8, 1));
    const std::int64_t small = sketch.addCircle(sketch.addPoint(5, 5), 1);
    const std::int64_t big = sketch.addCircle(sketch.addPoint(5, 5), 7);
    const std::int64_t loose = sketch.addPoint(9, 9);

    auto box = [&](Point2D from, Point2D to, bool extend = false) {
        controller.boxStart.set(from);
        controller.boxCurrent.set(to);
        EXPECT_TRUE(controller.endBoxSelection(extend));
        EXPECT_FALSE(controller.boxStart.get());
        return controller.selection.get();
    };
    const Selection window = box({0, 0}, {10, 10});
    EXPECT_FALSE(window.count(SketchSelection::line(across)));
    EXPECT_FALSE(window.count(SketchSelection::line(half)));
    EXPECT_TRUE(window.count(SketchSelection::line(inside)));
    EXPECT_TRUE(window.count(SketchSelection::arc(bulge)));
    EXPECT_TRUE(window.count(SketchSelection::circle(small)));
    EXPECT_FALSE(window.count(SketchSelection::circle(big)));
    EXPECT_TRUE(window.count(SketchSelection::point(loose)));

    const Selection crossing = box({10, 10}, {0, 0});
    EXPECT_TRUE(crossing.count(SketchSelection::line(across)));
    EXPECT_TRUE(crossing.count(SketchSelection::line(half)));
    EXPECT_TRUE(crossing.count(SketchSelection::circle(big)));

    // Shift adds to what was selected.
    controller.setSelection({SketchSelection::line(across)});
    const Selection added = box({8.5, 8.5}, {9.5, 9.5}, true);
    EXPECT_EQ(added, (Selection{SketchSelection::line(across), SketchSelection::point(loose)}));

    EXPECT_FALSE(controller.endBoxSelection(false));  // no box open
}

TEST_F(SketchPointerTest, ABoxWithoutSizeIsAClick) {
    const std::int64_t l = line({0, 0}, {10, 0});
    controller.pressWorldPerPixel.set(0.1);
    controller.pressPoint.set(Point2D{5, 0.5});
    controller.boxStart.set(Point2D{5, 0.5});
    controller.boxCurrent.set(Point2D{5, 0.5 + 1e-7});
    EXPECT_TRUE(controller.endBoxSelection(false));
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::line(l)});
    EXPECT_FALSE(controller.pressPoint.get());
}

TEST_F(SketchPointerTest, ShiftClicksToggleInClickOrder) {
    const std::int64_t a = line({0, 0}, {10, 0});
    const std::int64_t b = line({0, 5}, {10, 5});
    controller.click(false, {5, 0}, 0.1);
    controller.click(true, {5, 5}, 0.1);
    EXPECT_EQ(controller.clickOrder.get(), (std::vector{SketchSelection::line(a), SketchSelection::line(b)}));
    controller.click(true, {5, 0}, 0.1);
    EXPECT_EQ(controller.clickOrder.get(), std::vector{SketchSelection::line(b)});
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::line(b)});
    controller.click(true, {5, 0}, 0.1);
    EXPECT_EQ(controller.clickOrder.get(), (std::vector{SketchSelection::line(b), SketchSelection::line(a)}));
    EXPECT_EQ(controller.lastPick.get(), (Point2D{5, 0}));
    EXPECT_EQ(pushes, 0);  // selecting is no edit

    controller.selectRecordingOrder(SketchSelection::line(b));
    EXPECT_EQ(controller.clickOrder.get(), (std::vector{SketchSelection::line(a), SketchSelection::line(b)}));
}

TEST_F(SketchPointerTest, RegionsArePickedAndReleasedBySeed) {
    sketch.addRectangle({0, 0}, {10, 10});
    sketch.addRectangle({3, 3}, {7, 7});  // a hole
    sketch.addRectangle({4, 4}, {6, 6});  // an island inside it
    const std::int64_t l = sketch.lines->front().id;
    controller.setSelection({SketchSelection::line(l)});

    controller.click(false, {1, 1}, 0.01);
    EXPECT_EQ(controller.statusHint.get(), "1 region picked — Extrude uses just it");
    EXPECT_TRUE(controller.selection->empty());
    controller.click(false, {5, 5}, 0.01);
    EXPECT_EQ(controller.statusHint.get(), "2 regions picked — Extrude uses just them");
    controller.click(false, {2, 1}, 0.01);  // the first region again, elsewhere
    EXPECT_EQ(controller.statusHint.get(), "Region released — 1 picked");
    EXPECT_EQ(controller.pickedRegionSeeds.get(), (std::vector<Vec2>{{5, 5}}));
    controller.click(false, {5.5, 4.5}, 0.01);
    EXPECT_EQ(controller.statusHint.get(), "Region released — extrude uses the whole profile");
    EXPECT_TRUE(controller.pickedRegionSeeds->empty());

    // Inside the hole but off the island is no region: the seeds go.
    controller.click(false, {1, 1}, 0.01);
    controller.click(false, {3.5, 3.5}, 0.01);
    EXPECT_TRUE(controller.pickedRegionSeeds->empty());

    // Shift on paper outside every region keeps the selection, drops the seeds.
    controller.click(false, {1, 1}, 0.01);
    controller.setSelection({SketchSelection::line(l)});
    controller.click(true, {20, 20}, 0.01);
    EXPECT_TRUE(controller.pickedRegionSeeds->empty());
    EXPECT_EQ(controller.selection.get(), Selection{SketchSelection::line(l)});
    controller.click(false, {20, 20}, 0.01);
    EXPECT_TRUE(controller.selection->empty());
}

TEST_F(SketchPointerTest, LineDragsFollowTheSnapAndGroupDragsTheRawPointer) {
    controller.applySnapPreferences({true, true, false, SketchController::ObjectSnaps()});
    controller.setGridSpacing(1);
    const std::int64_t a = line({0, 0}, {10, 0});
    ASSERT_TRUE(controller.press(false, {5, 0}, 0.01));
    ASSERT_EQ(controller.dragTarget.get(), Target::lineBody(a));
    controller.drag({6.2, 3.3}, 0.01);  // the grid takes it to (6, 3)
    EXPECT_TRUE(controller.endDrag());
    expectAt(sketch.line(a)->start, {1, 3});
    expectAt(sketch.line(a)->end, {11, 3});

    const std::int64_t b = line({0, 10}, {10, 10});
    controller.setSelection({SketchSelection::line(a), SketchSelection::line(b)});
    ASSERT_TRUE(controller.press(false, {5, 10}, 0.01));
    controller.drag({5.3, 11.4}, 0.01);
    EXPECT_EQ(controller.snap->value().position, (Point2D{5, 11}));  // shown, not followed
    EXPECT_TRUE(controller.endDrag());
    expectAt(sketch.line(b)->start, {0.3, 11.4});
    expectAt(sketch.line(a)->start, {1.3, 4.4});
}

TEST_F(SketchPointerTest, FixedPointsRefuseToMoveButARadiusMay) {
    const std::int64_t l = line({0, 0}, {10, 0});
    fix(sketch.line(l)->start);
    ASSERT_TRUE(controller.press(false, {5, 0}, 0.1));
    controller.drag({5, 4}, 0.1);
    EXPECT_EQ(controller.statusHint.get(), "Fixed — remove the Fix constraint to move it");
    EXPECT_EQ(at(sketch.line(l)->end), (Point2D{10, 0}));
    controller.endDrag();

    const std::int64_t centre = sketch.addPoint(50, 0);
    const std::int64_t c = sketch.addCircle(centre, 5);
    fix(centre);
    ASSERT_TRUE(controller.press(false, {55, 0}, 0.1));
    EXPECT_EQ(controller.dragTarget.get(), Target::circleRadius(c));
    controller.drag({57, 0}, 0.1);
    EXPECT_NEAR(sketch.circle(c)->radius, 7, 1e-6);
    EXPECT_EQ(controller.statusHint.get(), "R 7");
    EXPECT_TRUE(controller.endDrag());
    EXPECT_EQ(at(centre), (Point2D{50, 0}));
}

TEST_F(SketchPointerTest, AnArcRadiusDragKeepsItsEndsOnTheirRays) {
    const std::int64_t a = sketch.addArc(sketch.addPoint(0, 0), sketch.addPoint(5, 0), sketch.addPoint(0, 5));
    ASSERT_TRUE(controller.press(false, {-3.5355, 3.5355}, 0.1));
    ASSERT_EQ(controller.dragTarget.get(), Target::arcRadius(a));
    controller.drag({-6, 8}, 0.1);
    const SketchArc arc = *sketch.arc(a);
    EXPECT_NEAR(at(arc.start).x, 10, 1e-6);
    EXPECT_NEAR(at(arc.start).y, 0, 1e-6);
    EXPECT_NEAR(at(arc.end).y, 10, 1e-6);
    EXPECT_EQ(controller.statusHint.get(), "R 10");
    EXPECT_EQ(controller.pointsMovedBy(Target::arcRadius(a)), (std::set{arc.start, arc.end}));
    EXPECT_TRUE(controller.pointsMovedBy(Target::circleRadius(a)).empty());
    EXPECT_TRUE(controller.pointsMovedBy(Target::lineBody(a)).empty());  // no such line
}

TEST_F(SketchPointerTest, ChainsEndingWithTheirStrayPoints) {
    // The line tool after one click: its lone point goes.
    controller.setTool(SketchTool::line);
    controller.click(false, {0, 0}, 0.1);
    ASSERT_EQ(sketch.points->size(), 1u);
    controller.setTool(SketchTool::select);
    EXPECT_TRUE(sketch.points->empty());
    EXPECT_TRUE(controller.pendingPoints->empty());
    EXPECT_TRUE(controller.pendingPointIds->empty());

    // The arc tool after two clicks: both go.
    controller.setTool(SketchTool::arc);
    controller.click(false, {0, 0}, 0.1);
    controller.click(false, {5, 0}, 0.1);
    EXPECT_EQ(sketch.points->size(), 2u);
    controller.setTool(SketchTool::arc);  // the same tool again still ends the chain
    EXPECT_TRUE(sketch.points->empty());

    // The spline tool after three clicks keeps them as free points.
    controller.setTool(SketchTool::spline);
    for (const Point2D p : {Point2D{0, 0}, Point2D{5, 5}, Point2D{10, 0}}) controller.click(false, p, 0.1);
    controller.setTool(SketchTool::select);
    EXPECT_EQ(sketch.points->size(), 3u);
    EXPECT_TRUE(sketch.splines->empty());
}

TEST_F(SketchPointerTest, EndingAChainKeepsAPointTheUserPlacedBefore) {
    const std::int64_t hole = sketch.addPoint(20, 20);
    controller.setTool(SketchTool::line);
    controller.click(false, {20, 20}, 0.1);
    EXPECT_EQ(controller.pendingPointIds.get(), std::vector{hole});
    controller.finishSpline(false);  // Return ends the line chain
    EXPECT_TRUE(controller.pendingPointIds->empty());
    EXPECT_TRUE(sketch.point(hole));
}

TEST_F(SketchPointerTest, ClosingAndFinishingChains) {
    controller.setTool(SketchTool::line);
    controller.click(false, {0, 0}, 0.1);
    EXPECT_FALSE(controller.closeLoop());  // one point is no loop
    controller.click(false, {10, 0}, 0.1);
    const int before = pushes;
    EXPECT_TRUE(controller.closeLoop());
    EXPECT_EQ(pushes, before + 1);
    EXPECT_EQ(sketch.lines->size(), 2u);
    EXPECT_EQ(controller.statusHint.get(), "Loop closed");
    EXPECT_TRUE(controller.pendingPointIds->empty());

    controller.setTool(SketchTool::spline);
    controller.click(false, {0, 20}, 0.1);
    controller.finishSpline(false);  // one point: discarded, not placed
    EXPECT_TRUE(sketch.splines->empty());
    EXPECT_FALSE(sketch.nearestPointId({0, 20}, 0.1));
    for (const Point2D p : {Point2D{0, 20}, Point2D{5, 25}}) controller.click(false, p, 0.1);
    controller.finishSpline(false);
    ASSERT_EQ(sketch.splines->size(), 1u);
    EXPECT_FALSE(sketch.splines->front().isClosed);
    EXPECT_EQ(controller.statusHint.get(), "Spline placed");
}

TEST_F(SketchPointerTest, SwappingTheToolMode) {
    struct Row {
        SketchTool tool;
        const char* toCentre;
        const char* back;
    };
    const Row rows[] = {
        {SketchTool::rectangle, "Out from the centre · M to swap", "Corner to corner · M to swap"},
        {SketchTool::circle, "Across the diameter · M to swap", "Centre, then radius · M to swap"},
        {SketchTool::arc, "Through three points · M to swap", "Centre, start, end · M to swap"},
    };
    for (const Row& row : rows) {
        controller.setTool(row.tool);
        controller.click(false, {1, 1}, 0.1);
        EXPECT_TRUE(controller.swapToolMode());
        EXPECT_EQ(controller.toolMode.get(), SketchController::ToolMode::fromCentre);
        EXPECT_EQ(controller.statusHint.get(), row.toCentre);
        EXPECT_TRUE(controller.pendingPoints->empty());
        EXPECT_TRUE(controller.swapToolMode());
        EXPECT_EQ(controller.statusHint.get(), row.back);
        controller.swapToolMode();
    }
    EXPECT_TRUE(sketch.points->empty());
    controller.setTool(SketchTool::line);
    EXPECT_EQ(controller.toolMode.get(), SketchController::ToolMode::fromEdge);
    EXPECT_FALSE(controller.swapToolMode());
}

TEST_F(SketchPointerTest, PointTool) {
    controller.setSnappingEnabled(true);
    controller.setGridSpacing(5);
    controller.applySnapPreferences({true, true, false, SketchController::ObjectSnaps()});
    controller.setTool(SketchTool::point);
    controller.setShowsOpenEnds(true);
    EXPECT_TRUE(controller.click(false, {4.2, 0.9}, 0.1));
    ASSERT_EQ(sketch.points->size(), 1u);
    EXPECT_EQ(at(sketch.points->front().id), (Point2D{5, 0}));  // the snapped position
    EXPECT_EQ(controller.statusHint.get(), "Point placed");
    EXPECT_FALSE(controller.showsOpenEnds.get());
    EXPECT_EQ(pushes, 1);
}

TEST_F(SketchPointerTest, ATextToolClickIsOneUndoStepOnlyWhenItLetters) {
    controller.setTool(SketchTool::text);
    EXPECT_FALSE(controller.click(false, {0, 0}, 0.1));  // no word yet
    EXPECT_EQ(pushes, 0);
    controller.setTextToPlace("AO");
    EXPECT_TRUE(controller.click(false, {0, 0}, 0.1));
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(sketch.lines->empty());
    EXPECT_EQ(sketch.lines->size(), sketch.points->size());
}

TEST_F(SketchPointerTest, HoverAndLeavingThePlane) {
    const std::int64_t l = line({0, 0}, {10, 0});
    controller.drag({5, 0.3}, 0.1);
    EXPECT_EQ(controller.hovered.get(), SketchSelection::line(l));
    EXPECT_EQ(controller.cursor.get(), (Point2D{5, 0.3}));
    EXPECT_TRUE(controller.snap.get());
    EXPECT_EQ(controller.snapScale.get(), 0.1);
    controller.clearCursor();
    EXPECT_FALSE(controller.cursor.get());
    EXPECT_FALSE(controller.snap.get());
    EXPECT_FALSE(controller.hovered.get());
}

}  // namespace
}  // namespace morvo
