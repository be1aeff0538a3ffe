#include "model/document/Document.h"
#include "proofs/NamingChain.h"
#include "proofs/NamingProofs.h"
#include "proofs/ProofSteps.h"
#include "proofs/SuiteRun.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace morvo;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::size_t positionOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(NamingChain, HoldsFortyTwoProofsInOrderWithTheFirstFiveOnTheNamingDocument) {
    const auto& chain = namingChain();
    ASSERT_EQ(chain.size(), kNamingChainLength);
    EXPECT_STREQ(chain[0].name, "proofAnchor");
    EXPECT_STREQ(chain[30].name, "proofUniqueNames");
    EXPECT_STREQ(chain[33].name, "proofRebuildTiming");
    EXPECT_STREQ(chain[34].name, "proofFilletedStand");
    EXPECT_STREQ(chain[41].name, "proofEnclosureTaper");
    for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].takesDocument, i < 5) << chain[i].name;
    EXPECT_EQ(chainSubsystem(33), 46);
    EXPECT_EQ(chainSubsystem(34), 43);

    // Run alone, each bound proof is a case of its own subsystem; those that
    // take the naming document get a fresh one.
    std::vector<std::string> cases;
    for (const auto& suiteCase : suiteCases(chainSuiteSlots())) {
        cases.push_back(suiteCase.subsystem + "." + suiteCase.name);
        ASSERT_EQ(suiteCase.slots.size(), 1u);
        const SuiteSlot& slot = *suiteCase.slots.front();
        const bool takes = std::string(slot.name).rfind("proofAnchor", 0) == 0 ||
                           std::string(slot.name) == "proofFileRoundTrip" ||
                           std::string(slot.name) == "proofPlateShellChamfer";
        EXPECT_EQ(slot.document, takes ? SlotDocument::namingProof : SlotDocument::none) << slot.name;
    }
    for (const char* bound : {"s46.proofAnchor", "s46.proofFileRoundTrip", "s46.proofPlateShellChamfer",
                              "s46.proofUniqueNames", "s46.proofRebuildTiming"})
        EXPECT_EQ(std::count(cases.begin(), cases.end(), bound), 1) << bound;
}

TEST(NamingChain, APrintOnlyProofPassesAloneButASilentCheckingOneDoesNot) {
    test::ScratchTemporaryFolder temp;
    SuiteSlot printing{"printing",
                       46,
                       SlotKind::suite,
                       SlotDocument::none,
                       [](Document*, const DocumentServices&) { std::printf("TIMING nothing\n"); },
                       nullptr,
                       true};
    SuiteSlot silent{"silent", 46, SlotKind::suite, SlotDocument::none, [](Document*, const DocumentServices&) {}};
    std::vector<std::string> alone, mixed;
    test::printedBy([&] {
        alone = runSlotsInFreshState({&printing});
        mixed = runSlotsInFreshState({&printing, &silent});
    });
    EXPECT_TRUE(alone.empty());
    EXPECT_EQ(mixed, std::vector<std::string>{"the suite recorded no check"});
}

TEST(NamingProofs, StlLineReadsTheHeaderOnlyAsFarAsItGoes) {
    test::ScratchTemporaryFolder temp;
    const auto folder = headlessTemporaryFolder();
    std::string wellFormed(84 + 2 * 50, '\0');
    wellFormed[80] = 2;
    // A header that declares four billion triangles is printed, never trusted.
    std::string lying(84 + 50, '\0');
    lying[80] = lying[81] = lying[82] = lying[83] = '\xff';
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no file at all
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {"two.stl", wellFormed, "FILE stl triangles: declared=2 fromSize=2"},
        {"lying.stl", lying, "FILE stl triangles: declared=4294967295 fromSize=1"},
        {"short.stl", std::string(10, 'x'), "FILE stl triangles: declared=? fromSize=-1"},
        {"missing.stl", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        if (c.bytes) writeBytes(path, *c.bytes);
        EXPECT_EQ(stlTriangleLine(path), c.line) << c.name;
    }
}

TEST(NamingProofs, PartUndoCatchesAnUndoThatForgetsTheRollbackMarkerFirstOnThatMember) {
    test::ScratchTemporaryFolder temp;
    const std::string sound = test::printedBy([] { proofPartUndo(); });
    EXPECT_TRUE(failures.empty()) << sound;
    EXPECT_EQ(checkCount, 1 + 15 * 2 + 2);

    resetProofHarnessForTests();
    const UndoStep forgetful = [](Document& document) {
        const auto marker = document.part().rollbackIndex.get();
        document.undo();
        document.part().rollbackIndex.set(marker);
    };
    const std::string printed = test::printedBy([&] { proofPartUndo({}, forgetful); });
    ASSERT_FALSE(failures.empty()) << printed;
    EXPECT_EQ(failures.front(),
              "part undo: setRollback is undone by ONE undo — every field back where it was, not merely most of them");
    // Every member before it still passes; those after it start from the
    // marker the fault left behind, and each of them that adds a feature
    // moves that marker on, so they may fail as well.
    for (const char* earlier : {"addFillet ", "addChamfer ", "addShell ", "addDraft ", "addPattern ", "renameFeature ",
                                "toggleSuppressed ", "setValue ", "setMaterial ", "setVariable "})
        for (const auto& failed : failures) EXPECT_EQ(failed.find(earlier), std::string::npos) << failed;
}

TEST(NamingProofs, WithoutTheFileProofTheBracketRunPrintsNoFileLineAndStillGivesItsVerdict) {
    test::ScratchTemporaryFolder temp;
    auto chain = namingChain();
    chain[1].run = nullptr;
    auto document = proofsteps::syncDocument({});
    const auto lines = linesOf(test::printedBy([&] {
        proofBracketSample(*document, {}, chain);
        suiteVerdict();
    }));

    const auto at = [&](const std::string& line) { return positionOf(lines, line); };
    const std::size_t six = at("  ok  the bracket sample has six features — got 6, expected 6");
    const std::size_t fifteen = at("  ok  the bracket builds 15 faces — got 15, expected 15");
    const std::size_t clean = at("  ok  the bracket builds without an error");
    EXPECT_LT(six, fifteen);
    EXPECT_LT(fifteen, clean);
    EXPECT_LT(clean, lines.size());
    EXPECT_LT(at("  ok  and a dimension change leaves every one of them meaning the same surface — got 0, expected 0"),
              lines.size());
    const auto audit =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("AUDIT fillet: "); });
    ASSERT_NE(audit, lines.end());
    EXPECT_FALSE(audit->starts_with("AUDIT fillet: 0 ")) << *audit;
    EXPECT_NE(audit->find(" faces on the index fallback — [\""), std::string::npos) << *audit;

    for (const auto& line : lines) EXPECT_FALSE(line.starts_with("FILE ")) << line;
    // The chain goes on past the missing proof.
    EXPECT_LT(at("  ok  the dressed part reopens — got Opened dressed.morvo"), lines.size());
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" checks passed"); }));

    std::ifstream step(headlessTemporaryFolder() / "bracket.step");
    std::string head(13, '\0');
    step.read(head.data(), 13);
    EXPECT_EQ(head, "ISO-10303-21;");
}

TEST(NamingProofs, AFallbackNameKeepsItsMeaningOnlyWhereItStaysAcross) {
    using Centres = std::map<std::string, std::pair<double, double>>;
    const Centres before{{"F3|?0", {0, 0}}, {"F3|?1", {10, 5}}};
    struct Case {
        const char* what;
        Centres after;
        std::size_t changed;
    };
    const Case cases[] = {
        {"the same centres", before, 0},
        {"a newcomer changes nothing", {{"F3|?0", {0, 0}}, {"F3|?1", {10, 5}}, {"F3|?2", {1, 1}}}, 0},
        {"within 0.01 across", {{"F3|?0", {0.006, 0.006}}, {"F3|?1", {10, 5}}}, 0},
        {"beyond 0.01 across", {{"F3|?0", {0.011, 0}}, {"F3|?1", {10, 5}}}, 1},
        {"a name that is gone", {{"F3|?1", {10, 5}}}, 1},
        {"an empty after map", {}, 2},
        {"names swapped between surfaces", {{"F3|?0", {10, 5}}, {"F3|?1", {0, 0}}}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(fallbackNamesChangedMeaning(before, c.after), c.changed) << c.what;
    EXPECT_EQ(fallbackNamesChangedMeaning({}, {}), 0u);
}

TEST(NamingProofs, TheAuditListsEachFallbackNameOnceAndOnlyWhenThereIsOne) {
    test::ScratchTemporaryFolder temp;
    const auto box = [](Document& document) {
        proofsteps::rectangleSketch(document, {0, 0}, {30, 20});
        proofsteps::extrude(document, 10, MKBooleanOp::none);
    };
    const auto lines = linesOf(test::printedBy([&] {
        auditIndexFallback("nothing", [](Document&) {});
        auditIndexFallback("box", box);
        auditIndexFallback("rounded", [&](Document& document) {
            box(document);
            document.addFillet({}, 2);
        });
    }));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "AUDIT nothing: no solid");
    EXPECT_EQ(lines[1], "AUDIT box: 0 of 6 faces on the index fallback");
    EXPECT_TRUE(lines[2].starts_with("AUDIT rounded: 8 of 26 faces on the index fallback — [\"F3|?0\", \"F3|?1\", "))
        << lines[2];
    EXPECT_TRUE(lines[2].ends_with("\"F3|?7\"]")) << lines[2];
    EXPECT_EQ(checkCount, 0) << "the audit only prints";
}
