#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "model/sketch/tests/SketchControllerFixture.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvo {
namespace {

using Command = SketchController::EditCommand;
using Selection = std::unordered_set<SketchSelection>;
using Repeat = SketchController::LiveRepeat;

class SketchEditCommandTest : public test::SketchControllerTest {
protected:
    void select(Selection entities) { controller.setSelection(std::move(entities)); }
    // Selects by clicking, in order, as the select tool records it.
    void click(const std::vector<SketchSelection>& entities) {
        for (const SketchSelection& entity : entities) controller.selectRecordingOrder(entity);
    }
    std::optional<std::string> run(Command command, double value = 0) {
        pushes = drops = 0;
        return controller.performEditCommand(command, value);
    }
};

TEST_F(SketchEditCommandTest, ChecksRefuseBeforeTheModelIsAskedAndDropTheUndoStep) {
    const auto a = line({0, 0}, {10, 0}), b = line({0, 5}, {10, 5}), c = line({0, 9}, {10, 9});
    const auto circle = sketch.addCircle(sketch.addPoint(30, 0), 4);
    const auto points = sketch.points->size();
    struct Case {
        Selection selected;
        std::optional<Point2D> pick;
        Command command;
        double value;
        std::string refusal;
    };
    const auto L = SketchSelection::line;
    const std::vector<Case> cases{
        {{L(a), L(b), L(c)}, {}, Command::filletCorner, 1, "Select two connected lines"},
        {{L(a)}, {}, Command::chamferCorner, 1, "Select two connected lines"},
        {{L(a)}, {}, Command::join, 0, "Select two connected lines"},
        {{L(a)}, {}, Command::splitAtPoint, 0, "Click the point on the entity to split at"},
        {{L(a), L(b)}, Point2D{1, 0}, Command::splitAtPoint, 0, "Click the point on the entity to split at"},
        {{SketchSelection::circle(circle)}, Point2D{34, 0}, Command::splitAtPoint, 0, "Split works on a line or an arc"},
        {{SketchSelection::circle(circle)}, {}, Command::mirror, 0, "Select a mirror axis"},
        {{L(a), L(b), L(c)}, {}, Command::extend, 0, "Select a line (or line then boundary) to extend"},
        {{}, {}, Command::extend, 0, "Select a line (or line then boundary) to extend"},
        {{}, {}, Command::invertLoop, 0, "Select a circle, or click inside an area to invert it"},
        {{SketchSelection::circle(circle)}, {}, Command::divide, 3, "Select a line to divide"},
        {{L(a)}, {}, Command::divide, 1, "Two parts or more, please"},
        {{L(a)}, {}, Command::divide, std::numeric_limits<double>::quiet_NaN(), "Type a whole number of parts"},
        {{L(a)}, {}, Command::divide, 1e12, "Type a whole number of parts"},
        {{L(a)}, {}, Command::divideEvery, 10, "That spacing does not fit inside the line"},
    };
    for (const Case& row : cases) {
        select(row.selected);
        controller.lastPick.set(row.pick);
        EXPECT_EQ(run(row.command, row.value), row.refusal);
        EXPECT_EQ(pushes, 1);
        EXPECT_EQ(drops, 1) << row.refusal;
        EXPECT_EQ(controller.selection.get(), row.selected);
    }
    EXPECT_EQ(sketch.points->size(), points);
    EXPECT_EQ(sketch.lines->size(), 3u);
}

TEST_F(SketchEditCommandTest, CommandsThatGoAheadEmptyTheSelection) {
    const auto a = line({0, 0}, {10, 0});
    const auto b = sketch.addLine(sketch.line(a)->end, sketch.addPoint(10, 10));
    select({SketchSelection::line(a), SketchSelection::line(b)});
    EXPECT_EQ(controller.selectedCornerPoint(), sketch.line(a)->end);
    EXPECT_EQ(run(Command::filletCorner, 2), std::nullopt);
    EXPECT_EQ(sketch.arcs->size(), 1u);
    EXPECT_TRUE(controller.selection->empty());
    EXPECT_EQ(drops, 0);

    // A refusal from the model keeps the undo step: the model was asked.
    const auto c = line({20, 0}, {30, 0});
    const auto d = sketch.addLine(sketch.line(c)->end, sketch.addPoint(30, 10));
    select({SketchSelection::line(c), SketchSelection::line(d)});
    EXPECT_EQ(run(Command::filletCorner, 500), "Radius is too large for this corner");
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(controller.selection->empty());

    // Toggling construction goes ahead even with nothing selected.
    select({});
    EXPECT_EQ(run(Command::toggleConstruction), std::nullopt);
    EXPECT_EQ(drops, 0);
    select({SketchSelection::line(c)});
    EXPECT_EQ(run(Command::toggleConstruction), std::nullopt);
    EXPECT_TRUE(sketch.line(c)->isConstruction);
}

TEST_F(SketchEditCommandTest, DivideAddsFreePointsAlongEachSelectedLine) {
    const auto a = line({0, 0}, {30, 0});
    const auto points = sketch.points->size();
    select({SketchSelection::line(a)});
    EXPECT_EQ(run(Command::divide, 2.5), std::nullopt);  // three parts
    ASSERT_EQ(sketch.points->size(), points + 2);
    EXPECT_NEAR(sketch.points->at(points).x, 10, 1e-9);
    EXPECT_NEAR(sketch.points->at(points + 1).x, 20, 1e-9);
    EXPECT_EQ(sketch.lines->size(), 1u);
    EXPECT_TRUE(controller.selection->empty());

    select({SketchSelection::line(a)});
    EXPECT_EQ(run(Command::divideEvery, 12), std::nullopt);
    EXPECT_EQ(sketch.points->size(), points + 4);  // at 12 and 24
}

TEST_F(SketchEditCommandTest, MirrorTakesTheLastClickedLineAsItsAxis) {
    const auto a = line({-10, 0}, {-5, 5}), b = line({-8, -3}, {-2, -3}), c = line({0, -10}, {0, 10});
    click({SketchSelection::line(a), SketchSelection::line(b), SketchSelection::line(c)});
    EXPECT_EQ(controller.mirrorAxisLineId(), c);
    EXPECT_EQ(run(Command::mirror), std::nullopt);
    ASSERT_EQ(sketch.lines->size(), 5u);
    std::vector<Point2D> ends;
    for (const SketchLine& l : sketch.lines.get())
        if (l.id > c) ends.insert(ends.end(), {at(l.start), at(l.end)});
    for (Point2D expected : {Point2D{10, 0}, Point2D{5, 5}, Point2D{8, -3}, Point2D{2, -3}})
        EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](Point2D p) {
            return std::hypot(p.x - expected.x, p.y - expected.y) < 1e-6;
        }));

    select({SketchSelection::line(c)});
    EXPECT_EQ(run(Command::mirror), "Select geometry and an axis line");
    // Without clicks the newest selected line is the axis.
    controller.clickOrder.set({});
    select({SketchSelection::line(a), SketchSelection::line(c)});
    EXPECT_EQ(controller.mirrorAxisLineId(), c);
}

TEST_F(SketchEditCommandTest, ExtendAndSplitUseTheClickOrderAndThePick) {
    const auto wall = line({20, -10}, {20, 10});
    const auto a = line({0, 0}, {10, 0});
    click({SketchSelection::line(a), SketchSelection::line(wall)});
    EXPECT_EQ(run(Command::extend), std::nullopt);
    EXPECT_NEAR(at(sketch.line(a)->end).x, 20, 1e-6);
    EXPECT_NEAR(at(sketch.line(wall)->start).y, -10, 1e-9);

    select({SketchSelection::line(a)});
    controller.lastPick.set(Point2D{5, 0.1});
    EXPECT_EQ(run(Command::splitAtPoint), std::nullopt);
    EXPECT_EQ(sketch.lines->size(), 3u);

    // A line that meets nothing ahead: the model's refusal.
    const auto lone = line({0, 50}, {10, 50});
    select({SketchSelection::line(lone)});
    EXPECT_EQ(run(Command::extend), "Those entities do not cross");
    EXPECT_EQ(drops, 0);
}

TEST_F(SketchEditCommandTest, InvertTogglesCirclesOrThePickedAreas) {
    const auto circle = sketch.addCircle(sketch.addPoint(0, 0), 5);
    select({SketchSelection::circle(circle)});
    EXPECT_EQ(run(Command::invertLoop), std::nullopt);
    EXPECT_TRUE(sketch.circle(circle)->isInverted);

    test::drawRectangle(sketch, 20, 0, 30, 10);
    controller.setPickedRegionSeeds({{25, 5}});
    EXPECT_EQ(run(Command::invertLoop), std::nullopt);
    EXPECT_EQ(sketch.invertedSeeds->size(), 1u);
    EXPECT_TRUE(controller.pickedRegionSeeds->empty());
}

TEST_F(SketchEditCommandTest, TheTrimToolCutsTheNearestLine) {
    const auto a = line({0, 0}, {30, 0});
    line({10, -5}, {10, 5});
    line({20, -5}, {20, 5});
    controller.setTool(SketchTool::trim);
    select({SketchSelection::line(a)});
    controller.statusHint.set("Click the piece to cut away");

    EXPECT_FALSE(controller.click(false, {15, 2}, 0.1));  // more than 8 pixels away
    EXPECT_EQ(controller.statusHint.get(), "Click the piece to cut away");
    EXPECT_EQ(sketch.lines->size(), 3u);

    // The preview measures the piece under the cursor.
    controller.drag({15, 0.1}, 0.1);
    ASSERT_EQ(controller.hovered.get(), SketchSelection::line(a));
    EXPECT_NEAR(*controller.trimPreviewLength(), 10, 1e-9);

    EXPECT_TRUE(controller.click(false, {15, 0.1}, 0.1));
    EXPECT_EQ(controller.statusHint.get(), "Trimmed");
    EXPECT_TRUE(controller.selection->empty());
    EXPECT_EQ(sketch.lines->size(), 4u);  // the two outer pieces stay

    const auto dot = sketch.addLine(sketch.addPoint(50, 50), sketch.addPoint(50, 50));
    ASSERT_TRUE(sketch.line(dot));
    EXPECT_FALSE(controller.click(false, {50, 50.1}, 0.1));
    EXPECT_EQ(controller.statusHint.get(), "Nothing to edit");

    controller.setTool(SketchTool::select);
    EXPECT_FALSE(controller.trimPreviewLength());
}

TEST_F(SketchEditCommandTest, DeletingTheSelection) {
    const auto a = line({0, 0}, {10, 0});
    const auto b = line({0, 5}, {10, 5});
    controller.deleteSelection();
    EXPECT_EQ(pushes, 0);
    select({SketchSelection::line(a)});
    controller.deleteSelection();
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(sketch.line(a));
    EXPECT_TRUE(sketch.line(b));
    EXPECT_EQ(sketch.points->size(), 2u);
    EXPECT_TRUE(controller.selection->empty());
}

TEST_F(SketchEditCommandTest, LiveMirrorReflectsWhatIsDrawn) {
    EXPECT_EQ(controller.toggleLiveMirror(), "Select the line to mirror about, then Mirror mode");
    const auto a = line({0, -20}, {0, 20}), b = line({5, -20}, {5, 20});
    click({SketchSelection::line(b), SketchSelection::line(a)});
    EXPECT_EQ(controller.toggleLiveMirror(), "Mirror mode on — everything you draw is reflected about the line");
    EXPECT_EQ(controller.liveMirrorAxisId.get(), a);

    controller.setTool(SketchTool::circle);
    controller.click(false, {10, 0}, 0.1);
    EXPECT_TRUE(controller.click(false, {13, 0}, 0.1));
    ASSERT_EQ(sketch.circles->size(), 2u);
    EXPECT_NEAR(at(sketch.circles->at(1).center).x, -10, 1e-6);
    EXPECT_NEAR(sketch.circles->at(1).radius, 3, 1e-6);

    // The axis went away: the mode ends at the next drawing click, unmirrored.
    sketch.deleteSelection({SketchSelection::line(a)});
    controller.click(false, {30, 0}, 0.1);
    EXPECT_TRUE(controller.click(false, {32, 0}, 0.1));
    EXPECT_EQ(sketch.circles->size(), 3u);
    EXPECT_FALSE(controller.liveMirrorAxisId.get());

    controller.setLiveMirrorAxis(b);
    EXPECT_EQ(controller.toggleLiveMirror(), "Mirror mode off");
    EXPECT_FALSE(controller.liveMirrorAxisId.get());
}

TEST_F(SketchEditCommandTest, LiveRepeatCopiesWhatIsDrawn) {
    controller.setTool(SketchTool::circle);
    controller.setLiveRepeat(Repeat::circular(4, {0, 0}));
    controller.click(false, {10, 0}, 0.1);
    EXPECT_TRUE(controller.click(false, {12, 0}, 0.1));
    ASSERT_EQ(sketch.circles->size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(std::hypot(at(sketch.circles->at(i).center).x, at(sketch.circles->at(i).center).y), 10, 1e-6);
    EXPECT_NEAR(at(sketch.circles->at(1).center).y, 10, 1e-6);  // a quarter turn

    controller.setLiveRepeat(Repeat::circular(1, {0, 0}));
    controller.click(false, {40, 0}, 0.1);
    controller.click(false, {41, 0}, 0.1);
    EXPECT_EQ(sketch.circles->size(), 5u);

    controller.setLiveRepeat(Repeat::linear(3, {0, 20}));
    controller.click(false, {60, 0}, 0.1);
    controller.click(false, {61, 0}, 0.1);
    ASSERT_EQ(sketch.circles->size(), 8u);
    EXPECT_NEAR(at(sketch.circles->back().center).y, 40, 1e-6);
}

}  // namespace
}  // namespace morvo
