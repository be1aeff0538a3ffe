#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>

using namespace morvo;

TEST(NumberText, ShortestRoundTrip) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {12, "12.0"},       {0.1, "0.1"},          {-2.5, "-2.5"},   {0, "0.0"},
        {-0.0, "-0.0"},     {1e20, "1e+20"},       {1e-5, "1e-05"},  {0.0001, "0.0001"},
        {1.0 / 3, "0.3333333333333333"},           {123456789.125, "123456789.125"},
        {1e16, "1e+16"},    {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortestText(c.value), c.text) << c.value;
    EXPECT_EQ(shortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(NumberText, FormatIgnoresTheLocale) {
    // tools/setup.sh generates this locale; without it the test would prove nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run tools/setup.sh to generate de_DE.UTF-8";
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.1f", 50.0);
    EXPECT_STREQ(plain, "50,0");  // the fault cformat is there to avoid
    EXPECT_EQ(cformat("%.1f KB", 50.0), "50.0 KB");
    EXPECT_EQ(cformat("%s · %d", "a", 3), "a · 3");
    EXPECT_EQ(shortestText(1234.5), "1234.5");
    std::setlocale(LC_ALL, "C");
}
