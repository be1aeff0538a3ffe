// The navigation self-checks pass, count what they should and leave the
// stored scheme as they found it.
#include "platform/defaults/UserDefaults.h"
#include "proofs/Headless.h"
#include "proofs/NavigationProofs.h"
#include "proofs/tests/ProofTestSupport.h"
#include "ui/viewport/NavigationPreset.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

TEST(NavigationProofs, EveryCheckHoldsAndTheStoredSchemeIsPutBack) {
    const struct {
        void (*proof)(UserDefaults&);
        std::int64_t checks;
        const char* firstLine;
    } proofs[] = {
        {navigationPreferenceProof, 3,
         "  ok  navigation: out of the box, two fingers turn the model and three slide it — turning is done most "
         "often, so it gets the easier gesture"},
        {navigationModifiersProof, 10, "  ok  navigation: cad — command zooms, shift false"},
        {navigationButtonsProof, 8,
         "  ok  navigation: CAD — the middle button pans, as it does in every CAD application on every platform"},
    };
    for (const auto& p : proofs) {
        for (const std::optional<std::string> before : {std::optional<std::string>(), std::optional<std::string>("cad")}) {
            auto defaults = makeMemoryUserDefaults();
            if (before) defaults->set(kNavigationKey, *before);
            resetProofHarnessForTests();
            const std::string printed = test::printedBy([&] { p.proof(*defaults); });
            EXPECT_EQ(checkCount, p.checks) << printed;
            EXPECT_TRUE(failures.empty()) << printed;
            EXPECT_EQ(printed.substr(0, printed.find('\n')), p.firstLine);
            EXPECT_EQ(defaults->get<std::string>(kNavigationKey), before);
        }
    }
    resetProofHarnessForTests();
}

TEST(NavigationProofs, TheModifierChecksNameTheSchemeAndTheShiftState) {
    auto defaults = makeMemoryUserDefaults();
    resetProofHarnessForTests();
    const std::string printed = test::printedBy([&] { navigationModifiersProof(*defaults); });
    EXPECT_NE(printed.find("  ok  navigation: modeller — option pans whatever else is held, shift true — the binding "
                           "that was there before this change and must not be taken away\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("  ok  navigation: modeller — command beats option rather than the two arguing\n"),
              std::string::npos);
    resetProofHarnessForTests();
}

}  // namespace
}  // namespace morvo
