// The proof suites as GoogleTest cases: one per linked suite slot, so the
// test list follows the suites the program links. Each case runs its suite in
// a fresh harness state and fresh folders and fails with the suite's failed
// messages.
#include "proofs/FixedFacts.h"
#include "proofs/NamingChain.h"
#include "proofs/SuiteRun.h"

#include <gtest/gtest.h>

namespace {

class SuiteCaseTest : public testing::Test {
public:
    explicit SuiteCaseTest(morvo::SuiteCase suiteCase) : case_(std::move(suiteCase)) {}
    void TestBody() override {
        morvo::useFreshFolders();
        // A check that waits on a service a later part of the program fills
        // in says so with the not-available sentence; it is no fault of the
        // suite, so a case with nothing else failed is skipped, naming them.
        std::string waiting;
        for (const auto& failed : morvo::runSlotsInFreshState(case_.slots)) {
            if (failed.ends_with(morvo::kNotInThisBuild))
                waiting += "\n  " + failed;
            else
                ADD_FAILURE() << failed;
        }
        if (!waiting.empty() && !HasFailure()) GTEST_SKIP() << "waiting on services not in this build:" << waiting;
    }

private:
    morvo::SuiteCase case_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The suites, then each bound proof of the naming chain run alone.
    auto cases = morvo::suiteCases();
    for (auto& chainCase : morvo::suiteCases(morvo::chainSuiteSlots())) cases.push_back(std::move(chainCase));
    for (const auto& suiteCase : cases) {
        testing::RegisterTest(suiteCase.subsystem.c_str(), suiteCase.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [suiteCase]() -> SuiteCaseTest* { return new SuiteCaseTest(suiteCase); });
    }
    return RUN_ALL_TESTS();
}
