#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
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
    // A German locale would print a decimal comma through plain printf.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(cformat("%.1f KB", 50.0), "50.0 KB");
    EXPECT_EQ(cformat("%s · %d", "a", 3), "a · 3");
    if (german) std::setlocale(LC_ALL, "C");
}
