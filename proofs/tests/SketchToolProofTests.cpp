#include "proofs/SketchToolProofs.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace morvo;

// The slot proof reads the Draw group it is given: a group without the slot
// tool fails exactly the one check about it.
TEST(SketchToolProofs, aDrawGroupWithoutTheSlotFailsOnlyTheBandCheck) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] {
        proofSlotTool({}, std::vector<SketchTool>{SketchTool::line, SketchTool::rectangle, SketchTool::circle});
    });
    EXPECT_EQ(failures, std::vector<std::string>{"slot: on the draw band"}) << printed;

    resetProofHarnessForTests();
    const std::string withSlot = test::printedBy([] {
        proofSlotTool({}, std::vector<SketchTool>{SketchTool::line, SketchTool::slot});
    });
    EXPECT_TRUE(failures.empty()) << withSlot;
    EXPECT_NE(withSlot.find("  ok  slot: on the draw band\n"), std::string::npos);
}

// With a plan field that reads nothing the bare number fails on its own and
// the marked one ends the proof; one that reads both passes.
TEST(SketchToolProofs, thePlanFieldStepsFollowTheirReader) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] {
        proofPlanFieldUnits([](std::string_view, LengthUnit) -> std::optional<double> { return std::nullopt; });
    });
    EXPECT_EQ(failures, (std::vector<std::string>{"units: the plan field reads a bare number",
                                                  "units: the plan field reads a marked number"}))
        << printed;

    resetProofHarnessForTests();
    const std::string read = test::printedBy(
        [] { proofPlanFieldUnits([](std::string_view text, LengthUnit unit) { return parseLength(text, unit); }); });
    EXPECT_TRUE(failures.empty()) << read;
    EXPECT_NE(read.find("  ok  units: and a marked one still means what it says — got 230.0, expected 230.0"),
              std::string::npos)
        << read;
}

// The saved files replace whatever lay at their names and stay behind.
TEST(SketchToolProofs, theSavedDocumentsReplaceOldFilesAndStay) {
    test::ScratchTemporaryFolder temp;
    const auto folder = headlessTemporaryFolder();
    for (const char* name : {"twoway.morvo", "thin.morvo", "unit.morvo"}) std::ofstream(folder / name) << "stale";
    const std::string printed = test::printedBy([] {
        proofTwoDirectionExtrude();
        proofThinExtrude();
        proofLengthUnits();
    });
    EXPECT_TRUE(failures.empty()) << printed;
    for (const char* name : {"twoway.morvo", "thin.morvo", "unit.morvo"})
        EXPECT_GT(std::filesystem::file_size(folder / name), 5u) << name;
}
