#include <gtest/gtest.h>

#include <algorithm>

#include "model/parttools/SketchTextTool.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

using namespace morvo;

namespace {

struct TextTool : ::testing::Test {
    SketchController controller;
    Sketch& sketch = *controller.sketch.get();
    int pushes = 0, drops = 0;

    TextTool() {
        controller.willMutate = [this] { ++pushes; };
        controller.didRejectMutation = [this] { ++drops; };
        controller.setTool(SketchTool::text);
        controller.setTextToPlace("AO");
    }
};

TEST_F(TextTool, OutlinesBecomeClosedChainsOfLines) {
    // A square whose closing point repeats its first, a triangle, and two
    // slivers that cannot close.
    const std::vector<TextOutline> outlines = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1e-10, 0}},
                                               {{2, 0}, {3, 0}, {2, 1}},
                                               {{4, 0}, {5, 0}},
                                               {{6, 0}, {7, 0}, {6, 0}}};
    EXPECT_EQ(writeTextLoops(controller, outlines), 2);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(drops, 0);
    const auto& points = sketch.points.get();
    const auto& lines = sketch.lines.get();
    ASSERT_EQ(points.size(), 7u);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(sketch.constraints->empty());
    EXPECT_EQ(points[3].position(), (Point2D{0, 1}));  // the repeated closing point is gone
    EXPECT_EQ(lines[3].start, points[3].id);
    EXPECT_EQ(lines[3].end, points[0].id);  // and the last line returns to the first
    EXPECT_EQ(lines[6].end, points[4].id);
    EXPECT_LT(points[3].id, lines[0].id);  // a loop's points come before its lines
    for (const auto& l : lines) EXPECT_FALSE(l.isConstruction);

    // Only slivers: nothing written and the undo step dropped again.
    EXPECT_EQ(writeTextLoops(controller, {{{0, 0}, {1, 0}}}), 0);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(writeTextLoops(controller, {}), 0);
    EXPECT_EQ(pushes, 2);
}

TEST_F(TextTool, AWordLandsAtThePointAtItsCapHeight) {
    // Two outlines and two counters; every point starts one line and ends one.
    EXPECT_EQ(controller.placeText({5, 5}), 4);
    const auto& points = sketch.points.get();
    const auto& lines = sketch.lines.get();
    EXPECT_EQ(lines.size(), points.size());
    for (const auto& p : points) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const SketchLine& l) { return l.start == p.id; }), 1);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const SketchLine& l) { return l.end == p.id; }), 1);
    }

    // The word closes into a profile: four loops, no loose ends.
    const auto profile = sketch.profileLoops();
    ASSERT_TRUE(std::holds_alternative<std::vector<std::vector<MKProfileSeg>>>(profile));
    EXPECT_EQ(std::get<std::vector<std::vector<MKProfileSeg>>>(profile).size(), 4u);
    EXPECT_TRUE(sketch.looseEnds().empty());

    controller.setTextToPlace("H");
    for (const double height : {10.0, 25.0}) {
        controller.setTextHeight(height);
        double top = -1e9, bottom = 1e9;
        for (const auto& loop : sketchTextOutlines(controller, {3, 7}))
            for (const auto& p : loop) {
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
            }
        EXPECT_NEAR(bottom, 7, 0.02 * height);
        EXPECT_NEAR(top, 7 + height, 0.02 * height);
    }
}

TEST_F(TextTool, NothingIsLetteredWithoutAWordAHeightOrTheTool) {
    controller.setTextHeight(0.1);
    EXPECT_TRUE(sketchTextOutlines(controller, {0, 0}).empty());
    controller.setTextHeight(10);
    controller.setTextToPlace("");
    EXPECT_TRUE(sketchTextOutlines(controller, {0, 0}).empty());
    controller.setTextToPlace("AO");
    controller.setTool(SketchTool::line);
    EXPECT_TRUE(sketchTextOutlines(controller, {0, 0}).empty());
    EXPECT_EQ(controller.placeText({0, 0}), 0);
    EXPECT_EQ(pushes, 0);
}

}  // namespace
