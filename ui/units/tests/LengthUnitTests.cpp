#include "ui/units/LengthUnit.h"
#include "platform/text/NumberText.h"

#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <unordered_set>

using namespace morvo;

namespace {

using U = LengthUnit;
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(LengthUnit, CasesRawStringsFactorsAndJson) {
    const char* raw[] = {"millimetres", "centimetres", "metres", "inches", "feetInches"};
    const double factors[] = {1, 10, 1000, 25.4, 25.4};
    const bool imperial[] = {false, false, false, true, true};
    auto all = U::allCases();
    std::unordered_set<LengthUnit> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 5u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(U::rawValue(all[i]), raw[i]);
        EXPECT_EQ(U::fromRawValue(raw[i]), all[i]);
        EXPECT_EQ(U::millimetresPerUnit(all[i]), factors[i]);
        EXPECT_EQ(U::isImperial(all[i]), imperial[i]);
        EXPECT_EQ(Json(all[i]), Json(raw[i]));
        EXPECT_EQ(Json(raw[i]).get<LengthUnit>(), all[i]);
    }
    EXPECT_EQ(all[0], U::millimetres);
    EXPECT_EQ(all[4], U::feetInches);
    for (const char* unknown : {"Millimetres", "mm", "feet", ""}) EXPECT_FALSE(U::fromRawValue(unknown)) << unknown;
    EXPECT_THROW(Json("yards").get<LengthUnit>(), JsonError);
    EXPECT_THROW(Json(3).get<LengthUnit>(), JsonError);
    EXPECT_EQ(LengthUnit(), U::millimetres);
}

TEST(LengthUnit, FormatsEveryUnitAsTheTableSays) {
    struct Case {
        LengthUnit unit;
        double mm;
        const char* number;
        const char* withMark;
    };
    const Case cases[] = {
        {U::millimetres, 43.9, "43.9", "43.9 mm"},
        {U::millimetres, 5, "5.00", "5.00 mm"},
        {U::millimetres, 9.999, "10.00", "10.00 mm"},
        {U::millimetres, 0, "0.00", "0.00 mm"},
        {U::millimetres, -12, "-12.0", "-12.0 mm"},
        {U::centimetres, 43.9, "4.39", "4.39 cm"},
        {U::centimetres, 50, "5", "5 cm"},
        {U::centimetres, -0.001, "0", "0 cm"},
        {U::metres, 2700, "2.7", "2.7 m"},
        {U::metres, 1234.5678, "1.235", "1.235 m"},
        {U::inches, 25.4, "1", "1\""},
        {U::inches, 38.1, "1 1/2", "1 1/2\""},
        {U::inches, 9.525, "3/8", "3/8\""},
        {U::inches, 23.8125, "15/16", "15/16\""},
        {U::inches, 30, "1.181", "1.181\""},
        {U::inches, 100, "3 15/16", "3 15/16\""},
        {U::inches, -6.35, "-1/4", "-1/4\""},
        {U::inches, 0, "0", "0\""},
        {U::feetInches, 304.8, "1'", "1'"},
        {U::feetInches, 1676.4, "5' 6\"", "5' 6\""},
        {U::feetInches, -1676.4, "-5' 6\"", "-5' 6\""},
        {U::feetInches, 152.4, "6\"", "6\""},
        {U::feetInches, 304.7, "1'", "1'"},
        {U::feetInches, 1217.6125, "3' 11 15/16\"", "3' 11 15/16\""},
        {U::feetInches, 303.6, "11.953\"", "11.953\""},
        {U::feetInches, 2700, "8' 10.299\"", "8' 10.299\""},
        {U::feetInches, 3657.6, "12'", "12'"},
        {U::feetInches, 0, "0\"", "0\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U::format(c.unit, c.mm), c.number) << U::rawValue(c.unit) << " " << c.mm;
        EXPECT_EQ(U::formatWithUnit(c.unit, c.mm), c.withMark) << U::rawValue(c.unit) << " " << c.mm;
    }
}

TEST(LengthUnit, HelperFormsAndTheLocale) {
    // A German desktop must still print decimal points.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run tools/setup.sh to generate de_DE.UTF-8";
    EXPECT_EQ(formatTrimmedDecimal(2, 4.5), "4.5");
    EXPECT_EQ(formatTrimmedDecimal(2, 4.0), "4");
    EXPECT_EQ(formatTrimmedDecimal(0, 12), "12");
    EXPECT_EQ(formatTrimmedDecimal(3, -0.0001), "0");
    EXPECT_EQ(formatTrimmedDecimal(2, 100), "100");  // no point, so the zeros stay
    EXPECT_EQ(formatInchFraction(0.5), "1/2");
    EXPECT_EQ(formatInchFraction(2), "2");
    EXPECT_EQ(U::formatFeetInches(12 * 25.4 + 11.9375 * 25.4), "1' 11 15/16\"");
    EXPECT_EQ(U::formatFeetInches(11.97 * 25.4), "1'");

    EXPECT_EQ(U::largeAreaText(U::metres, 45.24e6), "45.24 m²");
    EXPECT_EQ(U::largeAreaText(U::feetInches, 9.290304e6), "100 ft²");
    EXPECT_EQ(U::areaText(U::inches, 645.16), "1 in²");
    EXPECT_EQ(U::areaText(U::millimetres, 1234.56), "1235 mm²");
    EXPECT_EQ(U::volumeText(U::inches, 16387.064), "1.000 in³");
    EXPECT_EQ(U::volumeText(U::centimetres, 16387.064), "16.39 cm³");
    EXPECT_EQ(U::volumeText(U::millimetres, 512), "512.0 mm³");

    struct Plain {
        double value;
        const char* text;
    };
    const Plain plain[] = {{12, "12"},   {12.0000000001, "12"},      {12.5, "12.5"},
                           {0.1, "0.1"}, {1234567.5, "1.23457e+06"}, {-3, "-3"}};
    for (const auto& p : plain) EXPECT_EQ(formatPlainNumber(p.value), p.text) << p.value;
    std::setlocale(LC_ALL, "C");
}

TEST(LengthUnit, NonFiniteAndHugeLengthsNeverStopTheProgram) {
    EXPECT_EQ(U::format(U::inches, infinity), "inf");
    EXPECT_EQ(U::format(U::inches, -infinity), "-inf");
    EXPECT_EQ(U::format(U::inches, notANumber), "nan");
    EXPECT_EQ(U::formatWithUnit(U::feetInches, infinity), "inf\"");
    EXPECT_EQ(U::formatWithUnit(U::feetInches, -infinity), "-inf\"");
    EXPECT_EQ(U::formatWithUnit(U::feetInches, notANumber), "nan\"");
    // Far beyond 2^63 sixteenths: plain "%g" inches rather than an overflowing count.
    EXPECT_EQ(U::format(U::inches, 1e300), "3.93701e+298");
    EXPECT_EQ(U::format(U::feetInches, -1e300), "-3.93701e+298\"");
    EXPECT_EQ(U::format(U::inches, 25.4 * 1e17), "100000000000000000");
    EXPECT_EQ(formatPlainNumber(infinity), "inf");
    EXPECT_EQ(formatPlainNumber(notANumber), "nan");
}

TEST(LengthUnit, ParsesTypedLengths) {
    struct Case {
        const char* text;
        LengthUnit unit;
        double mm;
    };
    const Case cases[] = {
        {"50", U::millimetres, 50},
        {"2.7", U::metres, 2700},
        {"6", U::inches, 152.4},
        {"5", U::feetInches, 127},
        {"25mm", U::feetInches, 25},
        {"5' 6\"", U::millimetres, 1676.4},
        {"5'6", U::millimetres, 1676.4},
        {"5' 6 1/2\"", U::millimetres, 1689.1},
        {"-5' 6\"", U::feetInches, -1676.4},
        {"5'-6\"", U::feetInches, 1371.6},
        {"5'x", U::millimetres, 1524},
        {"5 '", U::millimetres, 1524},
        {"0.5'", U::millimetres, 152.4},
        {"1 1/2\"", U::metres, 38.1},
        {"3/4", U::inches, 19.05},
        {"3/4", U::centimetres, 7.5},
        {"1/2", U::metres, 500},
        {"1 1/2", U::millimetres, 1.5},
        {"-1 1/2", U::millimetres, -1.5},
        {"1 1/2", U::feetInches, 38.1},
        {" 7 ", U::centimetres, 70},
        {"\t7", U::centimetres, 70},
        {"5CM", U::metres, 50},
        {"2m", U::millimetres, 2000},
        {"12in", U::millimetres, 304.8},
        {"3 ft", U::millimetres, 914.4},
        {"1/2 in", U::millimetres, 12.7},
        {"1//2", U::millimetres, 0.5},
        {"1e3", U::millimetres, 1000},
        {"+4", U::centimetres, 40},
        {"2 1/2in", U::metres, 63.5},
        {"1.5 ft", U::inches, 457.2},
    };
    for (const auto& c : cases) {
        auto mm = parseLength(c.text, c.unit);
        ASSERT_TRUE(mm) << "'" << c.text << "' in " << U::rawValue(c.unit);
        EXPECT_NEAR(*mm, c.mm, 1e-9) << "'" << c.text << "' in " << U::rawValue(c.unit);
    }
}

TEST(LengthUnit, UnreadableTextGivesNothing) {
    const char* unreadable[] = {"1/2 mm", "5 inches", "5 ft 6 in", "1,5", "1/0", "",      "   ",     "abc", "1 2",
                                "1/2/3",  "\n5",      "5\n",       "inf", "nan", "1e999", "5 mm mm", "½"};
    for (LengthUnit unit : U::allCases())
        for (const char* text : unreadable) EXPECT_FALSE(parseLength(text, unit)) << "'" << text << "'";
    EXPECT_FALSE(parseLengthWithUnitMarks(" "));
    EXPECT_FALSE(parseMixedNumber("1 2"));
    EXPECT_FALSE(parseMixedNumber("1 1/2 3"));
    EXPECT_FALSE(parseFraction("3"));
    EXPECT_FALSE(parseFraction("a/2"));
}

TEST(LengthUnit, ReaderPieces) {
    EXPECT_EQ(parseLengthWithUnitMarks("12"), 12);
    EXPECT_NEAR(parseLengthWithUnitMarks("3/4").value_or(0), 19.05, 1e-9);
    EXPECT_EQ(parseFraction("/3/4/"), 0.75);
    EXPECT_EQ(parseMixedNumber("  2   1/4 "), 2.25);
    EXPECT_EQ(parseMixedNumber("-2 1/4"), -2.25);
    EXPECT_EQ(parseMixedNumber("3/4"), 0.75);
}

TEST(LengthUnit, EveryUnitReadsBackItsOwnText) {
    for (LengthUnit unit : U::allCases()) {
        double tolerance = unit == U::metres ? 0.6 : 0.2;
        for (double mm : {25.4, 100.0, 2700.0, 38.1}) {
            std::string text = U::format(unit, mm);
            auto back = parseLength(text, unit);
            ASSERT_TRUE(back) << text;
            EXPECT_NEAR(*back, mm, tolerance) << U::rawValue(unit) << " '" << text << "'";
            auto marked = parseLength(U::formatWithUnit(unit, mm), U::millimetres);
            ASSERT_TRUE(marked) << U::formatWithUnit(unit, mm);
            EXPECT_NEAR(*marked, mm, tolerance) << U::formatWithUnit(unit, mm);
        }
    }
}
