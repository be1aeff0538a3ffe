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

// Measures the two selected faces with the kernel's own minimum-distance
// query, as the part tools' measuring does.
std::optional<double> kernelFaceDistance(Document& document) {
    const auto& faces = document.selection.selectedFaceNames.get();
    const auto& shape = document.shape();
    if (!shape || faces.size() != 2) return std::nullopt;
    const double d = MKKernel::minimumDistanceIn(shape, shape->faceIdForName(faces[0]), 0,
                                                 shape->faceIdForName(faces[1]), 0);
    if (d < 0) return std::nullopt;
    return d;
}

const std::vector<std::string> kWaitingOnDriving = {
    "driving reports what it set", "and the faces really are 25.4 apart", "the extrude itself now carries the value",
    "and it survives a rebuild", "and the file"};

}  // namespace

TEST(DrivenDistanceProof, WithoutMeasuringTheChecksThatNeedItSayWhy) {
    test::ScratchTemporaryFolder temp;
    test::printedBy([] { drivenDistanceProof(); });
    EXPECT_EQ(checkCount, 11);
    // Only the seams fail, each saying so; the refusal of a negative
    // distance and the extreme request run now.
    EXPECT_EQ(failures.size(), 8u);
    for (const auto& failed : failures) EXPECT_TRUE(failed.ends_with(kNotInThisBuild)) << failed;
}

TEST(DrivenDistanceProof, WithMeasuringOnlyTheDrivingItselfWaits) {
    test::ScratchTemporaryFolder temp;
    DocumentServices services;
    services.part.selectionDistance = kernelFaceDistance;
    const std::string printed = test::printedBy([&] { drivenDistanceProof(services); });
    EXPECT_EQ(checkCount, 11);
    std::vector<std::string> expected;
    for (const auto& label : kWaitingOnDriving) expected.push_back(label + kNotInThisBuild);
    EXPECT_EQ(failures, expected) << printed;
    EXPECT_NE(printed.find("  ok  the plate measures 17 to begin with — got 17.0, expected 17.0"), std::string::npos);
    EXPECT_NE(printed.find("  ok  one face is not a distance to drive"), std::string::npos);
    EXPECT_NE(printed.find("  ok  and setting it to what it already is says so"), std::string::npos);
}
