#include <gtest/gtest.h>

#include "model/document/tests/CamTestSupport.h"
#include "model/script/ScriptRunner.h"

namespace morvo {
namespace {

using namespace test;

TEST(ScriptCamFaces, TheFacesRowGivesTheStockAboveEachFlatFace) {
    auto doc = camBlock();
    setUpMargin(*doc, {1, 0, 2});
    const auto outcome = ScriptRunner::run("faces", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_EQ(outcome.answers.size(), 1u);
    const std::string& answer = outcome.answers[0];
    // Along each face's outward normal: 2 over the top and under the bottom,
    // 1 beyond the ends in x, none beside the long sides.
    EXPECT_NE(answer.find(topFace(*doc) + " · area 1500.0 · normal 0.00 0.00 1.00 · centre 25.00 15.00 10.00 · "
                                          "through 2.00"),
              std::string::npos)
        << answer;
    EXPECT_NE(answer.find("normal 1.00 -0.00 -0.00 · centre 50.00 15.00 5.00 · through 1.00"), std::string::npos)
        << answer;
    EXPECT_NE(answer.find("normal -0.00 1.00 -0.00 · centre 25.00 30.00 5.00 · through 0.00"), std::string::npos)
        << answer;
}

}  // namespace
}  // namespace morvo
