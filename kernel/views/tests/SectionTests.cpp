#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/exchange/tests/TestShapes.h"

namespace morvo {
namespace {

MKPlane plane(double ox, double oy, double oz, double nx, double ny, double nz, double ux = 1, double uy = 0,
              double uz = 0) {
    MKPlane p;
    p.originX = ox, p.originY = oy, p.originZ = oz;
    p.normalX = nx, p.normalY = ny, p.normalZ = nz;
    p.uX = ux, p.uY = uy, p.uZ = uz;
    return p;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SectionCut, ThroughTheMiddleNamesTheNewFaceSection) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 10, 10);
    KernelError error;
    const MKShapeRef upper = MKKernel::clipShape(box, plane(0, 0, 4, 0, 0, 1), &error);
    ASSERT_TRUE(upper) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(upper), 20 * 10 * 6, 1e-6);
    EXPECT_EQ(sorted(upper->faceNamesById()),
              (std::vector<std::string>{"section|?0", "t|end", "t|s|L0S0", "t|s|L0S1", "t|s|L0S2", "t|s|L0S3"}));
    const std::int64_t cut = upper->faceIdForName("section|?0");
    ASSERT_GT(cut, 0);

    // The outline of the cut face, read back in the same plane: the rectangle.
    const std::vector<MKBytes> loops = MKKernel::sectionLoopsOf(upper, plane(0, 0, 4, 0, 0, 1));
    ASSERT_EQ(loops.size(), 1u);
    std::vector<MKPoint2> corners = unpackRecords<MKPoint2>(loops[0]);
    ASSERT_EQ(corners.size(), 4u);
    std::sort(corners.begin(), corners.end(),
              [](const MKPoint2& a, const MKPoint2& b) { return a.u != b.u ? a.u < b.u : a.v < b.v; });
    const MKPoint2 expected[] = {{0, 0}, {0, 10}, {20, 0}, {20, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].u, expected[i].u, 1e-9);
        EXPECT_NEAR(corners[i].v, expected[i].v, 1e-9);
    }
}

TEST(SectionCut, PlaneMissingTheShape) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 10, 10);
    const MKShapeRef kept = MKKernel::clipShape(box, plane(0, 0, -1, 0, 0, 1));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->faceNamesById(), box->faceNamesById());
    const MKShapeRef gone = MKKernel::clipShape(box, plane(0, 0, 11, 0, 0, 1));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->faceCount(), 0);
}

TEST(SectionCut, ZeroNormalIsAKernelFailure) {
    KernelError error;
    EXPECT_FALSE(MKKernel::clipShape(testshapes::box(0, 0, 1, 1, 1), plane(0, 0, 0, 0, 0, 0), &error));
    EXPECT_EQ(error.code, 31);
    EXPECT_EQ(error.sentence, "Section failed: gp_Dir() - input vector has zero norm");
}

TEST(SectionLoops, FacesInThePlaneEitherWayRound) {
    // The start cap lies in z = 0 facing down; it counts for an upward plane.
    const MKShapeRef box = testshapes::box(0, 0, 20, 10, 10);
    EXPECT_EQ(MKKernel::sectionLoopsOf(box, plane(0, 0, 0, 0, 0, 1)).size(), 1u);
    EXPECT_EQ(MKKernel::sectionLoopsOf(box, plane(0, 0, 10, 0, 0, -1)).size(), 1u);
    EXPECT_TRUE(MKKernel::sectionLoopsOf(box, plane(0, 0, 5, 0, 0, 1)).empty());
    EXPECT_TRUE(MKKernel::sectionLoopsOf(box, plane(0, 0, 0, 0, 0, 0)).empty());

    // A plate with a hole gives its outer loop and the hole's loop.
    const MKShapeRef plate = MKKernel::extrudeLoops(
        {testshapes::polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}), testshapes::circle(20, 20, 5)},
        testshapes::xyPlane(), 10, false, "p");
    EXPECT_EQ(MKKernel::sectionLoopsOf(plate, plane(0, 0, 10, 0, 0, 1)).size(), 2u);
}

TEST(SectionLoops, CutCylinderFollowsTheCircle) {
    const MKShapeRef cylinder = testshapes::cylinder(3, 4, 10, 20);
    const MKPlane across = plane(0, 0, 7, 0, 0, 1);
    const std::vector<MKBytes> loops = MKKernel::sectionLoopsOf(MKKernel::clipShape(cylinder, across), across);
    ASSERT_EQ(loops.size(), 1u);
    const std::vector<MKPoint2> points = unpackRecords<MKPoint2>(loops[0]);
    EXPECT_GT(points.size(), 16u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const MKPoint2& a = points[i];
        const MKPoint2& b = points[(i + 1) % points.size()];
        EXPECT_NEAR(std::hypot(a.u - 3, a.v - 4), 10, 1e-6);
        // The chord's middle stays within 0.05 of the circle.
        EXPECT_LT(10 - std::hypot((a.u + b.u) / 2 - 3, (a.v + b.v) / 2 - 4), 0.05);
    }
}

TEST(OffsetSection, CutsOnTheRightOfEachLeg) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 20, 10);
    const MKPlane top = plane(0, 0, 0, 0, 0, 1);
    KernelError error;

    // Walking up x = 10, the right-hand side (x > 10) goes.
    const MKShapeRef half =
        MKKernel::clipShape(box, packRecords(std::vector<MKPoint2>{{10, 5}, {10, 15}}), 2, top, &error);
    ASSERT_TRUE(half) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(half), 2000, 1e-6);
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::boundingBoxOf(half, min, max));
    EXPECT_NEAR(max[0], 10, 1e-6);

    // Up, then right along y = 10: the quadrant x > 10, y < 10 goes.
    const MKShapeRef stepped =
        MKKernel::clipShape(box, packRecords(std::vector<MKPoint2>{{10, 5}, {10, 10}, {15, 10}}), 3, top, &error);
    ASSERT_TRUE(stepped) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(stepped), 3000, 1e-6);
    for (const std::string& name : stepped->faceNamesById()) EXPECT_EQ(name.rfind("section|?", 0), 0u);
}

TEST(OffsetSection, RepeatedPointsCutNothingButRenameEveryFace) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 20, 10);
    const MKShapeRef same = MKKernel::clipShape(box, packRecords(std::vector<MKPoint2>{{3, 3}, {3, 3}, {3, 3}}), 3,
                                                plane(0, 0, 0, 0, 0, 1));
    ASSERT_TRUE(same);
    EXPECT_NEAR(MKKernel::volumeOf(same), 4000, 1e-6);
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) expected.push_back("section|?" + std::to_string(i));
    EXPECT_EQ(same->faceNamesById(), expected);
}

TEST(OffsetSection, RefusesShortPathsAndBadFrames) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 20, 10);
    const MKPlane top = plane(0, 0, 0, 0, 0, 1);
    const MKBytes twoPoints = packRecords(std::vector<MKPoint2>{{0, 0}, {1, 1}});
    struct Case {
        MKBytes path;
        std::int64_t count;
        MKPlane frame;
        const char* sentence;
    };
    const Case cases[] = {
        {twoPoints, 1, top, "An offset section needs at least two points"},
        {MKBytes(16), 2, top, "An offset section needs at least two points"},
        {twoPoints, 3, top, "An offset section needs at least two points"},
        {twoPoints, 2, plane(0, 0, 0, 0, 0, 0), "Offset section failed: gp_Dir() - input vector has zero norm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        KernelError error;
        EXPECT_FALSE(MKKernel::clipShape(box, c.path, c.count, c.frame, &error));
        EXPECT_EQ(error.code, 31);
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

}  // namespace
}  // namespace morvo
