#include "platform/text/NormalForm.h"

#include <gtest/gtest.h>

namespace morvo {

TEST(NormalForm, ComposedAndDecomposedFormsAreEqual) {
    const std::string composed = "Caf\u00e9.morvo";
    const std::string decomposed = "Cafe\u0301.morvo";
    EXPECT_EQ(normalFormC(decomposed), composed);
    EXPECT_TRUE(canonicallyEqual(composed, decomposed));
    EXPECT_FALSE(canonicallyEqual("Cafe.morvo", composed));
    EXPECT_FALSE(canonicallyEqual("cafe", "Cafe"));  // letter case counts
    // Bytes that are no UTF-8 stay as they are and equal only themselves.
    const std::string broken = "a\xff";
    EXPECT_EQ(normalFormC(broken), broken);
    EXPECT_TRUE(canonicallyEqual(broken, broken));
    EXPECT_FALSE(canonicallyEqual(broken, "a"));
}

}  // namespace morvo
