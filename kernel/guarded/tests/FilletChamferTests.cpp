#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/guarded/tests/GuardedTestUtil.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>

namespace morvo {
namespace {

using namespace guardedtest;

// Box faces from the stock builder are stock|?0 … stock|?5 in the order
// x min, x max, y min, y max, z min, z max.
MKShapeRef box(double x, double y, double z) { return MKKernel::boxFromX(0, 0, 0, x, y, z); }

const std::string kNearVertical = "stock|?0^stock|?2";  // at x 0, y 0
const std::string kFarVertical = "stock|?1^stock|?2";   // at x max, y 0
const std::string kTopFront = "stock|?2^stock|?5";      // along x at y 0, z max

TEST(Fillet, AllEdgesOfABoxRoundAtOnceAndNameTheirFaces) {
    const MKShapeRef body = box(40, 30, 20);
    std::int64_t skipped = -1;
    std::vector<std::int64_t> rejected{7};
    KernelError error;
    const MKShapeRef rounded = MKKernel::filletAllEdgesOf(body, 3, "F", &skipped, &rejected, &error);
    ASSERT_TRUE(rounded) << error.sentence;
    EXPECT_EQ(skipped, 0);
    EXPECT_TRUE(rejected.empty());
    EXPECT_TRUE(MKKernel::isValid(rounded));
    EXPECT_EQ(rounded->faceCount(), 26);
    for (const std::string& edge : body->edgeNamesById()) EXPECT_TRUE(hasName(rounded, "F|f|" + edge)) << edge;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(hasName(rounded, "stock|?" + std::to_string(i)));
    EXPECT_TRUE(hasName(rounded, "F|?0"));  // the corner patches

    EXPECT_EQ(MKKernel::largestWorkingFilletRadiusFor({}, body, 3), 3);
    const double largest = MKKernel::largestWorkingFilletRadiusFor({}, body, 50);
    EXPECT_GT(largest, 5);
    EXPECT_LT(largest, 10);
    EXPECT_NEAR(largest * 100, std::round(largest * 100), 1e-6);
    EXPECT_EQ(MKKernel::largestWorkingFilletRadiusFor({}, body, 0), 0);
    EXPECT_EQ(MKKernel::largestWorkingFilletRadiusFor({"gone^away"}, body, 3), 0);
}

TEST(Fillet, RefusalsCarryTheirCodes) {
    KernelError error;
    const MKShapeRef ball = wrapShape(BRepPrimAPI_MakeSphere(5).Shape());
    std::int64_t skipped = -1;
    EXPECT_FALSE(MKKernel::filletAllEdgesOf(ball, 1, "F", &skipped, nullptr, &error));
    EXPECT_EQ(error.code, 20);
    EXPECT_EQ(error.sentence, "No filletable edges");
    EXPECT_EQ(skipped, 0);

    std::int64_t lost = -1;
    skipped = -1;
    EXPECT_FALSE(
        MKKernel::filletEdgesNamed({"a^b", "c^d"}, box(10, 10, 10), 1, 0, "F", &lost, &skipped, nullptr, &error));
    EXPECT_EQ(error.code, 26);
    EXPECT_EQ(error.sentence, "No selected edges still exist on this shape");
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(error.domain, "com.velkor.morvo.kernel");

    // Too large for every edge.
    EXPECT_FALSE(
        MKKernel::filletEdgesNamed({kTopFront}, box(40, 30, 2), 25, 0, "F", nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error.code, 20);
    EXPECT_EQ(error.sentence, "Fillet failed on every edge — try a smaller radius");
}

TEST(Fillet, EdgeThatWillNotRoundIsLeftOutAndFoundInTheResult) {
    // On a 2 mm plate a radius of 3 rounds the vertical corners but not the
    // top edge between them.
    const MKShapeRef plate = box(40, 30, 2);
    std::int64_t lost = -1, skipped = -1;
    std::vector<std::int64_t> rejected;
    KernelError error;
    const MKShapeRef rounded = MKKernel::filletEdgesNamed({kNearVertical, kTopFront, kFarVertical, "gone^away"}, plate,
                                                          3, 0, "F", &lost, &skipped, &rejected, &error);
    ASSERT_TRUE(rounded) << error.sentence;
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(hasName(rounded, "F|f|" + kNearVertical));
    EXPECT_TRUE(hasName(rounded, "F|f|" + kFarVertical));
    EXPECT_FALSE(hasName(rounded, "F|f|" + kTopFront));
    ASSERT_EQ(rejected.size(), 1u);
    const auto edgeName = rounded->nameForEdgeId(rejected[0]);
    ASSERT_TRUE(edgeName);
    EXPECT_EQ(*edgeName, kTopFront);
}

TEST(Fillet, LinearRadiusAndUnnamedEdges) {
    const MKShapeRef body = box(40, 30, 20);
    const MKShapeRef constant = MKKernel::filletEdgesNamed({kNearVertical}, body, 5, 5 + 1e-10, "F");
    const MKShapeRef linear = MKKernel::filletEdgesNamed({kNearVertical}, body, 1, 5, "F");
    ASSERT_TRUE(constant && linear);
    EXPECT_GT(MKKernel::volumeOf(linear), MKKernel::volumeOf(constant));
    const double cut = 40.0 * 30 * 20 - MKKernel::volumeOf(constant);
    EXPECT_NEAR(cut, (25 - M_PI * 25 / 4) * 20, 1e-3);

    const MKShapeRef bare = wrapShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const MKShapeRef rounded = MKKernel::filletAllEdgesOf(bare, 1, "F");
    ASSERT_TRUE(rounded);
    EXPECT_TRUE(hasName(rounded, "F|f|e0"));
    EXPECT_TRUE(hasName(rounded, "F|f|e11"));
}

TEST(Chamfer, AllAtOnceNamesBevelsAsLeftoversEdgeByEdgeByTheirEdges) {
    std::int64_t lost = -1, skipped = -1;
    KernelError error;
    const MKShapeRef body = box(40, 30, 20);
    const MKShapeRef once =
        MKKernel::chamferEdgesNamed({kNearVertical, kTopFront, kFarVertical}, body, 2, "C", &lost, &skipped, &error);
    ASSERT_TRUE(once) << error.sentence;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(skipped, 0);
    for (const std::string& name : once->faceNamesById()) EXPECT_EQ(name.find("|c|"), std::string::npos) << name;
    EXPECT_TRUE(hasName(once, "C|?0"));

    const MKShapeRef plate = box(40, 30, 2);
    const MKShapeRef some =
        MKKernel::chamferEdgesNamed({kNearVertical, kTopFront, kFarVertical}, plate, 3, "C", &lost, &skipped, &error);
    ASSERT_TRUE(some) << error.sentence;
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(hasName(some, "C|c|" + kNearVertical));
    EXPECT_TRUE(hasName(some, "C|c|" + kFarVertical));
    EXPECT_FALSE(hasName(some, "C|c|" + kTopFront));
}

TEST(Chamfer, RefusalsCarryTheirCodes) {
    std::int64_t lost = -1, skipped = -1;
    KernelError error;
    EXPECT_FALSE(MKKernel::chamferEdgesNamed({"a^b", "c^d", "e^f"}, box(10, 10, 10), 1, "C", &lost, &skipped, &error));
    EXPECT_EQ(error.code, 60);
    EXPECT_EQ(error.sentence, "No selected edges still exist on this shape");
    EXPECT_EQ(lost, 3);
    EXPECT_EQ(skipped, 0);

    EXPECT_FALSE(MKKernel::chamferEdgesNamed({kTopFront}, box(40, 30, 2), 25, "C", &lost, &skipped, &error));
    EXPECT_EQ(error.code, 61);
    EXPECT_EQ(error.sentence, "Chamfer failed on every edge — try a smaller distance");
}

}  // namespace
}  // namespace morvo
