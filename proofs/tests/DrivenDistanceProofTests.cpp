#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "proofs/ModellingProofsB.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;

TEST(DrivenDistanceProof, TheDocumentMeasuresAndDrivesTheDistance) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { drivenDistanceProof(); });
    EXPECT_EQ(checkCount, 11);
    EXPECT_TRUE(failures.empty()) << printed;
    EXPECT_NE(printed.find("  ok  the plate measures 17 to begin with — got 17.0, expected 17.0"), std::string::npos);
    EXPECT_NE(printed.find("  ok  and the faces really are 25.4 apart — got 25.4"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  ok  and setting it to what it already is says so"), std::string::npos);
}
