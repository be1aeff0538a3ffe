#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/exchange/tests/TestShapes.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

// A circle as one counter-clockwise arc, so the round side is one face (L0S0
// of its loop).
MKBytes wholeCircle(double r) { return packRecords(std::vector<MKProfileSeg>{profileArc(r, 0, r, 0, 0, 0, true)}); }

MKShapeRef rod(double r, double height) {
    return MKKernel::extrudeLoops({wholeCircle(r)}, testshapes::xyPlane(), height, false, "c");
}

// A 20 × 20 plate with a round hole through it; the wall is p|s|L1S0.
MKShapeRef plateWithHole(double r, double height) {
    return MKKernel::extrudeLoops({testshapes::polygon({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}), wholeCircle(r)},
                                  testshapes::xyPlane(), height, false, "p");
}

// Volume a screw-swept trapezoid takes out: its axial area times the path of
// its centroid. `narrow` is the flat at the bottom of the groove, depth from
// the nominal radius (where the groove is `wide`) inward (rod) or outward.
double grooveVolume(double radius, bool hole, double narrow, double wide, double depth, double turns) {
    const double area = (narrow + wide) / 2 * depth;
    const double fromSurface = depth * (wide + 2 * narrow) / (3 * (narrow + wide));
    const double centroid = hole ? radius + fromSurface : radius - fromSurface;
    return area * 2 * kPi * centroid * turns;
}

// The share of points on a ring about the Z axis at height z not inside the shape.
double emptyShareOfRing(const MKShapeRef& shape, double radius, double z) {
    constexpr int kCount = 120;
    int empty = 0;
    for (int i = 0; i < kCount; ++i) {
        const double angle = 2 * kPi * i / kCount;
        if (!shape->containsPointX(radius * std::cos(angle), radius * std::sin(angle), z)) ++empty;
    }
    return double(empty) / kCount;
}

constexpr double kDepthPerPitch = 0.8660254037844386 * 5 / 8;

TEST(Thread, OutsideThreadOnARod) {
    const MKShapeRef body = rod(5, 3);
    KernelError error;
    const MKShapeRef threaded = MKKernel::threadShape(body, "c|s|L0S0", 1, 0, "th", &error);
    ASSERT_TRUE(threaded) << error.sentence;
    EXPECT_TRUE(MKKernel::isValid(threaded));
    // Turns = (3 − 0.875 − 0.002) / 1.
    const double expected = grooveVolume(5, false, 0.25, 0.875, kDepthPerPitch, 2.123);
    EXPECT_NEAR(MKKernel::volumeOf(body) - MKKernel::volumeOf(threaded), expected, expected * 0.02);
    // The groove stops short of both ends, so the rod keeps its caps and size.
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(threaded, min, max));
    EXPECT_NEAR(max[2] - min[2], 3, 1e-3);
    EXPECT_GT(threaded->faceIdForName("c|end"), 0);
    EXPECT_GT(threaded->faceIdForName("c|start"), 0);
    EXPECT_GT(threaded->faceIdForName("th|?0"), 0);
    // Half way down the groove the flanks are 0.5625 pitch apart, so that share
    // of a ring there is empty; just under the groove's bottom nothing is.
    EXPECT_NEAR(emptyShareOfRing(threaded, 5 - kDepthPerPitch / 2, 1.5), 0.5625, 0.03);
    EXPECT_EQ(emptyShareOfRing(threaded, 5 - kDepthPerPitch - 0.05, 1.5), 0);
}

TEST(Thread, InsideThreadInAHoleWithClearance) {
    const MKShapeRef plate = plateWithHole(3, 3);
    KernelError error;
    const MKShapeRef threaded = MKKernel::threadShape(plate, "p|s|L1S0", 1, 0, "th", &error);
    ASSERT_TRUE(threaded) << error.sentence;
    // Turns = (3 − 0.75 − 0.002) / 1.
    const double groove = grooveVolume(3, true, 0.125, 0.75, kDepthPerPitch, 2.248);
    const double removed = MKKernel::volumeOf(plate) - MKKernel::volumeOf(threaded);
    EXPECT_NEAR(removed, groove, groove * 0.02);
    // Half way into the wall the flanks are 7/16 pitch apart.
    EXPECT_NEAR(emptyShareOfRing(threaded, 3 + kDepthPerPitch / 2, 1.5), 0.4375, 0.03);

    // A clearance of 0.2 widens the whole hole as well; the groove then takes
    // only what lies beyond the wider hole.
    const MKShapeRef eased = MKKernel::threadShape(plate, "p|s|L1S0", 1, 0.2, "th", &error);
    ASSERT_TRUE(eased) << error.sentence;
    const double widened = kPi * (3.2 * 3.2 - 9) * 3;
    const double beyond = kDepthPerPitch - 0.2;
    const double outerGroove = grooveVolume(3.2, true, 0.125, 0.125 + 0.625 * beyond / kDepthPerPitch, beyond, 2.248);
    const double easedRemoved = MKKernel::volumeOf(plate) - MKKernel::volumeOf(eased);
    EXPECT_NEAR(easedRemoved, widened + outerGroove, (widened + outerGroove) * 0.02);
    EXPECT_EQ(emptyShareOfRing(eased, 3.15, 0.1), 1);
}

TEST(Thread, ClearanceShavesARod) {
    const MKShapeRef body = rod(4, 3);
    KernelError error;
    const MKShapeRef threaded = MKKernel::threadShape(body, "c|s|L0S0", 0.8, 0.3, "th", &error);
    ASSERT_TRUE(threaded) << error.sentence;
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(threaded, min, max));
    EXPECT_NEAR(max[0], 3.7, 1e-3);
    EXPECT_NEAR(max[2] - min[2], 3, 1e-3);
}

TEST(Thread, Refusals) {
    const MKShapeRef thick = rod(5, 6);
    const MKShapeRef thin = rod(0.5, 6);
    const MKShapeRef box = testshapes::box(0, 0, 10, 10, 10);
    struct Case {
        MKShapeRef body;
        const char* face;
        double pitch, clearance;
        const char* sentence;
    };
    const Case cases[] = {
        {thick, "c|s|L0S0", 0.19, 0, "A thread's pitch is between 0.2 and 20"},
        {thick, "c|s|L0S0", 20.01, 0, "A thread's pitch is between 0.2 and 20"},
        {thick, "c|s|L0S0", NAN, 0, "A thread's pitch is between 0.2 and 20"},
        {thick, "c|s|L0S0", 1, -0.01, "A thread's clearance is under its pitch"},
        {thick, "c|s|L0S0", 1, 1.01, "A thread's clearance is under its pitch"},
        {thick, "c|gone", 1, 0, "The face to thread, c|gone, is no longer on the model"},
        {nullptr, "c|s|L0S0", 1, 0, "The face to thread, c|s|L0S0, is no longer on the model"},
        {box, "t|end", 1, 0, "A thread goes on a round face \u2014 a rod or a hole"},
        {thin, "c|s|L0S0", 1, 0, "A thread this coarse is deeper than the rod is thick"},
        // Pitch 20 and a clearance equal to the pitch pass their own checks.
        {thick, "c|s|L0S0", 20, 20, "A thread this coarse is deeper than the rod is thick"},
        {rod(5, 1.8), "c|s|L0S0", 1, 0, "The face is too short for one turn of a thread this coarse"},
        // In a hole the depth is no limit: radius 0.5 goes on to the length check.
        {plateWithHole(0.5, 1.5), "p|s|L1S0", 1, 0, "The face is too short for one turn of a thread this coarse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.pitch));
        KernelError error;
        EXPECT_FALSE(MKKernel::threadShape(c.body, c.face, c.pitch, c.clearance, "th", &error));
        EXPECT_EQ(error.code, 99);
        EXPECT_EQ(error.sentence, c.sentence);
    }

    // Just long enough for one turn, and the smallest pitch on a small rod.
    KernelError error;
    EXPECT_TRUE(MKKernel::threadShape(rod(5, 1.9), "c|s|L0S0", 1, 0, "th", &error)) << error.sentence;
    EXPECT_TRUE(MKKernel::threadShape(rod(1, 1), "c|s|L0S0", 0.2, 0.2, "th", &error)) << error.sentence;
}

}  // namespace
}  // namespace morvo
