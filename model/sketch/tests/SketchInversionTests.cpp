#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;
using test::drawRectangle;

namespace {

using Seeds = std::vector<Point2D>;

// A 100 × 60 rectangle with a circular hole of radius 10 about (50, 30).
struct PlateWithHole : ::testing::Test {
    Sketch sketch{1, SketchPlane{}};
    std::int64_t hole = 0;
    void SetUp() override {
        drawRectangle(sketch, 0, 0, 100, 60);
        hole = sketch.addCircle(sketch.addPoint(50, 30), 10);
    }
    std::size_t loopCount() const {
        const auto profile = sketch.profileLoops();
        const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
        return loops ? loops->size() : 0;
    }
};

}  // namespace

TEST_F(PlateWithHole, ToggleInvertedFlipsOnlyCircles) {
    const auto line = sketch.lines.get().front().id;
    sketch.toggleInverted({SketchSelection::circle(hole), SketchSelection::line(line), SketchSelection::circle(999)});
    EXPECT_TRUE(sketch.circle(hole)->isInverted);
    EXPECT_FALSE(sketch.line(line)->isConstruction);
    EXPECT_EQ(loopCount(), 1u);  // the inverted circle no longer cuts the plate
    sketch.toggleInverted({SketchSelection::circle(hole)});
    EXPECT_FALSE(sketch.circle(hole)->isInverted);
    EXPECT_EQ(loopCount(), 2u);
}

TEST_F(PlateWithHole, SeedsToggleByArea) {
    sketch.toggleRegionSeeds({{10, 10}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{10, 10}}));
    // Another point of the same ring takes the seed away again.
    sketch.toggleRegionSeeds({{90, 50}});
    EXPECT_TRUE(sketch.invertedSeeds.get().empty());

    // The ring and the hole are different areas; outside every loop is one more.
    sketch.toggleRegionSeeds({{10, 10}, {50, 30}, {-5, -5}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{10, 10}, {50, 30}, {-5, -5}}));
    sketch.toggleRegionSeeds({{200, 200}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{10, 10}, {50, 30}}));

    // Two points of one area in one call cancel out.
    sketch.toggleRegionSeeds({{-1, -1}, {300, 0}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{10, 10}, {50, 30}}));
}

TEST_F(PlateWithHole, SignaturesSeeLoopsTheSeedsHide) {
    // With the hole's area inverted its loop leaves the profile, yet a point
    // in the hole must still be told apart from a point in the ring.
    sketch.toggleRegionSeeds({{50, 30}});
    ASSERT_EQ(loopCount(), 1u);
    sketch.toggleRegionSeeds({{10, 10}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{50, 30}, {10, 10}}));
    sketch.toggleRegionSeeds({{55, 30}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{10, 10}}));
}

TEST(SketchInversion, AFailingProfileKeepsTheSeeds) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 0), c = sketch.addPoint(10, 10);
    sketch.addLine(a, b);
    sketch.addLine(b, c);
    sketch.invertedSeeds.set({{1, 1}});
    int told = 0;
    auto watch = sketch.invertedSeeds.observe([&] { ++told; });
    sketch.toggleRegionSeeds({{5, 5}, {1, 1}});
    EXPECT_EQ(sketch.invertedSeeds.get(), (Seeds{{1, 1}}));
    EXPECT_EQ(told, 0);
}
