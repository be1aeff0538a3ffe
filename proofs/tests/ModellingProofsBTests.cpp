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

// Sheets that hold no view would export without complaint, so the projection
// checks wait on the layout and never export an empty drawing.
TEST(ModellingProofsB, theSheetChecksWaitOnTheLayoutAndExportNothing) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] {
        loftProof();
        sweepProof();
    });
    EXPECT_EQ(failures, (std::vector<std::string>{"the loft projects onto a sheet" + kNotInThisBuild,
                                                  "the sweep projects onto a sheet" + kNotInThisBuild}))
        << printed;
    const auto folder = headlessTemporaryFolder();
    EXPECT_FALSE(std::filesystem::exists(folder / "loftsheet.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sweep.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "loft.morvo"));
}

TEST(ModellingProofsB, theImportLeavesItsStepFileBehind) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { importProof(); });
    EXPECT_TRUE(failures.empty()) << printed;
    EXPECT_EQ(firstBytes(headlessTemporaryFolder() / "dressup.step", 13), "ISO-10303-21;");
    EXPECT_NE(printed.find("  ok  the cube came back whole — got 6, expected 6"), std::string::npos);
}
