#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace morvo;

TEST(NumberText, ShortestRoundTrip) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12, "12.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {1e20, "1e+20"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {1e16, "1e+16"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortestText(c.value), c.text) << c.value;
    EXPECT_EQ(shortestText(std::numeric_limits<double>::quiet_NaN()), "nan");

    // Single precision reads shortest in single precision.
    const std::pair<float, const char*> floats[] = {{0.7f, "0.7"},     {50.0f, "50.0"},   {24.3f, "24.3"},
                                                    {0.1f, "0.1"},     {-2.5f, "-2.5"},   {1e-5f, "1e-05"},
                                                    {3e7f, "3e+07"},   {0.0f, "0.0"}};
    for (const auto& [value, text] : floats) EXPECT_EQ(shortestFloatText(value), text) << value;
    EXPECT_EQ(shortestFloatText(-std::numeric_limits<float>::infinity()), "-inf");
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

TEST(NumberText, ReadsWholeTextsInTheCLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run tools/setup.sh to generate de_DE.UTF-8";
    struct Case {
        const char* text;
        double value;
    };
    const Case readable[] = {
        {"12", 12},  {"1.5", 1.5}, {"-2.25", -2.25}, {"+5", 5},      {"1e3", 1000},
        {".5", 0.5}, {"5.", 5},    {"0x1p3", 8},     {"1E-2", 0.01},
    };
    for (const auto& c : readable) EXPECT_EQ(readNumber(c.text), c.value) << c.text;
    EXPECT_EQ(readNumber("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readNumber("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(readNumber("1e999"), std::numeric_limits<double>::infinity());
    ASSERT_TRUE(readNumber("nan"));
    EXPECT_TRUE(std::isnan(*readNumber("nan")));

    for (const char* text : {"", " 5", "\t5", "\n5", "5 ", "5\n", "1,5", "abc", "5mm", "1/2", "--5", "+", "."})
        EXPECT_FALSE(readNumber(text)) << "'" << text << "'";
    EXPECT_FALSE(
        readNumber(std::string_view("5\0"
                                    "6",
                                    3)));  // a zero byte is not the end
    std::setlocale(LC_ALL, "C");
}
