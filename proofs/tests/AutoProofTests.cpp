#include "kernel/exchange/MKProofResult.h"
#include "proofs/AutoProof.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace morvo;

TEST(AutoProofLine, kilobytesWithOneDecimalAndWholeMillisecondsInAnyLocale) {
    MKProofResult result;
    result.faceCount = 26;
    result.triangleCount = 1200;
    result.stepBytes = 51200;
    result.elapsedSeconds = 0.0424;
    const std::string expected = "AUTOPROOF OK: 26 faces · 1200 triangles · STEP 50.0 KB · 42 ms";
    EXPECT_EQ(autoProofLine(result), expected);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run tools/setup.sh to generate de_DE.UTF-8";
    EXPECT_EQ(autoProofLine(result), expected);
    std::setlocale(LC_ALL, "C");
}

TEST(AutoProof, writesProofStepIntoTheTemporaryFolderAndPrintsOneLine) {
    test::ScratchTemporaryFolder temp;
    int status = -1;
    const std::string out = test::printedBy([&] { status = autoProofStatus(); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::regex_match(
        out, std::regex("AUTOPROOF OK: [0-9]+ faces · [0-9]+ triangles · STEP [0-9]+\\.[0-9] KB · [0-9]+ ms\n")))
        << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.folder / "proof.step"));
    EXPECT_EQ(checkCount, 0);
}

TEST(AutoProof, aKernelFailureIsOneFailLineWithoutSummary) {
    test::ScratchTemporaryFolder temp;
    // A plain file where the folder should be: the STEP file cannot be written.
    const auto blocker = temp.folder / "not-a-folder";
    std::ofstream(blocker) << "x";
    setenv("TMPDIR", blocker.c_str(), 1);
    int status = -1;
    const std::string out = test::printedBy([&] { status = autoProofStatus(); });
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(out.starts_with("FAIL  autoproof: ")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(failures.size(), 1u);
}
