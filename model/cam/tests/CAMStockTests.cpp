#include "model/cam/CAMStock.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

TEST(CAMStock, ZeroOfEachOrigin) {
    const struct {
        CAMOrigin origin;
        MKVec3 zero;
    } cases[] = {
        {CAMOrigin::topFrontLeft, {-10, -5, 4}},
        {CAMOrigin::topCentre, {10, 5, 4}},
        {CAMOrigin::bottomFrontLeft, {-10, -5, -20}},
        {CAMOrigin::bottomCentre, {10, 5, -20}},
    };
    for (const auto& c : cases) {
        CAMStock stock{{-10, -5, -20}, {30, 15, 4}, c.origin};
        EXPECT_EQ(stock.zero(), c.zero) << storedName(c.origin);
    }
}

TEST(CAMStock, EdgesRunBottomTopThenUprights) {
    CAMStock stock{{0, 0, 0}, {3, 2, 1}};
    const auto edges = stock.edges();
    ASSERT_EQ(edges.size(), 24u);
    EXPECT_EQ(edges[0], (MKVec3{0, 0, 0}));
    EXPECT_EQ(edges[1], (MKVec3{3, 0, 0}));
    EXPECT_EQ(edges[8], (MKVec3{0, 0, 1}));   // the top ring starts at corner 4
    EXPECT_EQ(edges[15], (MKVec3{0, 0, 1}));  // and closes back on it
    EXPECT_EQ(edges[22], (MKVec3{0, 2, 0}));  // the last upright, 3 to 7
    EXPECT_EQ(edges[23], (MKVec3{0, 2, 1}));
    for (std::size_t i = 0; i < 24; i += 2) {
        const MKVec3 a = edges[i], b = edges[i + 1];
        int differing = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
        EXPECT_EQ(differing, 1) << i;  // every edge runs along one axis
    }
}

}  // namespace
}  // namespace morvo
