#include <gtest/gtest.h>

#include "model/print/tests/PrintTestShapes.h"
#include "print/PrintingState.h"

namespace morvo {
namespace {

using Kind = PrintCheck::Finding::Kind;

PrintCheck checked(const MKShapeRef& shape, double angle, double wall) {
    auto mesh = MKKernel::tessellate(shape, 0.05);
    EXPECT_TRUE(mesh);
    return PrintCheck::compute(shape, *mesh, angle, wall);
}

TEST(PrintCheck, TheCapsTwoUndersidesOverhangAndTheBottomOnTheBedDoesNot) {
    const auto shape = test::capOnStem();
    ASSERT_TRUE(shape);
    for (double angle : {45.0, 60.0}) {
        const auto check = checked(shape, angle, 0.8);
        EXPECT_EQ(check.overhang, angle);
        ASSERT_EQ(check.findings.size(), 2u) << check.summary();
        for (const auto& finding : check.findings) {
            EXPECT_EQ(finding.kind, Kind::overhang);
            EXPECT_NEAR(finding.measure, 90, 1e-6);
            double x, y, z;
            ASSERT_TRUE(shape->centerOfFaceId(finding.faceId, &x, &y, &z));
            EXPECT_NEAR(z, 10, 1e-9);
        }
        EXPECT_EQ(check.overhangs().size(), 2u);
        EXPECT_TRUE(check.thinWalls().empty());
    }
    EXPECT_EQ(checked(shape, 45, 0.8).summary(),
              "Print check \u2014 2 faces overhang past 45\u00b0 (worst 90\u00b0) \u2014 red, needs support or a "
              "different orientation");
}

TEST(PrintCheck, AFinThinnerThanTheMinimumFlagsItsTwoSides) {
    const auto check = checked(test::finOnBlock(), 45, 0.8);
    ASSERT_EQ(check.findings.size(), 2u) << check.summary();
    for (const auto& finding : check.findings) {
        EXPECT_EQ(finding.kind, Kind::thinWall);
        EXPECT_NEAR(finding.measure, 0.5, 1e-6);
    }
    EXPECT_EQ(check.summary(),
              "Print check \u2014 2 walls under 0.8 (thinnest 0.50) \u2014 orange, will not print solid");
}

TEST(PrintCheck, SummaryCountsInTheSingularAndJoinsBothParts) {
    PrintCheck check;
    check.overhang = 50;
    check.minimumWall = 1.25;
    EXPECT_EQ(check.summary(), "Print check \u2014 nothing overhangs past 50\u00b0 and no wall is under 1.25");
    check.findings = {{3, Kind::overhang, 62.4}, {5, Kind::thinWall, 0.456}};
    EXPECT_EQ(check.summary(),
              "Print check \u2014 1 face overhang past 50\u00b0 (worst 62\u00b0) \u2014 red, needs support or a "
              "different orientation \u00b7 1 wall under 1.25 (thinnest 0.46) \u2014 orange, will not print solid");
}

TEST(PrintCheck, AFaceWithCancellingNormalsOrNoPointGetsNoFinding) {
    const auto shape = test::raisedBox(0, 0, 10, 10, 0, 10, "b");
    auto mesh = *MKKernel::tessellate(shape, 0.05);
    // Every face's normals zeroed: nothing to judge, nothing found.
    std::fill(mesh.normals.begin(), mesh.normals.end(), 0);
    EXPECT_TRUE(PrintCheck::compute(shape, mesh, 45, 50).findings.empty());
    // A face id the shape does not have.
    auto stray = *MKKernel::tessellate(shape, 0.05);
    for (auto& face : stray.faces) face.faceId += 100;
    EXPECT_TRUE(PrintCheck::compute(shape, stray, 45, 50).findings.empty());
}

}  // namespace
}  // namespace morvo
