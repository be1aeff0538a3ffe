#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/parttools/SplitPlan.h"

using namespace morvo;

namespace {
const Corner kBed{256, 256, 256};
}

TEST(SplitPlan, SeamsPiecesAndRefusals) {
    struct Case {
        Corner max;
        Corner bed;
        std::vector<SplitCut> cuts;
        int columns, rows, levels;
        const char* message;
    };
    const char* tooWide =
        "It is 300 tall and the bed takes 256, and it is too wide to stack — lay it another way first (Find the best "
        "way up), then split it";
    const Case cases[] = {
        {{400, 20, 20}, kBed, {{0, 200}}, 2, 1, 1, nullptr},
        {{600, 400, 20}, kBed, {{0, 200}, {0, 400}, {1, 200}}, 3, 2, 1, nullptr},
        {{252, 20, 20}, kBed, {{0, 126}}, 2, 1, 1, nullptr},  // only 251 mm are usable
        {{251, 20, 20}, kBed, {}, 0, 0, 0, kAlreadyFitsBed},
        {{40, 40, 300}, kBed, {{2, 150}}, 1, 1, 2, nullptr},
        {{40, 40, 600}, kBed, {{2, 200}, {2, 400}}, 1, 1, 3, nullptr},
        {{300, 40, 300}, kBed, {}, 0, 0, 0, tooWide},
        {{400, 20, 20}, {5, 256, 256}, {}, 0, 0, 0, kBedTooSmallToSplit},
        {{400, 20, 20}, {256, 256, 0}, {}, 0, 0, 0, kBedTooSmallToSplit},
        {{400, 20, 20}, {256, -10, 256}, {}, 0, 0, 0, kBedTooSmallToSplit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max[0] << " x " << c.max[1] << " x " << c.max[2] << " on " << c.bed[0]);
        SplitPlan plan = splitPlan({0, 0, 0}, c.max, c.bed);
        EXPECT_EQ(plan.columns, c.columns);
        EXPECT_EQ(plan.rows, c.rows);
        EXPECT_EQ(plan.levels, c.levels);
        if (c.message) {
            EXPECT_EQ(plan.message, c.message);
            EXPECT_FALSE(plan.cuts);
        } else {
            EXPECT_FALSE(plan.message);
            ASSERT_TRUE(plan.cuts);
            EXPECT_EQ(*plan.cuts, c.cuts);
        }
    }
}

TEST(SplitPlan, PinsGoWhereTheSectionHasAWallAroundThem) {
    const double hole = 1.5 + 0.1;
    const Corner low{0, 0, 0};
    // A thick section: two pins, far apart.
    auto thick = MKKernel::boxFromX(0, 0, 0, 400, 40, 40);
    auto two = dowelPoints(*thick, {0, 200}, hole, low, {400, 40, 40});
    ASSERT_EQ(two.size(), 2u);
    for (const Corner& p : two) EXPECT_DOUBLE_EQ(p[0], 200);
    EXPECT_GT(std::hypot(two[0][1] - two[1][1], two[0][2] - two[1][2]), 2 * (hole + 2));
    // A section just wide enough for one pin and its wall.
    auto narrow = MKKernel::boxFromX(0, 0, 0, 400, 8.5, 8.5);
    EXPECT_EQ(dowelPoints(*narrow, {0, 200}, hole, low, {400, 8.5, 8.5}).size(), 1u);
    // A thin wall has no room at all.
    auto thin = MKKernel::boxFromX(0, 0, 0, 400, 3, 40);
    EXPECT_TRUE(dowelPoints(*thin, {0, 200}, hole, low, {400, 3, 40}).empty());
    // Across z the grid runs over x and y.
    auto tall = MKKernel::boxFromX(0, 0, 0, 40, 40, 300);
    auto slab = dowelPoints(*tall, {2, 150}, hole, low, {40, 40, 300});
    ASSERT_EQ(slab.size(), 2u);
    EXPECT_DOUBLE_EQ(slab[0][2], 150);
}

TEST(SplitPlan, FaceBetweenHeightsSkipsFacesNearTheEdges) {
    auto box = MKKernel::boxFromX(0, 0, 0, 10, 10, 100);
    auto side = faceNameBetweenHeights(*box, 0, 100);
    ASSERT_TRUE(side);
    double x, y, z;
    ASSERT_TRUE(box->centerOfFaceId(box->faceIdForName(*side), &x, &y, &z));
    EXPECT_NEAR(z, 50, 1e-6);
    EXPECT_FALSE(faceNameBetweenHeights(*box, 50, 100));  // side centres sit at 50, on the band's edge
}
