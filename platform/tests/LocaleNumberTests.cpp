#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "platform/text/LocaleNumber.h"

using namespace morvo;

TEST(LocaleNumber, PrintsWithinTheFractionDigitsAndTheSeparator) {
    struct Case {
        double value;
        int min, max;
        std::string separator, expected;
    };
    const Case cases[] = {
        {2.5, 0, 2, ".", "2.5"},      {2.5, 2, 2, ",", "2,50"},     {2.0, 0, 2, ",", "2"},
        {1.005, 0, 1, ",", "1"},      {-0.001, 0, 2, ".", "0"},     {1234.567, 0, 2, ",", "1234,57"},
        {-3.25, 1, 3, "\xD9\xAB", "-3\xD9\xAB" "25"},               {7, 1, 1, ".", "7.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ((LocaleNumber{c.separator}.format(c.value, c.min, c.max)), c.expected) << c.value;
}

TEST(LocaleNumber, ReadsOnlyWholeNumbersWithOneSeparator) {
    LocaleNumber comma{","};
    EXPECT_EQ(comma.read("2,5"), 2.5);
    EXPECT_EQ(comma.read(" -2.5\t"), -2.5);  // the C point is read too
    EXPECT_EQ(comma.read("+12"), 12);
    EXPECT_EQ(comma.read(",5"), 0.5);
    for (const char* bad : {"", " ", "-", ",", "1,2,3", "1.2,3", "1e3", "1 000", "abc", "2,5 mm", "--1"})
        EXPECT_FALSE(comma.read(bad)) << bad;
    LocaleNumber point{"."};
    EXPECT_EQ(point.read("0.75"), 0.75);
    EXPECT_FALSE(point.read("0,75"));
}

TEST(LocaleNumber, TheUserSeparatorComesFromTheEnvironmentWithoutTouchingTheProcessLocale) {
    // The test environment names no locale: the C locale's point.
    const char* saved = std::getenv("LC_ALL");
    std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(userDecimalSeparator(), ".");
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);  // unknown: still the point
    EXPECT_EQ(userDecimalSeparator(), ".");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(nullptr));
    if (german != locale_t(nullptr)) {  // only where that locale is installed
        freelocale(german);
        EXPECT_EQ(userDecimalSeparator(), ",");
        EXPECT_STREQ(localeconv()->decimal_point, ".");  // the process locale is untouched
    }
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
