// The pre-release notice's self-check passes, prints its five labels and
// leaves the stored value as it found it, whatever that was.
#include "platform/defaults/UserDefaults.h"
#include "proofs/BetaNoticeProof.h"
#include "proofs/Headless.h"
#include "proofs/tests/ProofTestSupport.h"
#include "ui/app/BetaNotice.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

TEST(BetaNoticeProof, EveryCheckHoldsAndTheStoredValueIsPutBack) {
    const std::string expected =
        "  ok  beta: a first launch is warned\n"
        "  ok  beta: and not warned again — a dialog on every launch is one that gets clicked through without being "
        "read\n"
        "  ok  beta: changing the terms asks again, even of someone who already agreed to the old ones\n"
        "  ok  beta: an unreadable preference warns rather than staying quiet — the safe direction to fail\n"
        "  ok  beta: the generation starts at one, so a stored zero (which is what 'never asked' looks like) is "
        "always below it\n";
    const std::optional<Json> befores[] = {std::nullopt, Json(1), Json(7), Json("nonsense"), Json(2.5)};
    for (const auto& before : befores) {
        auto defaults = makeMemoryUserDefaults();
        if (before) defaults->setValue(kBetaAcknowledgedKey, *before);
        resetProofHarnessForTests();
        const std::string printed = test::printedBy([&] { betaNoticeProof(*defaults); });
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(checkCount, 5);
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(defaults->value(kBetaAcknowledgedKey), before);
    }
    resetProofHarnessForTests();
}

}  // namespace
}  // namespace morvo
