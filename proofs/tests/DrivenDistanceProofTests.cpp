#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "proofs/FixedFacts.h"
#include "proofs/ModellingProofsB.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;

namespace {

const std::vector<std::string> kWaitingOnDriving = {
    "driving reports what it set", "and the faces really are 25.4 apart", "the extrude itself now carries the value",
    "and it survives a rebuild", "and the file"};

}  // namespace

TEST(DrivenDistanceProof, TheDocumentMeasuresAndOnlyTheDrivingItselfWaits) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { drivenDistanceProof(); });
    EXPECT_EQ(checkCount, 11);
    std::vector<std::string> expected;
    for (const auto& label : kWaitingOnDriving) expected.push_back(label + kNotInThisBuild);
    EXPECT_EQ(failures, expected) << printed;
    EXPECT_NE(printed.find("  ok  the plate measures 17 to begin with — got 17.0, expected 17.0"), std::string::npos);
    EXPECT_NE(printed.find("  ok  one face is not a distance to drive"), std::string::npos);
    EXPECT_NE(printed.find("  ok  and setting it to what it already is says so"), std::string::npos);
}
