#include "kernel/MKKernel.h"
#include "kernel/guarded/tests/GuardedTestUtil.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

using namespace guardedtest;

void expectAllNamed(const MKShapeRef& shape, const std::string& tag) {
    const auto names = shape->faceNamesById();
    ASSERT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], tag + "|?" + std::to_string(i));
}

TEST(ToolBodies, StockBoxAndSweptTool) {
    KernelError error;
    EXPECT_FALSE(MKKernel::boxFromX(0, 0, 0, 100, 50, 0, &error));
    EXPECT_EQ(error.code, 80);
    EXPECT_EQ(error.sentence, "The stock has no size");

    const MKShapeRef stock = MKKernel::boxFromX(0, 0, 0, 100, 50, 20, &error);
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->faceCount(), 6);
    expectAllNamed(stock, "stock");
    EXPECT_NEAR(MKKernel::volumeOf(stock), 100000, 1e-6);

    const MKShapeRef tool = MKKernel::sweptToolOfRadius(3, 0, 0, 0, 10, 0, 0, &error);
    ASSERT_TRUE(tool);
    expectAllNamed(tool, "tool");
    EXPECT_NEAR(MKKernel::volumeOf(tool), M_PI * 9 * 10, 1e-6);
    const Box box = boxOf(tool);
    EXPECT_NEAR(box.min[0], 0, 1e-6);
    EXPECT_NEAR(box.max[0], 10, 1e-6);
    EXPECT_NEAR(box.size(1), 6, 1e-6);
    EXPECT_NEAR(box.size(2), 6, 1e-6);

    for (const auto& bad : {std::array<double, 4>{0, 10, 0, 0}, {3, 0, 0, 0}}) {
        EXPECT_FALSE(MKKernel::sweptToolOfRadius(bad[0], 0, 0, 0, bad[1], bad[2], bad[3], &error));
        EXPECT_EQ(error.code, 81);
        EXPECT_EQ(error.sentence, "A swept tool needs a radius and a move");
    }
}

TEST(ToolBodies, BandAlongARunIsAStadiumBelowThePlane) {
    KernelError error;
    const MKBytes run = packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 20, 0)});
    const MKShapeRef band = MKKernel::toolBandAlongRun(run, planeAtZ(3), 2, 5, &error);
    ASSERT_TRUE(band) << error.sentence;
    expectAllNamed(band, "band");
    const Box box = boxOf(band);
    EXPECT_NEAR(box.size(0), 24, 1e-6);
    EXPECT_NEAR(box.size(1), 4, 1e-6);
    EXPECT_NEAR(box.min[2], -2, 1e-6);
    EXPECT_NEAR(box.max[2], 3, 1e-6);
    EXPECT_NEAR(MKKernel::volumeOf(band), (20 * 4 + M_PI * 4) * 5, 1e-4);

    // An arc run: a quarter turn clockwise from (0, 10) to (10, 0) about the origin.
    const MKBytes bend = packRecords(std::vector<MKProfileSeg>{profileArc(0, 10, 10, 0, 0, 0, false)});
    const MKShapeRef curved = MKKernel::toolBandAlongRun(bend, planeAtZ(0), 1, 1, &error);
    ASSERT_TRUE(curved) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(curved), M_PI * (121 - 81) / 4 + M_PI, 1e-3);

    const MKBytes broken = packRecords(std::vector<MKProfileSeg>{profileLine(0, 0, 10, 0), profileLine(12, 0, 20, 0)});
    EXPECT_FALSE(MKKernel::toolBandAlongRun(broken, planeAtZ(0), 2, 5, &error));
    EXPECT_EQ(error.code, 82);
    EXPECT_EQ(error.sentence, "The run does not join up");
    EXPECT_FALSE(MKKernel::toolBandAlongRun(run, planeAtZ(0), 0, 5, &error));
    EXPECT_EQ(error.sentence, "A tool band needs a radius and a thickness");
}

TEST(ToolBodies, BandAroundALoop) {
    KernelError error;
    const MKBytes circle = packRecords(quarterCircle(0, 0, 10));
    const MKShapeRef ring = MKKernel::toolBandAlongLoop(circle, planeAtZ(0), 2, 5, &error);
    ASSERT_TRUE(ring) << error.sentence;
    expectAllNamed(ring, "band");
    EXPECT_NEAR(MKKernel::volumeOf(ring), M_PI * (144 - 64) * 5, 1e-4);
    const MKShapeRef disc = MKKernel::toolBandAlongLoop(circle, planeAtZ(0), 10, 5, &error);
    ASSERT_TRUE(disc);
    EXPECT_NEAR(MKKernel::volumeOf(disc), M_PI * 400 * 5, 1e-4);

    const MKBytes rect = packRecords(rectangle(0, 0, 20, 10));
    const MKShapeRef own = MKKernel::toolBandAlongLoop(rect, planeAtZ(0), 0, 5, &error);
    ASSERT_TRUE(own);
    EXPECT_NEAR(MKKernel::volumeOf(own), 1000, 1e-6);
    EXPECT_NEAR(boxOf(own).min[2], -5, 1e-6);

    const MKShapeRef band = MKKernel::toolBandAlongLoop(rect, planeAtZ(0), 1, 2, &error);
    ASSERT_TRUE(band) << error.sentence;
    EXPECT_NEAR(MKKernel::volumeOf(band), ((200 + 60 + M_PI) - 18 * 8) * 2, 1e-4);

    const MKBytes slot = packRecords(rectangle(0, 0, 20, 3));
    EXPECT_FALSE(MKKernel::toolBandAlongLoop(slot, planeAtZ(0), 2, 5, &error));
    EXPECT_EQ(error.code, 82);
    EXPECT_EQ(error.sentence, "Tool band failed: narrower than the tool");

    EXPECT_FALSE(MKKernel::toolBandAlongLoop(rect, planeAtZ(0), -1, 5, &error));
    EXPECT_EQ(error.sentence, "A tool band needs a radius and a thickness");
    EXPECT_FALSE(MKKernel::toolBandAlongLoop(MKBytes{}, planeAtZ(0), 0, 5, &error));
    EXPECT_TRUE(error.code == 10 || error.code == 14) << error.code;  // the profile builder's own refusal
}

}  // namespace
}  // namespace morvo
