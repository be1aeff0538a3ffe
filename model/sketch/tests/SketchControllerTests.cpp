#include "model/sketch/SketchController.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchPlaneGeometry.h"
#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvo {
namespace {

using Snaps = SketchController::ObjectSnaps;
using Prefs = SketchController::SnapPreferences;

TEST(SketchTool, KeysNamesAndSymbolsInCaseOrder) {
    struct Row {
        SketchTool tool;
        const char* raw;
        const char* key;
        const char* symbol;
    };
    const Row rows[] = {
        {SketchTool::select, "select", "s", "cursorarrow"},
        {SketchTool::line, "line", "l", "line.diagonal"},
        {SketchTool::rectangle, "rectangle", "r", "rectangle"},
        {SketchTool::circle, "circle", "c", "circle"},
        {SketchTool::ellipse, "ellipse", "o", "oval"},
        {SketchTool::arc, "arc", "a", "arrow.clockwise"},
        {SketchTool::point, "point", "p", "smallcircle.filled.circle"},
        {SketchTool::polygon, "polygon", "g", "hexagon"},
        {SketchTool::slot, "slot", "u", "capsule"},
        {SketchTool::spline, "spline", "n", "scribble"},
        {SketchTool::text, "text", "x", "textformat"},
        {SketchTool::trim, "trim", "t", "scissors"},
        {SketchTool::dimension, "dimension", "d", "ruler"},
    };
    ASSERT_EQ(SketchTool::allCases().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(SketchTool::allCases()[i], row.tool);
        EXPECT_EQ(row.tool.rawValue(), row.raw);
        EXPECT_EQ(row.tool.key(), row.key);
        EXPECT_EQ(row.tool.symbolName(), row.symbol);
        EXPECT_EQ(SketchTool::init(row.key), row.tool);
        EXPECT_EQ(SketchTool::fromRawValue(row.raw), row.tool);
        const bool twoWays =
            row.tool == SketchTool::rectangle || row.tool == SketchTool::circle || row.tool == SketchTool::arc;
        EXPECT_EQ(row.tool.hasSecondWay(), twoWays) << row.raw;
    }
}

TEST(SketchTool, LookupsAreExact) {
    for (const char* text : {"L", "", "ll", " l", "S"}) EXPECT_FALSE(SketchTool::init(text)) << text;
    for (const char* text : {"Line", "line ", "", "l"}) EXPECT_FALSE(SketchTool::fromRawValue(text)) << text;
}

TEST(SketchPlaneGeometry, ArcContainsAngle) {
    const Point2D o{0, 0};
    EXPECT_TRUE(arcContainsAngle({1, 0}, {0, 1}, o, M_PI / 4));
    EXPECT_FALSE(arcContainsAngle({1, 0}, {0, 1}, o, M_PI));
    EXPECT_TRUE(arcContainsAngle({1, 0}, {0, 1}, o, M_PI / 2 + 1e-10));  // within the tolerance
    // Counter-clockwise from start: the long way round from (0, 1) to (1, 0).
    EXPECT_TRUE(arcContainsAngle({0, 1}, {1, 0}, o, M_PI));
    EXPECT_FALSE(arcContainsAngle({0, 1}, {1, 0}, o, M_PI / 4));
    for (double angle : {0.0, 1.0, M_PI, -2.0}) EXPECT_TRUE(arcContainsAngle({1, 0}, {1, 0}, o, angle));
    EXPECT_FALSE(arcContainsAngle({1, 0}, {0, 1}, o, INFINITY));
}

TEST(SketchPlaneGeometry, TangentPoints) {
    const auto touches = tangentPoints({10, 0}, {0, 0}, 5);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[0].x, 2.5, 1e-12);
    EXPECT_NEAR(touches[0].y, 5 * std::sqrt(3.0) / 2, 1e-12);  // the larger angle first
    EXPECT_NEAR(touches[1].y, -5 * std::sqrt(3.0) / 2, 1e-12);
    EXPECT_TRUE(tangentPoints({5, 0}, {0, 0}, 5).empty());
    EXPECT_TRUE(tangentPoints({1, 0}, {0, 0}, 5).empty());
    EXPECT_TRUE(tangentPoints({10, 0}, {0, 0}, 0).empty());
}

TEST(SketchPlaneGeometry, FootsDistancesAndCircumcentres) {
    EXPECT_EQ(segmentFoot({5, 3}, {0, 0}, {10, 0}), (Point2D{5, 0}));
    EXPECT_EQ(segmentFoot({10, 3}, {0, 0}, {10, 0}), (Point2D{10, 0}));  // ends included
    EXPECT_FALSE(segmentFoot({12, 3}, {0, 0}, {10, 0}));
    EXPECT_FALSE(segmentFoot({0, 3}, {1, 1}, {1, 1}));

    EXPECT_DOUBLE_EQ(SketchController::distanceToSegment({3, 4}, {0, 0}, {0, 0}), 5);
    EXPECT_DOUBLE_EQ(SketchController::distanceToSegment({13, 4}, {0, 0}, {10, 0}), 5);  // clamped to the end
    EXPECT_DOUBLE_EQ(SketchController::distanceToSegment({5, -2}, {0, 0}, {10, 0}), 2);

    EXPECT_EQ(SketchController::circumcentre({0, 0}, {2, 0}, {0, 2}), (Point2D{1, 1}));
    EXPECT_FALSE(SketchController::circumcentre({0, 0}, {1, 1}, {3, 3}));
}

TEST(SketchPlaneGeometry, SegmentCrossesBox) {
    const Point2D c{0, 0}, d{10, 10};
    struct Case {
        Point2D p, q;
        bool crosses;
        const char* what;
    };
    const Case cases[] = {
        {{5, 5}, {15, 5}, true, "inside to outside"},
        {{2, 2}, {8, 8}, false, "wholly inside"},
        {{10, 5}, {15, 5}, false, "own end on the border"},
        {{-5, 5}, {10, 5}, true, "from outside to the border through the box"},
        {{-5, -5}, {5, 5}, true, "through a corner"},
        {{-5, 15}, {15, 15}, false, "passes by"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(SketchController::segmentCrossesBox(test.p, test.q, c, d), test.crosses) << test.what;
}

TEST(SketchController, StartsWithTheDocumentedState) {
    SketchController controller;
    ASSERT_TRUE(controller.sketch.get());
    EXPECT_EQ(controller.sketch.get()->id, 0);
    EXPECT_EQ(controller.sketch.get()->plane.get(), SketchPlane::datum(SketchPlane::Base::xy, 0));
    EXPECT_TRUE(controller.sketch.get()->points->empty());
    EXPECT_EQ(controller.tool.get(), SketchTool::select);
    EXPECT_DOUBLE_EQ(controller.gridSpacing.get(), 5);
    EXPECT_TRUE(controller.gridSpacingFollowsZoom.get());
    EXPECT_DOUBLE_EQ(controller.polarIncrement.get(), 15);
    EXPECT_EQ(controller.polygonSides.get(), 6);
    EXPECT_DOUBLE_EQ(controller.textHeight.get(), 10);
    EXPECT_DOUBLE_EQ(controller.snapScale.get(), 1);
    EXPECT_TRUE(controller.snappingEnabled.get());
    EXPECT_FALSE(controller.snapOverride.get());
    EXPECT_TRUE(controller.polarTracking.get());
    EXPECT_FALSE(controller.snapToGrid.get());
    EXPECT_EQ(controller.objectSnaps.get(), Snaps::all);
    EXPECT_EQ(controller.snapPreferences(), Prefs());
    EXPECT_EQ(controller.lengthUnit.get(), "millimetres");
    EXPECT_EQ(controller.toolMode.get(), SketchController::ToolMode::fromEdge);
    EXPECT_FALSE(controller.cursor.get() || controller.snap.get() || controller.dragTarget.get() ||
                 controller.boxStart.get() || controller.liveMirrorAxisId.get() || controller.liveRepeat.get() ||
                 controller.hovered.get() || controller.pendingDimensionLine.get());
    EXPECT_TRUE(controller.pendingPoints->empty() && controller.pendingPointIds->empty());
    EXPECT_TRUE(controller.statusHint->empty() && controller.textToPlace->empty());
    EXPECT_EQ(Snaps::all.rawValue, 2047);
}

TEST(SketchController, ToolChangesResetTheSecondWayOnlyOnARealChange) {
    SketchController controller;
    int told = 0;
    auto watch = controller.tool.observe([&] { ++told; });
    controller.setTool(SketchTool::rectangle);
    EXPECT_EQ(told, 1);
    controller.toolMode.set(SketchController::ToolMode::fromCentre);

    controller.setTool(SketchTool::rectangle);  // the same tool: silent, mode kept
    EXPECT_EQ(told, 1);
    EXPECT_EQ(controller.toolMode.get(), SketchController::ToolMode::fromCentre);

    controller.setTool(SketchTool::circle);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(controller.toolMode.get(), SketchController::ToolMode::fromEdge);

    // Already the first way: the mode is not assigned again.
    const auto modeTold = controller.toolMode.notifications();
    controller.setTool(SketchTool::line);
    EXPECT_EQ(controller.toolMode.notifications(), modeTold);
}

TEST(SketchController, EqualAssignmentsAreSilent) {
    SketchController controller;
    auto original = controller.sketch.get();
    int sketchTold = 0;
    auto watchSketch = controller.sketch.observe([&] { ++sketchTold; });
    original->addPoint(1, 2);  // new content, same object
    controller.setSketch(original);
    EXPECT_EQ(sketchTold, 0);
    auto other = std::make_shared<Sketch>(3, SketchPlane::datum(SketchPlane::Base::xz, 0));
    controller.setSketch(other);
    EXPECT_EQ(sketchTold, 1);
    EXPECT_EQ(controller.sketch.get(), other);

    controller.setPickedRegionSeeds({{1, 2}, {3, 4}});
    const auto seedsTold = controller.pickedRegionSeeds.notifications();
    controller.setPickedRegionSeeds({{1, 2}, {3, 4}});
    EXPECT_EQ(controller.pickedRegionSeeds.notifications(), seedsTold);
    controller.setPickedRegionSeeds({{1, 2}, {3, 4.5}});
    EXPECT_EQ(controller.pickedRegionSeeds.notifications(), seedsTold + 1);

    controller.setSelection({SketchSelection::line(4), SketchSelection::point(2)});
    const auto selectionTold = controller.selection.notifications();
    controller.setSelection({SketchSelection::point(2), SketchSelection::line(4)});
    EXPECT_EQ(controller.selection.notifications(), selectionTold);
    EXPECT_EQ(controller.selectedLineIds(), std::vector<std::int64_t>{4});

    const auto gridTold = controller.gridSpacing.notifications();
    controller.setGridSpacing(5);
    EXPECT_EQ(controller.gridSpacing.notifications(), gridTold);
}

TEST(SketchController, LiveMirrorAndRepeatExcludeEachOther) {
    SketchController controller;
    controller.setLiveMirrorAxis(7);
    controller.setLiveRepeat(SketchController::LiveRepeat::linear(3, {5, 0}));
    EXPECT_FALSE(controller.liveMirrorAxisId.get());
    controller.setLiveMirrorAxis(9);
    EXPECT_FALSE(controller.liveRepeat.get());
    EXPECT_EQ(controller.liveMirrorAxisId.get(), 9);
    controller.setLiveRepeat(std::nullopt);  // clearing one leaves the other
    EXPECT_EQ(controller.liveMirrorAxisId.get(), 9);
}

TEST(SketchController, EffectiveSnapsFollowMasterSwitchAndOverride) {
    SketchController controller;
    controller.applySnapPreferences(Prefs(true, true, true, Snaps::midpoint | Snaps::centre));
    struct Case {
        bool snapping, override, effective;
    };
    for (const Case& test :
         {Case{true, false, true}, Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
        controller.setSnapOverride(test.override);
        controller.setSnappingEnabled(test.snapping);
        EXPECT_EQ(controller.snapToGrid.get(), test.effective);
        EXPECT_EQ(controller.polarTracking.get(), test.effective);
        EXPECT_EQ(controller.objectSnaps.get(), test.effective ? Snaps::midpoint | Snaps::centre : Snaps());
    }
    // The saved choices do not change with the override.
    EXPECT_EQ(controller.snapPreferences(), Prefs(false, true, true, Snaps::midpoint | Snaps::centre));
}

TEST(SketchController, RefreshResnapsTheCursor) {
    SketchController controller;
    controller.cursor.set(Point2D{10.4, 3.9});
    controller.applySnapPreferences(Prefs(true, true, true, Snaps::all));
    ASSERT_TRUE(controller.snap.get());
    EXPECT_EQ(controller.snap.get()->kind, SketchSnap::Kind::grid);
    EXPECT_EQ(controller.snap.get()->position, (Point2D{10, 5}));
    EXPECT_EQ(controller.snappedCursor(), (Point2D{10, 5}));

    // Snapping already on: applying still refreshes and tells the snap's observers.
    const auto snapTold = controller.snap.notifications();
    controller.applySnapPreferences(Prefs(true, true, true, Snaps::all));
    EXPECT_EQ(controller.snap.notifications(), snapTold + 1);

    // Holding the override turns everything off: free at the pointer.
    controller.setSnapOverride(true);
    EXPECT_EQ(controller.snap.get()->kind, SketchSnap::Kind::free);
    EXPECT_EQ(controller.snap.get()->position, (Point2D{10.4, 3.9}));
    // The same override again is not a change, so no refresh.
    const auto afterOverride = controller.snap.notifications();
    controller.setSnapOverride(true);
    EXPECT_EQ(controller.snap.notifications(), afterOverride);
    controller.setSnapOverride(false);
    EXPECT_EQ(controller.snap.get()->kind, SketchSnap::Kind::grid);
}

TEST(SketchController, SetObjectSnapAddsRemovesAndAlwaysTells) {
    SketchController controller;
    controller.applySnapPreferences(Prefs(true, false, true, Snaps()));
    controller.setObjectSnap(Snaps::tangent | Snaps::quadrant, true);
    EXPECT_EQ(controller.objectSnapPreference.get().rawValue, 40);
    EXPECT_EQ(controller.objectSnaps.get().rawValue, 40);
    controller.setObjectSnap(Snaps::quadrant, false);
    EXPECT_EQ(controller.objectSnapPreference.get(), Snaps::tangent);

    const auto told = controller.objectSnapPreference.notifications();
    controller.setObjectSnap(Snaps::midpoint, false);  // not set: nothing changes, still tells
    EXPECT_EQ(controller.objectSnapPreference.get(), Snaps::tangent);
    EXPECT_EQ(controller.objectSnapPreference.notifications(), told + 1);
}

TEST(SnapPreferences, ReadFromTheSettingsStore) {
    auto store = makeMemoryUserDefaults();
    EXPECT_EQ(Prefs(*store), Prefs(true, false, true, Snaps::all));

    store->set("objectSnaps", 0);
    store->set("snapToGrid", std::string("yes"));
    store->set("snapEnabled", false);
    store->set("polarTracking", 1);  // a number is not a Boolean
    EXPECT_EQ(Prefs(*store), Prefs(false, false, true, Snaps()));

    store->set("objectSnaps", 4096 + 3);  // unknown bits kept
    store->set("snapToGrid", true);
    EXPECT_EQ(Prefs(*store), Prefs(false, true, true, Snaps(4099)));

    store->set("objectSnaps", std::string("2047"));
    EXPECT_EQ(Prefs(*store).objects, Snaps::all);
}

TEST(SnapPreferences, WriteAndEquality) {
    auto store = makeMemoryUserDefaults();
    const Prefs chosen(false, true, false, Snaps::alignment | Snaps::extension);
    chosen.write(*store);
    EXPECT_EQ(store->get<bool>("snapEnabled"), false);
    EXPECT_EQ(store->get<std::int64_t>("objectSnaps"), 384);
    EXPECT_EQ(Prefs(*store), chosen);
    EXPECT_NE(chosen, Prefs(false, true, false, Snaps::alignment));  // one bit apart
}

TEST(SketchSnap, LabelsAndMenu) {
    const std::pair<SketchSnap::Kind, const char*> labels[] = {
        {SketchSnap::Kind::free, ""},
        {SketchSnap::Kind::grid, "grid"},
        {SketchSnap::Kind::existingPoint, "point"},
        {SketchSnap::Kind::horizontal, "horizontal"},
        {SketchSnap::Kind::vertical, "vertical"},
        {SketchSnap::Kind::midpoint, "midpoint"},
        {SketchSnap::Kind::center, "center"},
        {SketchSnap::Kind::alignHorizontal, "horizontal"},
        {SketchSnap::Kind::alignVertical, "vertical"},
        {SketchSnap::Kind::alignIntersection, "intersection"},
        {SketchSnap::Kind::lineExtension, "extension"},
        {SketchSnap::Kind::polar, "polar"},
        {SketchSnap::Kind::quadrant, "quadrant"},
        {SketchSnap::Kind::tangent, "tangent"},
        {SketchSnap::Kind::perpendicular, "perpendicular"},
        {SketchSnap::Kind::equalRadius, "equal radius"},
        {SketchSnap::Kind::intersection, "intersection"},
        {SketchSnap::Kind::centred, "centred"},
    };
    for (const auto& [kind, label] : labels) EXPECT_EQ(SketchSnap::label(kind), label);

    std::int64_t bits = 0, expected = 1;
    for (const auto& [snaps, label] : Snaps::menuItems()) {
        EXPECT_EQ(snaps.rawValue, expected) << label;
        bits |= snaps.rawValue;
        expected *= 2;
    }
    EXPECT_EQ(bits, Snaps::all.rawValue);
    EXPECT_EQ(Snaps::menuItems().front().second, "Endpoints & points");
    EXPECT_EQ(Snaps::menuItems()[9].second, "Centred between");
}

TEST(SketchController, WorldPointsFollowTheSketchPlane) {
    SketchController controller;
    controller.setSketch(std::make_shared<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xz, 4)));
    const auto vertices = controller.worldPoints({{1, 2}, {3, -1}});
    ASSERT_EQ(vertices.size(), 2u);
    const MKVec3 expected = controller.sketch.get()->plane->worldPoint(1, 2);
    EXPECT_FLOAT_EQ(vertices[0][0], static_cast<float>(expected.x));
    EXPECT_FLOAT_EQ(vertices[0][1], static_cast<float>(expected.y));
    EXPECT_FLOAT_EQ(vertices[0][2], static_cast<float>(expected.z));
}

}  // namespace
}  // namespace morvo
