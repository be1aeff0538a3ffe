#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "proofs/FixedFacts.h"
#include "proofs/SketchProof.h"
#include "proofs/SuiteSlots.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace morvo;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the sample plate verb does, built here from the sketch and the kernel:
// a 60 × 40 plate with two holes of radius 5, extruded 20.
std::optional<std::string> buildSamplePlate(Document& document) {
    auto sketch = std::make_shared<Sketch>(1, SketchPlane{});
    sketch->addRectangle({-30, -20}, {30, 20});
    sketch->addCircle(sketch->addPoint(-20, 0), 5);
    sketch->addCircle(sketch->addPoint(20, 0), 5);
    const auto profile = sketch->profileLoops();
    if (!std::holds_alternative<std::vector<std::vector<MKProfileSeg>>>(profile)) return "no profile";
    MKLoops loops;
    for (const auto& loop : std::get<0>(profile)) {
        MKBytes bytes(loop.size() * sizeof(MKProfileSeg));
        std::memcpy(bytes.data(), loop.data(), bytes.size());
        loops.push_back(std::move(bytes));
    }
    document.setShape(MKKernel::extrudeLoops(loops, MKPlane{}, 20, false, "F1"));
    document.controller().sketch.set(sketch);
    return std::nullopt;
}

std::string writeStep(Document& document, const std::filesystem::path& file) {
    KernelError error;
    if (!MKKernel::writeSTEP(document.shape(), file.string(), &error)) return "Export failed: " + error.sentence;
    return "Exported " + file.filename().string();
}

}  // namespace

TEST(SketchProofSteps, theDocumentsOwnVerbsBuildAndExportTheSamplePlate) {
    test::ScratchTemporaryFolder temp;
    auto headless = makeHeadlessDocument();
    headless.document->rebuildState.rebuildsSynchronously.set(true);
    const auto lines = linesOf(
        test::printedBy([&] { runSketchProofSteps(*headless.document, sketchProofVerbs(), temp.folder.path); }));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "  ok  the sample plate sketch solves");
    EXPECT_EQ(lines[2], "  ok  the sample plate builds 10 faces — got 10, expected 10");
    EXPECT_EQ(lines[3], "  ok  the sample plate builds 24 edges — got 24, expected 24");
    EXPECT_EQ(lines[4], "  ok  constrained rectangle solves");
    EXPECT_EQ(lines[5], "  ok  constrained rectangle reaches 0 DOF — got 0, expected 0");
    EXPECT_TRUE(
        std::regex_match(lines[6], std::regex("  ok  driving a dimension moves the geometry — got 70(\\.[0-9]+)?"
                                              ", expected 70\\.0")))
        << lines[6];
    EXPECT_EQ(lines[7], "  ok  an over-constrained sketch is rejected");
    EXPECT_TRUE(lines[8].starts_with("  ok  the sample plate exports to STEP — got Exported sketch.step ("))
        << lines[8];
}

TEST(SketchProofSteps, withWorkingVerbsEveryCheckPassesAndSketchStepIsLeft) {
    test::ScratchTemporaryFolder temp;
    auto headless = makeHeadlessDocument();
    const SketchProofVerbs verbs{buildSamplePlate, writeStep};
    const std::string out = test::printedBy([&] { runSketchProofSteps(*headless.document, verbs, temp.folder.path); });
    EXPECT_TRUE(failures.empty()) << out;
    EXPECT_EQ(checkCount, 9) << out;
    EXPECT_TRUE(out.starts_with("  ok  the sample plate sketch solves\n")) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.folder / "sketch.step"));
}

TEST(SuiteSlotTable, holdsEverySuiteInItsFixedOrder) {
    const auto& slots = suiteSlots();
    std::vector<std::string> order;
    int suites = 0;
    for (const auto& slot : slots) {
        order.push_back(subsystemLabel(slot) + " " + slot.name);
        if (slot.kind == SlotKind::suite) ++suites;
    }
    EXPECT_EQ(suites, 428);
    EXPECT_EQ(order.front(), "s46 bracket sample");
    EXPECT_EQ(slots.front().document, SlotDocument::sketchProof);
    EXPECT_EQ(order.back(), "s45 invert");
    auto at = [&](const std::string& entry) { return std::find(order.begin(), order.end(), entry) - order.begin(); };
    EXPECT_EQ(at("driver toast facts"), at("s60 title bar") + 1);
    EXPECT_EQ(at("s60 rail order"), at("driver toast facts") + 1);
    EXPECT_EQ(at("driver navigation facts"), at("s10 navigation") + 1);
    EXPECT_EQ(at("s10 navigation modifiers"), at("driver navigation facts") + 1);
    EXPECT_EQ(at("s42 ears"), at("s53 bridge") + 1);
    EXPECT_EQ(at("s53 print tab"), at("s42 ears") + 1);
    const auto board = at("s60 board");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[board + i].document, SlotDocument::board) << order[board + i];
    EXPECT_EQ(
        std::count_if(slots.begin(), slots.end(), [](const SuiteSlot& s) { return s.document == SlotDocument::board; }),
        4);
    EXPECT_EQ(std::count(order.begin(), order.end(), "s39 updates"), 5);
    EXPECT_EQ(std::count(order.begin(), order.end(), "s60 thread"), 3);

    // Every slot has a test case name of its own.
    const auto names = slotCaseNames();
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < slots.size(); ++i) distinct.insert(subsystemLabel(slots[i]) + "." + names[i]);
    EXPECT_EQ(distinct.size(), slots.size());
    EXPECT_EQ(names[at("s47 push/pull")], "push_pull");
}

TEST(SuiteSlotTable, aRunRecordsTheToastFactsAsNotInThisBuildAndTheNavigationFactsAsHolding) {
    test::ScratchTemporaryFolder temp;
    const auto lines = linesOf(test::printedBy([] { runSuiteSlots(nullptr); }));
    // The linked suites print their own lines around the facts.
    std::vector<std::string> toast, navigation;
    for (const auto& line : lines) {
        if (line.starts_with("FAIL  toast: ")) toast.push_back(line);
        for (const auto& fact : navigationFacts())
            if (line.find(fact.message) != std::string::npos) navigation.push_back(line);
    }
    ASSERT_EQ(toast.size(), 5u);
    EXPECT_EQ(toast[0], "FAIL  toast: an opened rail is wider than a collapsed one" + kNotInThisBuild);
    for (const auto& fact : toast) EXPECT_TRUE(fact.ends_with(kNotInThisBuild)) << fact;
    ASSERT_EQ(navigation.size(), 5u);
    EXPECT_EQ(navigation[0], "  ok  navigation: CAD — a plain scroll pans");
    for (const auto& fact : navigation) EXPECT_TRUE(fact.starts_with("  ok  ")) << fact;
}
