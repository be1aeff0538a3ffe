#include "model/document/DocumentServices.h"
#include "proofs/Headless.h"
#include "proofs/SuiteRun.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace morvo;

namespace {

// Captures what the harness prints; the harness is reset around each test.
class harness : public testing::Test {
protected:
    void SetUp() override { resetProofHarnessForTests(); }
    void TearDown() override { resetProofHarnessForTests(); }

    template <class Run>
    std::string printed(Run run) {
        return test::printedBy(run);
    }
};

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

}  // namespace

TEST_F(harness, aFullSuiteUnderItsMinimumPasses) {
    minimumChecks = 10;
    int status = -1;
    const std::string out = printed([&] {
        for (int i = 0; i < 12; ++i) check(true, "fact");
        status = suiteVerdict();
    });
    EXPECT_EQ(out, repeated("  ok  fact\n", 12) +
                       "  ok  the suite ran at least 10 checks (got 12) — fewer means a guard cut the run short\n"
                       "\n13/13 checks passed\n");
    EXPECT_EQ(status, 0);
}

TEST_F(harness, aShortSuiteFailsOnItsMinimumAndListsTheFailure) {
    minimumChecks = 10;
    int status = -1;
    const std::string out = printed([&] {
        for (int i = 0; i < 5; ++i) check(true, "fact");
        status = suiteVerdict();
    });
    const std::string minimum = "the suite ran at least 10 checks (got 5) — fewer means a guard cut the run short";
    EXPECT_EQ(out,
              repeated("  ok  fact\n", 5) + "FAIL  " + minimum + "\n\n5/6 checks passed\n  failed: " + minimum + "\n");
    EXPECT_EQ(status, 1);
}

TEST_F(harness, failuresAreListedInTheOrderTheyFailedAfterTheSummary) {
    minimumChecks = 0;
    int status = -1;
    const std::string out = printed([&] {
        check(false, "second to none");
        check(true, "fine");
        check(false, "first\nof two lines");
        status = suiteVerdict();
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(checkCount, 4);
    EXPECT_NE(out.find("\n2/4 checks passed\n  failed: second to none\n  failed: first\nof two lines\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("FAIL  first\nof two lines\n"), out.find("FAIL  first"));
}

TEST_F(harness, equalityChecksCarryBothValuesOnEitherOutcome) {
    const std::string out = printed([] {
        checkEqual(-1, 10, "m");
        checkEqual(10, 10, "the sample plate builds 10 faces");
        checkEqualText("a\"b", "a\"b", "t");
        checkEqualText("ab", "ba", "u");
    });
    EXPECT_EQ(out,
              "FAIL  m — got -1, expected 10\n"
              "  ok  the sample plate builds 10 faces — got 10, expected 10\n"
              "  ok  t — got \"a\"b\", expected \"a\"b\"\n"
              "FAIL  u — got \"ab\", expected \"ba\"\n");
    EXPECT_EQ(failures, (std::vector<std::string>{"m — got -1, expected 10", "u — got \"ab\", expected \"ba\""}));
}

TEST_F(harness, textsAreEqualUnderCanonicalEquivalence) {
    EXPECT_TRUE(canonicallyEqual("caf\xC3\xA9", "cafe\xCC\x81"));  // é composed and decomposed
    EXPECT_TRUE(canonicallyEqual("\xE2\x84\xAB", "\xC3\x85"));     // Ångström sign and Å
    EXPECT_FALSE(canonicallyEqual("\xEF\xAC\x81", "fi"));          // a ligature is only compatible
    EXPECT_FALSE(canonicallyEqual("a\xFF", "a\xFE"));              // malformed: bytes decide
    EXPECT_TRUE(canonicallyEqual("a\xFF", "a\xFF"));
}

TEST_F(harness, aSuiteGroupRunsInAFreshStateAndGivesItsFailedMessages) {
    check(false, "left over from before");
    SuiteSlot failing{"failing", 47, SlotKind::suite, SlotDocument::none, [](Document*, const DocumentServices&) {
                          check(true, "holds");
                          check(false, "does not hold");
                      }};
    SuiteSlot silent{"silent", 47, SlotKind::suite, SlotDocument::none, [](Document*, const DocumentServices&) {}};
    std::vector<std::string> failed;
    printed([&] { failed = runSlotsInFreshState({&failing}); });
    EXPECT_EQ(failed, std::vector<std::string>{"does not hold"});
    EXPECT_EQ(checkCount, 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(runSlotsInFreshState({&silent}), std::vector<std::string>{"the suite recorded no check"});
}

TEST_F(harness, onlyLinkedSuitesBecomeCasesAndTheBoardSuitesShareOne) {
    auto run = [](Document*, const DocumentServices&) {};
    auto printing = [](const DocumentServices& services) { return bool(services.printing.firstLayerArea); };
    const std::vector<SuiteSlot> slots{
        {"loose", 47, SlotKind::suite, SlotDocument::none, run},
        {"unlinked", 47, SlotKind::suite, SlotDocument::none, nullptr},
        {"toast facts", 0, SlotKind::toastFacts, SlotDocument::none, nullptr},
        {"board", 60, SlotKind::suite, SlotDocument::board, run},
        {"drc", 60, SlotKind::suite, SlotDocument::board, run},
        {"menu", 60, SlotKind::suite, SlotDocument::none, run},
        {"print check", 53, SlotKind::suite, SlotDocument::none, run, printing},
    };
    const auto cases = suiteCases(slots);
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].subsystem, "s47");
    EXPECT_EQ(cases[1].name, "board_suites");
    EXPECT_EQ(cases[1].slots.size(), 2u);
    EXPECT_EQ(cases[2].slots.front()->name, std::string("menu"));

    // A suite waiting on a service becomes a case once the run's services hold it.
    DocumentServices services;
    services.printing.firstLayerArea = [](Document&, const PrintSimulationSettings&) {
        return std::optional<double>();
    };
    const auto withPrinting = suiteCases(slots, services);
    ASSERT_EQ(withPrinting.size(), 4u);
    EXPECT_EQ(withPrinting[3].slots.front()->name, std::string("print check"));
}

TEST(HeadlessStoresDeathTest, AStoresFolderPlantedAsALinkEndsTheRunAndWritesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::ScratchFolder scratch;
    const std::filesystem::path elsewhere = scratch / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, scratch / "morvo-headless-stores");
    EXPECT_EXIT(
        {
            setenv("TMPDIR", scratch.path.c_str(), 1);
            // Standard output is where the line goes; the death test reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            redirectStoresForHeadlessRun();
            appSupportSubfolder("Drafts");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "HEADLESS FAILED: The folder .*morvo-headless-stores.* is a link");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(HeadlessStores, TheStoresFolderIsThisUsersAlone) {
    test::ScratchFolder scratch;
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    setenv("TMPDIR", scratch.path.c_str(), 1);
    const std::filesystem::path stores = headlessStoresFolder();
    if (saved)
        setenv("TMPDIR", before.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(stores, scratch / "morvo-headless-stores");
    EXPECT_EQ(std::filesystem::status(stores).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}
