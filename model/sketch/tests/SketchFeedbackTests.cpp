#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "model/sketch/tests/SketchControllerFixture.h"
#include "model/sketch/tests/SketchTestSupport.h"
#include "platform/text/LengthText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Kind = SketchSnap::Kind;
using K = MKConstraintKind;
using Repeat = SketchController::LiveRepeat;

class SketchFeedbackTest : public test::SketchControllerTest {
protected:
    // A chain already begun at `from` (with its point), the pointer at `to`.
    std::int64_t begin(SketchTool tool, Point2D from, Point2D to) {
        controller.setTool(tool);
        const auto id = sketch.addPoint(from.x, from.y);
        controller.pendingPoints.set({from});
        controller.pendingPointIds.set({id});
        pointAt(to);
        return id;
    }
    void pointAt(Point2D p) {
        controller.snap.set(std::nullopt);
        controller.cursor.set(p);
    }
    void snapAt(Point2D p, Kind kind, std::optional<Point2D> alignedWith = {}) {
        SketchSnap snap;
        snap.position = p;
        snap.kind = kind;
        snap.alignedWith = alignedWith;
        controller.cursor.set(p);
        controller.snap.set(snap);
    }
    std::vector<MKConstraintKind> kinds() const {
        std::vector<MKConstraintKind> all;
        for (const SketchConstraint& c : sketch.constraints.get()) all.push_back(c.kind);
        return all;
    }
    const SketchConstraint& lastRule() const { return sketch.constraints.get().back(); }
};

// ---- Typed input.

TEST(SketchTypedNumbers, TrimmedNumberText) {
    const std::vector<std::pair<double, std::string>> cases{
        {2.50000, "2.5"}, {100, "100"}, {0.0004, "0"}, {0.0006, "0.001"}, {3.14159, "3.142"}, {7.00004, "7"},
        {7.0001, "7"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(trimmedNumberText(value), text) << value;
}

TEST_F(SketchFeedbackTest, LineOffersCursorThenLengthAndAngle) {
    controller.setTool(SketchTool::line);
    pointAt({3, 4});
    auto input = controller.liveInput();
    ASSERT_TRUE(input);
    ASSERT_EQ(input->fields.size(), 2u);
    EXPECT_EQ(input->fields[0].label, "X");
    EXPECT_EQ(input->fields[1].value, 4);
    EXPECT_FALSE(input->describesGeometry);

    begin(SketchTool::line, {0, 0}, {30, 40});
    input = controller.liveInput();
    ASSERT_TRUE(input);
    ASSERT_EQ(input->fields.size(), 2u);
    EXPECT_EQ(input->fields[0].label, "Length");
    EXPECT_EQ(input->fields[0].unit, "mm");
    EXPECT_NEAR(input->fields[0].value, 50, 1e-9);
    EXPECT_EQ(input->fields[1].label, "Angle");
    EXPECT_EQ(input->fields[1].unit, "°");
    EXPECT_FALSE(input->fields[1].text);
    EXPECT_NEAR(input->fields[1].value, 53.130102, 1e-6);
    EXPECT_EQ(input->anchor, (Point2D{15, 20}));
    EXPECT_TRUE(input->describesGeometry);
    EXPECT_EQ(input->summary().rfind("Length 50", 0), 0u) << input->summary();
    EXPECT_NE(input->summary().find(" mm  ·  Angle 53.1°"), std::string::npos) << input->summary();

    pointAt({0, -10});
    EXPECT_NEAR(controller.liveInput()->fields[1].value, 270, 1e-9);
    pointAt({0, 0});
    EXPECT_FALSE(controller.liveInput());
}

TEST_F(SketchFeedbackTest, SummaryFormatsUntextedValuesAndUnits) {
    SketchLiveInput input;
    input.fields = {{"Length", "mm", 50, std::nullopt}, {"Angle", "°", 36.87, std::nullopt}, {"R", "", 7.5, "7.5\""}};
    EXPECT_EQ(input.summary(), "Length 50.0 mm  ·  Angle 36.9°  ·  R 7.5\"");
}

TEST_F(SketchFeedbackTest, FieldsFollowTheLengthUnit) {
    controller.setLengthUnit("inches");
    controller.setTool(SketchTool::circle);
    pointAt({25.4, 0});
    const auto field = controller.liveInput()->fields[0];
    EXPECT_EQ(field.unit, "in");
    EXPECT_EQ(field.text, lengthText(LengthTextUnit::inches, 25.4));
}

TEST_F(SketchFeedbackTest, TypedLineLengthAddsDrivenSegment) {
    const auto start = begin(SketchTool::line, {0, 0}, {40, 0});
    ASSERT_TRUE(controller.applyLiveInput({20}));
    EXPECT_EQ(pushes, 0);  // it belongs to the step of the click that began the chain
    ASSERT_EQ(sketch.lines->size(), 1u);
    const SketchLine line = sketch.lines->front();
    EXPECT_EQ(line.start, start);
    EXPECT_NEAR(sketch.point(line.end)->x, 20, 1e-6);
    EXPECT_NEAR(sketch.point(line.end)->y, 0, 1e-6);
    EXPECT_EQ(kinds(), (std::vector<K>{K::distance, K::horizontal}));
    const SketchConstraint length = sketch.constraints->front();
    EXPECT_EQ(length.value, 20);
    EXPECT_EQ(length.pointA, start);
    EXPECT_EQ(length.pointB, line.end);
    EXPECT_FALSE(length.isDriven);
    EXPECT_EQ(lastRule().entityA, line.id);
    EXPECT_EQ(controller.pendingPointIds->back(), line.end);
    EXPECT_EQ(controller.statusHint.get(), "Click the next point · ⏎ to finish");
}

TEST_F(SketchFeedbackTest, TypedAngleChoosesLevelOrPlumb) {
    const std::vector<std::pair<double, std::optional<K>>> cases{
        {0, K::horizontal},  {180, K::horizontal}, {-180, K::horizontal}, {90, K::vertical},
        {270, K::vertical},  {-90, K::vertical},   {45, std::nullopt}};
    for (const auto& [angle, expected] : cases) {
        SketchController fresh;
        fresh.setSnappingEnabled(false);
        Sketch& s = *fresh.sketch.get();
        fresh.setTool(SketchTool::line);
        fresh.pendingPoints.set({{0, 0}});
        fresh.pendingPointIds.set({s.addPoint(0, 0)});
        fresh.cursor.set(Point2D{5, 5});
        ASSERT_TRUE(fresh.applyLiveInput({10, angle}));
        const auto& rules = s.constraints.get();
        ASSERT_EQ(rules.size(), expected ? 2u : 1u) << angle;
        if (expected) EXPECT_EQ(rules.back().kind, *expected) << angle;
        const auto end = s.point(s.lines->front().end);
        EXPECT_NEAR(std::hypot(end->x, end->y), 10, 1e-6) << angle;
    }
}

TEST_F(SketchFeedbackTest, RefusedValuesChangeNothing) {
    begin(SketchTool::line, {0, 0}, {40, 0});
    const auto points = sketch.points.get();
    for (const std::vector<double>& values :
         {std::vector<double>{}, std::vector<double>{0}, std::vector<double>{-5}, std::vector<double>{1e-7}})
        EXPECT_FALSE(controller.applyLiveInput(values));
    EXPECT_EQ(sketch.points.get(), points);
    EXPECT_TRUE(sketch.lines->empty());
    EXPECT_TRUE(sketch.constraints->empty());
    EXPECT_EQ(controller.pendingPoints->size(), 1u);

    controller.cursor.set(std::nullopt);
    EXPECT_FALSE(controller.liveInput());
    EXPECT_FALSE(controller.applyLiveInput({10}));
}

TEST_F(SketchFeedbackTest, TypedRectangleOpensTowardsTheCursor) {
    begin(SketchTool::rectangle, {0, 0}, {-5, -5});
    const auto input = controller.liveInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->fields[0].label, "Width");
    EXPECT_EQ(input->fields[1].label, "Height");
    EXPECT_FALSE(controller.applyLiveInput({30}));
    EXPECT_TRUE(sketch.lines->empty());

    ASSERT_TRUE(controller.applyLiveInput({30, 20}));
    ASSERT_EQ(sketch.lines->size(), 4u);
    double minX = 1e9, minY = 1e9;
    for (const SketchPoint& p : sketch.points.get()) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    EXPECT_NEAR(minX, -30, 1e-6);
    EXPECT_NEAR(minY, -20, 1e-6);
    std::vector<double> driving;
    for (const SketchConstraint& c : sketch.constraints.get())
        if (c.kind == K::distance && !c.isDriven) driving.push_back(c.value);
    EXPECT_EQ(driving, (std::vector<double>{30, 20}));
    const SketchLine first = sketch.lines.get()[0];
    EXPECT_NEAR(std::fabs(sketch.point(first.end)->x - sketch.point(first.start)->x), 30, 1e-6);
    EXPECT_TRUE(controller.pendingPoints->empty());

    pointAt({10, 0});
    begin(SketchTool::rectangle, {0, 0}, {10, 0});
    EXPECT_FALSE(controller.liveInput());  // level with the corner: no height
}

TEST_F(SketchFeedbackTest, TypedCircleAndArcRadius) {
    const auto centre = begin(SketchTool::circle, {0, 0}, {6, 8});
    EXPECT_EQ(controller.liveInput()->fields[0].label, "R");
    ASSERT_TRUE(controller.applyLiveInput({10}));
    ASSERT_EQ(sketch.circles->size(), 1u);
    EXPECT_EQ(sketch.circles->front().center, centre);
    EXPECT_EQ(lastRule().kind, K::diameter);
    EXPECT_EQ(lastRule().value, 20);
    EXPECT_EQ(lastRule().entityA, sketch.circles->front().id);

    // Across the diameter there is no centre point to draw a typed radius
    // about, so none is offered.
    controller.setTool(SketchTool::circle);
    controller.toolMode.set(SketchController::ToolMode::fromCentre);
    controller.pendingPoints.set({{50, 0}});
    controller.pendingPointIds.set({});
    pointAt({60, 0});
    EXPECT_FALSE(controller.liveInput());
    EXPECT_FALSE(controller.applyLiveInput({10}));

    controller.toolMode.set(SketchController::ToolMode::fromEdge);
    begin(SketchTool::arc, {0, 0}, {0, 50});
    EXPECT_FALSE(controller.applyLiveInput({5}));
    ASSERT_EQ(controller.pendingPoints->size(), 2u);
    EXPECT_NEAR(controller.pendingPoints->back().y, 5, 1e-9);
    EXPECT_EQ(controller.pendingPointIds->size(), 2u);
    EXPECT_EQ(controller.statusHint.get(), "Click the arc's end point");
    EXPECT_FALSE(controller.liveInput());  // the arc's end has no typed field
}

TEST_F(SketchFeedbackTest, TypedSlotLengthThenWidth) {
    begin(SketchTool::slot, {0, 0}, {10, 0});
    EXPECT_FALSE(controller.applyLiveInput({30, 0}));
    ASSERT_EQ(controller.pendingPoints->size(), 2u);
    EXPECT_NEAR(controller.pendingPoints->back().x, 30, 1e-9);
    EXPECT_EQ(controller.statusHint.get(), "Type the width, or move out from the centreline and click");
    EXPECT_TRUE(sketch.arcs->empty());

    pointAt({10, 4});
    const auto input = controller.liveInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->fields[0].label, "Width");
    EXPECT_NEAR(input->fields[0].value, 8, 1e-9);
    EXPECT_EQ(input->anchor, (Point2D{15, 0}));

    ASSERT_TRUE(controller.applyLiveInput({6}));
    ASSERT_EQ(sketch.arcs->size(), 2u);
    std::vector<std::pair<K, double>> dims;
    for (const SketchConstraint& c : sketch.constraints.get())
        if (c.kind == K::diameter || c.kind == K::distance) dims.push_back({c.kind, c.value});
    EXPECT_EQ(dims, (std::vector<std::pair<K, double>>{{K::diameter, 6}, {K::distance, 30}}));
    EXPECT_TRUE(controller.pendingPoints->empty());

    // Centres that coincide make no slot, and nothing is added.
    controller.setTool(SketchTool::slot);
    controller.pendingPoints.set({{50, 0}, {50, 0}});
    pointAt({50, 5});
    EXPECT_FALSE(controller.liveInput());
    const auto rules = sketch.constraints->size();
    EXPECT_FALSE(controller.applyLiveInput({4}));
    EXPECT_EQ(sketch.arcs->size(), 2u);
    EXPECT_EQ(sketch.constraints->size(), rules);
}

TEST_F(SketchFeedbackTest, TypedCoordinatesIgnoreTheGrid) {
    controller.setTool(SketchTool::point);
    controller.applySnapPreferences({true, true, false, SketchObjectSnaps{}});
    ASSERT_TRUE(controller.snapToGrid.get());
    pointAt({0, 0});
    EXPECT_TRUE(controller.applyLiveInput({3.3, -1.7}));
    ASSERT_EQ(sketch.points->size(), 1u);
    EXPECT_NEAR(sketch.points->front().x, 3.3, 1e-9);
    EXPECT_NEAR(sketch.points->front().y, -1.7, 1e-9);
    EXPECT_TRUE(controller.snapToGrid.get());
    EXPECT_FALSE(controller.applyLiveInput({3.3}));
}

// ---- Ghost copies.

std::vector<std::array<float, 3>> segment(float x0, float y0, float x1, float y1) {
    return {{x0, y0, 0}, {x1, y1, 0}};
}

void expectPoints(const std::vector<std::array<float, 3>>& actual, const std::vector<std::array<float, 2>>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i][0], expected[i][0], 1e-5) << i;
        EXPECT_NEAR(actual[i][1], expected[i][1], 1e-5) << i;
    }
}

TEST_F(SketchFeedbackTest, GhostCopiesOfRepeatsAndMirror) {
    EXPECT_TRUE(controller.ghostCopies(segment(10, 0, 20, 0)).empty());

    controller.setLiveRepeat(Repeat::circular(4, {0, 0}));
    expectPoints(controller.ghostCopies(segment(10, 0, 20, 0)), {{0, 10}, {0, 20}, {-10, 0}, {-20, 0}, {0, -10}, {0, -20}});
    EXPECT_TRUE(controller.ghostCopies({}).empty());

    controller.setLiveRepeat(Repeat::linear(3, {5, 0}));
    expectPoints(controller.ghostCopies(segment(10, 0, 20, 0)), {{15, 0}, {25, 0}, {20, 0}, {30, 0}});
    controller.setLiveRepeat(Repeat::linear(1, {5, 0}));
    expectPoints(controller.ghostCopies(segment(10, 0, 20, 0)), {{15, 0}, {25, 0}});
    controller.setLiveRepeat(Repeat::circular(1, {0, 0}));  // the full turn
    expectPoints(controller.ghostCopies(segment(10, 0, 20, 0)), {{10, 0}, {20, 0}});

    // A count of nothing copies nothing, whether set through the setter
    // (which turns the repeat off) or stored directly.
    controller.setLiveRepeat(Repeat::circular(0, {0, 0}));
    EXPECT_FALSE(controller.liveRepeat.get());
    controller.liveRepeat.set(Repeat::circular(0, {0, 0}));
    EXPECT_TRUE(controller.ghostCopies(segment(10, 0, 20, 0)).empty());

    const auto axis = sketch.addLine(sketch.addPoint(0, 0), sketch.addPoint(0, 10));
    controller.setLiveMirrorAxis(axis);
    expectPoints(controller.ghostCopies(segment(10, 0, 20, 5)), {{-10, 0}, {-20, 5}});
}

TEST_F(SketchFeedbackTest, GhostCopiesStayOnTheSketchPlane) {
    const SketchPlane front = SketchPlane::datum(SketchPlane::Base::xz, 7);
    auto tilted = std::make_shared<Sketch>(1, front);
    controller.setSketch(tilted);
    controller.setLiveRepeat(Repeat::linear(2, {0, 5}));
    const MKVec3 a = front.worldPoint(1, 2), b = front.worldPoint(1, 7);
    const auto copies = controller.ghostCopies({{float(a.x), float(a.y), float(a.z)}});
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NEAR(copies[0][0], b.x, 1e-5);
    EXPECT_NEAR(copies[0][1], b.y, 1e-5);
    EXPECT_NEAR(copies[0][2], b.z, 1e-5);
}

// ---- Prompts, snap texts and guides.

TEST_F(SketchFeedbackTest, CursorPrompts) {
    // Key glyphs are shown in this platform's key names.
    EXPECT_EQ(SketchTool(SketchTool::spline).statusPrompt(),
              "Click points the curve runs through · ⏎ to finish, Alt+⏎ to close");
    EXPECT_EQ(SketchTool(SketchTool::select).cursorPrompt(), "");
    pointAt({1, 2});
    EXPECT_FALSE(controller.cursorPrompt());  // select
    controller.faceUnderCursorOffersSketch.set(true);
    EXPECT_EQ(controller.cursorPrompt()->text, "Alt-click to sketch on this face");
    EXPECT_EQ(controller.cursorPrompt()->position, (Point2D{1, 2}));
    controller.faceUnderCursorOffersSketch.set(false);

    controller.setTool(SketchTool::circle);
    controller.toolMode.set(SketchController::ToolMode::fromCentre);
    EXPECT_EQ(controller.cursorPrompt()->text, "Click one end of the diameter [M centre and radius]");
    controller.toolMode.set(SketchController::ToolMode::fromEdge);

    controller.setTool(SketchTool::trim);
    EXPECT_EQ(controller.cursorPrompt()->text, "Click the piece to cut away");

    controller.setTool(SketchTool::line);
    controller.pendingPointIds.set({sketch.addPoint(0, 0), sketch.addPoint(1, 0)});
    controller.setSnappingEnabled(true);
    controller.setSnapOverride(true);
    pointAt({1, 2});
    EXPECT_EQ(controller.cursorPrompt()->text, "Click points to chain [F close · ⏎ finish] [Alt snapping off]");
    controller.setSnapOverride(false);
    controller.setSnappingEnabled(false);
    controller.setSnapOverride(true);
    pointAt({1, 2});
    EXPECT_EQ(controller.snapOverrideNote(), "[F close · ⏎ finish] [Alt snapping on]");
    controller.setSnapOverride(false);

    controller.pendingPointIds.set({});
    controller.setLiveRepeat(Repeat::circular(6, {0, 0}));
    pointAt({1, 2});
    EXPECT_EQ(controller.cursorPrompt()->text, "Click points to chain · repeating ×6 round");
    controller.setLiveRepeat(Repeat::linear(3, {1, 0}));
    EXPECT_EQ(controller.liveModeLabel(), "repeating ×3");

    controller.dragTarget.set(SketchController::DragTarget::point(1));
    EXPECT_FALSE(controller.cursorPrompt());
    controller.dragTarget.set(std::nullopt);
    controller.cursor.set(std::nullopt);
    EXPECT_FALSE(controller.cursorPrompt());
}

TEST_F(SketchFeedbackTest, TrimPromptCarriesTheCutLength) {
    for (const auto& [length, text] :
         std::vector<std::pair<double, std::string>>{{9.994, "9.99"}, {12.34, "12.3"}}) {
        SketchController fresh;
        fresh.setSnappingEnabled(false);
        Sketch& s = *fresh.sketch.get();
        const auto line = s.addLine(s.addPoint(0, 0), s.addPoint(length, 0));
        fresh.setTool(SketchTool::trim);
        fresh.cursor.set(Point2D{1, 0});
        fresh.hovered.set(SketchSelection::line(line));
        EXPECT_EQ(fresh.cursorPrompt()->text, "✂ Click to cut away " + text);
    }
}

TEST_F(SketchFeedbackTest, SnapTextsAndDistances) {
    controller.setSnappingEnabled(true);
    controller.applySnapPreferences({true, false, false, SketchObjectSnaps::all});
    EXPECT_EQ(controller.snapSummary(), "Snap: entity");
    controller.applySnapPreferences({true, true, true, SketchObjectSnaps::all});
    EXPECT_EQ(controller.snapSummary(), "Snap: Grid · Polar");
    controller.applySnapPreferences({false, true, true, SketchObjectSnaps::all});
    EXPECT_EQ(controller.snapSummary(), "Snap off");

    EXPECT_EQ(controller.snapLabel(), "");
    SketchSnap polar;
    polar.kind = Kind::polar;
    polar.position = {10, 0};
    polar.polarAngle = 45;
    polar.alignedWith = Point2D{2.5, 0};
    controller.snap.set(polar);
    EXPECT_EQ(controller.snapLabel(), "45°");
    EXPECT_EQ(controller.snapTag()->position, (Point2D{10, 0}));
    ASSERT_EQ(controller.snapDistanceLabels().size(), 1u);
    EXPECT_EQ(controller.snapDistanceLabels()[0].text, "7.50");
    EXPECT_EQ(controller.snapDistanceLabels()[0].position, (Point2D{6.25, 0}));

    snapAt({12.34, 0}, Kind::alignVertical, Point2D{0, 0});
    EXPECT_EQ(controller.snapLabel(), SketchSnap::label(Kind::alignVertical));
    EXPECT_EQ(controller.snapDistanceLabels()[0].text, "12.3");

    snapAt({4, 4}, Kind::grid, Point2D{0, 0});
    EXPECT_FALSE(controller.snapTag());
    EXPECT_TRUE(controller.snapDistanceLabels().empty());
}

TEST_F(SketchFeedbackTest, RectangleSizeGuides) {
    controller.snapScale.set(0.5);
    begin(SketchTool::rectangle, {10, 10}, {0, 4});
    const auto guides = controller.rectangleSizeGuides();
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[0], (SketchController::Guide{{0, -5}, {10, -5}, 10}));
    EXPECT_EQ(guides[1], (SketchController::Guide{{19, 4}, {19, 10}, 6}));
    pointAt({0, 10});
    EXPECT_TRUE(controller.rectangleSizeGuides().empty());
}

TEST_F(SketchFeedbackTest, NearbyLineGuides) {
    controller.snapScale.set(1);
    sketch.addLine(sketch.addPoint(-50, 10), sketch.addPoint(50, 10));   // 10 above
    sketch.addLine(sketch.addPoint(-50, -5), sketch.addPoint(50, -5));   // 5 below, parallel
    pointAt({0, 0});
    auto guides = controller.nearbyLineGuides();
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0], (SketchController::Guide{{0, 0}, {0, -5}, 5}));

    sketch.addLine(sketch.addPoint(20, -50), sketch.addPoint(20, 50));  // 20 right, across
    guides = controller.nearbyLineGuides();
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[1], (SketchController::Guide{{0, 0}, {20, 0}, 20}));

    controller.snapScale.set(0.1);  // 40 pixels is now 4 mm
    EXPECT_TRUE(controller.nearbyLineGuides().empty());
}

TEST_F(SketchFeedbackTest, ShowFreePoints) {
    EXPECT_EQ(controller.showFreePoints(), 0u);
    EXPECT_EQ(controller.statusHint.get(), "Nothing drawn yet");

    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 0);
    sketch.addLine(a, b);
    ASSERT_TRUE(sketch.solve());
    EXPECT_EQ(controller.showFreePoints(), 2u);
    EXPECT_EQ(controller.statusHint.get(), "2 points can still move");
    EXPECT_EQ(controller.selection->size(), 2u);

    test::addRule(sketch, K::fixed, 0, a);
    ASSERT_TRUE(sketch.solve());
    EXPECT_EQ(controller.showFreePoints(), 1u);
    EXPECT_EQ(controller.statusHint.get(), "1 point can still move");

    test::addRule(sketch, K::fixed, 0, b);
    ASSERT_TRUE(sketch.solve());
    EXPECT_EQ(controller.showFreePoints(), 0u);
    EXPECT_EQ(controller.statusHint.get(), "Fully constrained — nothing can move");
    EXPECT_TRUE(controller.selection->empty());
}

}  // namespace
}  // namespace morvo
