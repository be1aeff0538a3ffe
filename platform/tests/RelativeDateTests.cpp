#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/text/RelativeDate.h"

using namespace morvo;
using std::chrono::seconds;

TEST(RelativeDate, LargestWholeUnitInBothStyles) {
    const std::chrono::sys_seconds now{seconds{1'800'000'000}};
    struct Case {
        long long ago;
        const char* numeric;
        const char* named;
    };
    const std::vector<Case> cases = {
        {0, "0 seconds ago", "now"},
        {1, "1 second ago", "1 second ago"},
        {59, "59 seconds ago", "59 seconds ago"},
        {60, "1 minute ago", "1 minute ago"},
        {7200, "2 hours ago", "2 hours ago"},
        {86400, "1 day ago", "yesterday"},
        {2 * 86400 + 5, "2 days ago", "2 days ago"},
        {7 * 86400, "1 week ago", "last week"},
        {30 * 86400, "1 month ago", "last month"},
        {364 * 86400, "12 months ago", "12 months ago"},
        {365 * 86400, "1 year ago", "last year"},
        {3 * 365 * 86400, "3 years ago", "3 years ago"},
        {-86400, "in 1 day", "tomorrow"},
        {-7 * 86400, "in 1 week", "next week"},
        {-300, "in 5 minutes", "in 5 minutes"},
    };
    for (const auto& c : cases) {
        auto when = now - seconds{c.ago};
        EXPECT_EQ(relativeDate(when, now, RelativeDateStyle::numeric), c.numeric) << c.ago;
        EXPECT_EQ(relativeDate(when, now, RelativeDateStyle::named), c.named) << c.ago;
    }
}
