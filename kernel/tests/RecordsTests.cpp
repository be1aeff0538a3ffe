#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKInternal.h"
#include "kernel/MKTypes.h"

namespace morvo {
namespace {

TEST(KernelRecords, LoopBufferReadsWholeRecordsOnly) {
    const MKBytes one = packRecords(std::vector<MKProfileSeg>{profileLine(1, 2, 3, 4)});
    ASSERT_EQ(one.size(), 80u);

    MKBytes short79(one.begin(), one.begin() + 79);
    EXPECT_TRUE(unpackRecords<MKProfileSeg>(short79).empty());

    MKBytes long81 = one;
    long81.push_back(0xff);
    const auto segs = unpackRecords<MKProfileSeg>(long81);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].x2, 3.0);
    EXPECT_EQ(segs[0].y2, 4.0);
}

TEST(KernelRecords, ErrorCarriesDomainCodeAndSentence) {
    const KernelError e = kernelError(16, "Extrude failed");
    EXPECT_EQ(e.domain, "com.velkor.morvo.kernel");
    EXPECT_EQ(e.code, 16);
    EXPECT_EQ(e.sentence, "Extrude failed");
}

TEST(KernelRecords, FrameNormalisesAxesWithoutSquaringThem) {
    // A u axis leaning out of the plane stays leaning; V is still unit length.
    MKPlane plane;
    plane.originX = 1, plane.originY = 2, plane.originZ = 3;
    plane.normalX = 0, plane.normalY = 0, plane.normalZ = 5;
    plane.uX = 3, plane.uY = 0, plane.uZ = 4;
    const MKPlaneFrame f = frameFromPlane(plane);
    EXPECT_EQ(f.normal, (MKVec3{0, 0, 1}));
    EXPECT_DOUBLE_EQ(f.u.x, 0.6);
    EXPECT_DOUBLE_EQ(f.u.z, 0.8);
    EXPECT_NEAR(f.v.x, 0, 1e-15);
    EXPECT_NEAR(f.v.y, 1, 1e-15);
    const MKVec3 p = framePoint(f, 10, 2);
    EXPECT_NEAR(p.x, 1 + 6, 1e-12);
    EXPECT_NEAR(p.y, 2 + 2, 1e-12);
    EXPECT_NEAR(p.z, 3 + 8, 1e-12);
}

TEST(KernelRecords, ZeroNormalRaisesTheKernelFailure) {
    MKPlane plane;
    plane.normalZ = 0;
    try {
        frameFromPlane(plane);
        FAIL() << "no failure raised";
    } catch (const Standard_Failure& failure) {
        EXPECT_EQ(failureMessage(failure), "gp_Dir() - input vector has zero norm");
    }
    // A u axis along the normal makes N × U zero.
    plane.normalZ = 1;
    plane.uX = 0, plane.uZ = 2;
    EXPECT_THROW(frameFromPlane(plane), Standard_Failure);
}

}  // namespace
}  // namespace morvo

#include <Message.hxx>
#include <Message_Messenger.hxx>

namespace morvo {
namespace {

TEST(KernelRecords, LibraryMessagesStayOffStandardOutput) {
    kernelInit();
    testing::internal::CaptureStdout();
    Message::DefaultMessenger()->Send("transfer statistics", Message_Info);
    Message::DefaultMessenger()->Send("a warning", Message_Warning);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace morvo
