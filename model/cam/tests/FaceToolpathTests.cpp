#include "model/cam/FaceToolpath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/cam/ProfileLoopGeometry.h"

namespace morvo {
namespace {

using Kind = Toolpath::Move::Kind;

FaceToolpathInput faceInput() {
    FaceToolpathInput in;
    in.plane = MKPlane{0, 0, 10, 0, 0, 2, 3, 0, 0};  // lengths made unit inside
    in.toolId = 4;
    in.featureId = 12;
    in.min = {0, 0};
    in.max = {60, 40};
    in.toolRadius = 5;
    in.stepover = 8;
    in.height = 2.5;
    in.stepdown = 1;
    in.feed = 1200;
    in.plunge = 300;
    in.safe = 5;
    return in;
}

std::vector<double> rowsOf(const Toolpath& path) {
    std::vector<double> rows;
    for (const auto& m : path.moves) {
        if (m.kind != Kind::feed || m.feed != 1200) continue;
        if (m.to.z != path.moves.front().to.z) break;  // first level only
        if (rows.empty() || rows.back() != m.to.y) rows.push_back(m.to.y);
    }
    return rows;
}

TEST(FaceToolpath, RowsCoverTheFacePlusTheCutterAndEndOnTheFarEdge) {
    auto path = faceToolpath(faceInput());
    EXPECT_EQ(rowsOf(path), (std::vector<double>{-5, 3, 11, 19, 27, 35, 43, 45}));
    EXPECT_EQ(path.start, (MKVec3{-5, -5, 10 + 2.5 + 5}));
    EXPECT_EQ(path.frame, faceInput().plane);
    EXPECT_EQ(path.materialTop, 2.5);
    EXPECT_EQ(path.operationId, 12);

    // Rows alternate; the step between rows is a feed along v.
    ASSERT_GE(path.moves.size(), 4u);
    EXPECT_EQ(path.moves[1].to, (MKVec3{65, -5, 11.5}));
    EXPECT_EQ(path.moves[2].kind, Kind::feed);
    EXPECT_EQ(path.moves[2].to, (MKVec3{65, 3, 11.5}));
    EXPECT_EQ(path.moves[3].to, (MKVec3{-5, 3, 11.5}));

    auto in = faceInput();
    in.stepover = 100;
    EXPECT_EQ(rowsOf(faceToolpath(in)), (std::vector<double>{-5, 45}));
}

TEST(FaceToolpath, LevelsStepDownToTheFaceWithOneEnvelopeEach) {
    auto path = faceToolpath(faceInput());
    std::vector<double> plunges;
    for (const auto& m : path.moves)
        if (m.feed == 300) plunges.push_back(m.to.z - 10);
    ASSERT_EQ(plunges.size(), 3u);
    EXPECT_NEAR(plunges[0], 1.5, 1e-12);
    EXPECT_NEAR(plunges[1], 0.5, 1e-12);
    EXPECT_NEAR(plunges[2], 0, 1e-12);
    Toolpath::Move backUp;
    backUp.to = path.start;
    EXPECT_EQ(path.moves.back(), backUp);

    ASSERT_EQ(path.envelopes.size(), 3u);
    EXPECT_DOUBLE_EQ(path.envelopes[0].plane.originZ, 12.5);
    EXPECT_NEAR(path.envelopes[0].thickness, 1, 1e-12);
    EXPECT_NEAR(path.envelopes[2].thickness, 0.5, 1e-12);
    const auto& loop = path.envelopes[0].loop;
    ASSERT_EQ(loop.size(), 8u);
    EXPECT_TRUE(sameProfileSeg(loop[0], profileLine(-5, -10, 65, -10)));
    EXPECT_TRUE(sameProfileSeg(loop[1], profileArc(65, -10, 70, -5, 65, -5, true)));
    EXPECT_GT(loopSignedArea(loop), 0);
    EXPECT_TRUE(path.simulationLevels(3000).empty());

    auto flat = faceInput();
    flat.height = 0;
    path = faceToolpath(flat);
    ASSERT_EQ(path.envelopes.size(), 1u);
    EXPECT_EQ(path.envelopes[0].thickness, 0.01);
    EXPECT_EQ(path.moves.front().to, (MKVec3{-5, -5, 10}));

    flat.toolRadius = 0;
    EXPECT_EQ(faceToolpath(flat).envelopes[0].loop.size(), 4u);
}

TEST(FaceToolpath, TooManyRowsOrLevelsAreNotComputed) {
    auto in = faceInput();
    in.max = {60, 1000};
    in.stepover = 0;
    EXPECT_TRUE(faceToolpath(in).tooManyPasses);
    in = faceInput();
    in.height = 1e6;
    in.stepdown = 0.01;
    auto path = faceToolpath(in);
    EXPECT_TRUE(path.tooManyPasses);
    EXPECT_TRUE(path.moves.empty());
    EXPECT_TRUE(path.envelopes.empty());
    EXPECT_FALSE(faceToolpath(faceInput()).tooManyPasses);
}

}  // namespace
}  // namespace morvo
