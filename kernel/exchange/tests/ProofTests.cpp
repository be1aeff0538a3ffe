#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/MKKernel.h"
#include "kernel/exchange/tests/TempFolder.h"

namespace morvo {
namespace {

using testshapes::TempFolder;

TEST(KernelProof, VersionIsTheLinkedLibrary) { EXPECT_EQ(MKKernel::occtVersion(), "7.6.3"); }

TEST(KernelProof, TestPartIsOneRoundedSolidNamedProof) {
    KernelError error;
    const MKShapeRef part = MKKernel::proofShapeWithError(&error);
    ASSERT_TRUE(part) << error.sentence;
    EXPECT_TRUE(MKKernel::isValid(part));
    // Six flat faces, twelve edge rounds and eight corner patches.
    EXPECT_EQ(part->faceCount(), 26);
    const std::vector<std::string> names = part->faceNamesById();
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "proof|?" + std::to_string(i));
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::boundingBoxOf(part, min, max));
    EXPECT_NEAR(max[0] - min[0], 40, 1e-3);
    EXPECT_NEAR(max[1] - min[1], 30, 1e-3);
    EXPECT_NEAR(max[2] - min[2], 20, 1e-3);
    EXPECT_LT(MKKernel::volumeOf(part), 40.0 * 30 * 20);
}

TEST(KernelProof, RunWritesAStepFileThatReadsBack) {
    TempFolder folder;
    KernelError error;
    const MKProofResultRef first = MKKernel::runProofToDirectory(folder.path().string(), &error);
    ASSERT_TRUE(first) << error.sentence;
    const std::string path = folder.file("proof.step");
    EXPECT_EQ(first->stepPath, path);
    EXPECT_EQ(first->faceCount, MKKernel::proofShapeWithError()->faceCount());
    EXPECT_GT(first->triangleCount, 0);
    EXPECT_EQ(first->stepBytes, static_cast<std::int64_t>(std::filesystem::file_size(path)));
    EXPECT_GT(first->elapsedSeconds, 0);

    const MKShapeRef read = MKKernel::readSTEPFromPath(path, &error);
    ASSERT_TRUE(read) << error.sentence;
    EXPECT_EQ(read->faceCount(), first->faceCount);
    const std::vector<std::string> names = read->faceNamesById();
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "import|?" + std::to_string(i));

    // A second run writes the file again and measures afresh.
    std::filesystem::remove(path);
    const MKProofResultRef second = MKKernel::runProofToDirectory(folder.path().string(), &error);
    ASSERT_TRUE(second) << error.sentence;
    EXPECT_NE(second, first);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(second->stepBytes, static_cast<std::int64_t>(std::filesystem::file_size(path)));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"proof.step"});
}

TEST(KernelProof, UnwritableFolderFailsWithTheWritersError) {
    TempFolder folder;
    KernelError error;
    EXPECT_FALSE(MKKernel::runProofToDirectory(folder.file("missing"), &error));
    EXPECT_EQ(error.code, 40);
    EXPECT_EQ(error.sentence, "STEP transfer/write failed");
}

}  // namespace
}  // namespace morvo
