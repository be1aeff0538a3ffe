#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/MKKernel.h"

namespace morvo {
namespace {

MKBytes heights(std::vector<double> values) { return packRecords(values); }

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Terrain, TwoByTwoGridIsABilinearSolidWithNamedFaces) {
    KernelError error;
    const MKShapeRef terrain = MKKernel::terrainFromHeights(heights({1, 2, 3, 4}), 2, 2, 10, "tg", &error);
    ASSERT_TRUE(terrain) << error.sentence;
    EXPECT_TRUE(MKKernel::isValid(terrain));
    EXPECT_EQ(sorted(terrain->faceNamesById()),
              (std::vector<std::string>{"tg|base", "tg|top", "tg|wall|e", "tg|wall|n", "tg|wall|s", "tg|wall|w"}));
    // A bilinear top over 10 × 10 mm holds the mean height.
    EXPECT_NEAR(MKKernel::volumeOf(terrain), 250, 1e-6);
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::boundingBoxOf(terrain, min, max));
    EXPECT_NEAR(min[0], -5, 1e-6);
    EXPECT_NEAR(max[1], 5, 1e-6);
    EXPECT_NEAR(min[2], 0, 1e-6);
    EXPECT_NEAR(max[2], 4, 1e-6);

    // The first row is the north edge (1, 2), the last the south edge (3, 4),
    // so the mass leans east and south.
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(MKKernel::centreOfMassOf(terrain, &x, &y, &z));
    EXPECT_GT(x, 0);
    EXPECT_LT(y, 0);
}

TEST(Terrain, MiddlePoleLiftsTheTopWithoutReachingIt) {
    KernelError error;
    const MKShapeRef terrain =
        MKKernel::terrainFromHeights(heights({1, 1, 1, 1, 9, 1, 1, 1, 1}), 3, 3, 5, "hill", &error);
    ASSERT_TRUE(terrain) << error.sentence;
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(terrain, min, max));
    EXPECT_GT(max[2], 1.5);
    EXPECT_LT(max[2], 9);
    EXPECT_EQ(terrain->faceCount(), 6);
}

TEST(Terrain, FlatGridStillHasASmoothTop) {
    const MKShapeRef terrain = MKKernel::terrainFromHeights(heights(std::vector<double>(20, 2.5)), 5, 4, 1, "flat");
    ASSERT_TRUE(terrain);
    EXPECT_GT(terrain->faceIdForName("flat|top"), 0);
    EXPECT_NEAR(MKKernel::volumeOf(terrain), 4 * 3 * 2.5, 1e-6);
}

TEST(Terrain, RefusesBadGrids) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const char* kGrid = "A terrain needs at least 2 × 2 heights and a spacing";
    const char* kHeight = "Every terrain height has to stand above the base";
    struct Case {
        std::vector<double> values;
        std::int64_t columns, rows;
        double spacing;
        const char* sentence;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 2, 2, 0, kGrid},
        {{1, 2, 3, 4}, 2, 2, -1, kGrid},
        {{1, 2, 3, 4}, 2, 2, nan, kGrid},
        {{1, 2, 3}, 2, 2, 1, kGrid},
        {{1, 2}, 1, 2, 1, kGrid},
        {{1, 2, 3, 4}, 4, 1, 1, kGrid},
        {{1, 2, 3, 4}, std::int64_t{1} << 62, std::int64_t{1} << 62, 1, kGrid},
        {{1, 2, 0, 4}, 2, 2, 1, kHeight},
        {{1, -2, 3, 4}, 2, 2, 1, kHeight},
        {{1, 2, nan, 4}, 2, 2, 1, kHeight},
        {{1, 2, 3, inf}, 2, 2, 1, kHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "×" << c.rows << " spacing " << c.spacing);
        KernelError error;
        EXPECT_FALSE(MKKernel::terrainFromHeights(heights(c.values), c.columns, c.rows, c.spacing, "t", &error));
        EXPECT_EQ(error.code, 100);
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

}  // namespace
}  // namespace morvo
