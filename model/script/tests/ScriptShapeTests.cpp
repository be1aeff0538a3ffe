#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "kernel/tests/KernelTestUtil.h"
#include "model/script/ScriptRunner.h"

namespace morvo::ScriptRunner {
namespace {

TEST(ScriptShapes, NormalOfANamedFaceFallsBackToTheNameBeforeItsSuffix) {
    MKShapeRef box = MKKernel::extrudeLoops({test::rectLoop(0, 0, 40, 30)}, test::xyPlane(), 10, false, "b");
    ASSERT_TRUE(box);
    auto names = box->faceNamesById();
    int checked = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        MKVec3 expected;
        ASSERT_TRUE(box->normalOfFaceId(std::int64_t(i + 1), &expected.x, &expected.y, &expected.z));
        EXPECT_EQ(normalOfFaceNamed(*box, names[i]), expected) << names[i];
        EXPECT_EQ(normalOfFaceNamed(*box, names[i] + "~gone~3"), expected) << names[i];
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_FALSE(normalOfFaceNamed(*box, "nothing"));
    EXPECT_FALSE(normalOfFaceNamed(*box, "nothing~1"));
}

}  // namespace
}  // namespace morvo::ScriptRunner
