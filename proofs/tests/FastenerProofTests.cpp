#include "proofs/FastenerProofs.h"
#include "proofs/SuiteSlots.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/document/DocumentServices.h"
#include "model/fasteners/FastenerLibrary.h"

using namespace morvo;

// The seven cases pass, and neither the temporary folder nor the user's own
// library keeps anything of them.
TEST(FastenerProofs, everyCasePassesAndLeavesNoFileBehind) {
    test::ScratchTemporaryFolder temp;
    const auto userLibrary = FastenerLibrary::defaultLocation();
    const bool userLibraryWasThere = userLibrary && std::filesystem::exists(*userLibrary);
    const std::string printed = test::printedBy([] {
        for (ProofSuite suite : {fastenerInchSuite, fastenerTableSuite, fastenerLookupSuite, fastenerAdoptSuite,
                                 fastenerRefuseSuite, fastenerLibrarySuite, fastenerRedrillSuite})
            suite(nullptr, DocumentServices{});
    });
    EXPECT_TRUE(failures.empty()) << printed;
    EXPECT_NE(printed.find("  ok  table: built-in is metric and inch, nothing dropped — got 16, expected 16\n"),
              std::string::npos);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(headlessTemporaryFolder()))
        if (entry.path().filename().string().rfind("morvo-fastener-proof-", 0) == 0)
            left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(userLibrary && std::filesystem::exists(*userLibrary), userLibraryWasThere);
}
