#include <gtest/gtest.h>

#include "model/parttools/Threads.h"

using namespace morvo;

TEST(IsoThreads, MatchesBySizeAndSuggestsThePitchOfTheNearestNominal) {
    struct Case {
        bool inside;
        double diameter;
        const char* match;  // nullptr: no ISO size
        double pitch;
    };
    const Case cases[] = {
        {false, 8, "M8", 1.25},       {true, 6.6468, "M8", 1.25},  {true, 6.8, nullptr, 1.0},
        {false, 7, nullptr, 1.0},     // halfway between M6 and M8: the earlier row
        {false, 8.04, "M8", 1.25},    {false, 8.05, nullptr, 1.25}, {false, 2, nullptr, 0.5},
        {false, 100, nullptr, 3.5},   {true, 26.2111, "M30", 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inside ? "hole " : "rod ") << c.diameter);
        auto match = isoCoarseSize(c.inside, c.diameter / 2);
        EXPECT_EQ(match.has_value(), c.match != nullptr);
        if (match && c.match) {
            EXPECT_STREQ(match->name, c.match);
        }
        EXPECT_DOUBLE_EQ(defaultThreadPitch(c.inside, c.diameter / 2), c.pitch);
    }
    EXPECT_NEAR(threadNominal(true, 6.6468 / 2, 1.25), 7.99996, 1e-5);
    EXPECT_DOUBLE_EQ(threadNominal(false, 4, 1.25), 8);
}

TEST(ThreadSheet, PitchChoicesHoldTheCurrentPitchOnce) {
    auto iso = ThreadSheet::pitchChoices(1.25);
    EXPECT_EQ(iso.size(), 11u);
    auto odd = ThreadSheet::pitchChoices(0.6);
    ASSERT_EQ(odd.size(), 12u);
    EXPECT_EQ(odd.front(), 0.5);
    EXPECT_EQ(odd[1], 0.6);
    EXPECT_EQ(odd[2], 0.7);
    EXPECT_EQ(odd.back(), 3.5);
}

TEST(ThreadSheet, SummaryNamesSizePitchMatchAndLength) {
    EXPECT_EQ(ThreadSheet::summary({"F1|side", 4, 20, false}, 1.25), "M8 × 1.2 · an ISO coarse size · 20.0 long");
    EXPECT_EQ(ThreadSheet::summary({"F1|side", 6.8 / 2, 20, true}, 1.0),
              "M7.88 × 1 · not an ISO size — check the pitch · 20.0 long");
    EXPECT_EQ(ThreadSheet::summary({"F1|side", 6, 12.34, false}, 1.75), "M12 × 1.8 · an ISO coarse size · 12.3 long");
}
