#include "proofs/FixedFacts.h"
#include "proofs/ModellingProofsB.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace morvo;

namespace {

std::string firstBytes(const std::filesystem::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

// The loft and the sweep are laid out as the standard views and exported.
TEST(ModellingProofsB, theSheetChecksLayTheViewsOutAndExport) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] {
        loftProof();
        sweepProof();
    });
    EXPECT_TRUE(failures.empty()) << printed;
    EXPECT_NE(printed.find("  ok  the loft projects onto a sheet"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  ok  the sweep projects onto a sheet"), std::string::npos) << printed;
    const auto folder = headlessTemporaryFolder();
    EXPECT_EQ(firstBytes(folder / "loftsheet.pdf", 5), "%PDF-");
    EXPECT_EQ(firstBytes(folder / "sweep.pdf", 5), "%PDF-");
    EXPECT_TRUE(std::filesystem::exists(folder / "loft.morvo"));
}

TEST(ModellingProofsB, theImportLeavesItsStepFileBehind) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { importProof(); });
    EXPECT_TRUE(failures.empty()) << printed;
    EXPECT_EQ(firstBytes(headlessTemporaryFolder() / "dressup.step", 13), "ISO-10303-21;");
    EXPECT_NE(printed.find("  ok  the cube came back whole — got 6, expected 6"), std::string::npos);
}
