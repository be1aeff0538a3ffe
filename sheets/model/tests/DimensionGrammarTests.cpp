#include "sheets/model/DimensionGrammar.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

using namespace DimensionGrammar;
using U = LengthTextUnit;

SheetDimension dimension(DimensionKind kind, Tolerance tolerance = {}, std::int64_t precision = 2) {
    SheetDimension d;
    d.kind = kind;
    d.tolerance = std::move(tolerance);
    d.precision = precision;
    return d;
}

TEST(DimensionGrammar, NumbersAreTrimmedAndSignedTheDraftingWay) {
    EXPECT_EQ(trimmedNumber(2, 0.05), "0.05");
    EXPECT_EQ(trimmedNumber(-3, 2.6), "3");
    EXPECT_EQ(decimalsShown(2, 40), 0);
    EXPECT_EQ(decimalsShown(2, 0.1), 1);
    EXPECT_EQ(decimalsShown(3, 0.125), 3);
    EXPECT_EQ(signedValue("+", 2, 0.1), "+0.10");
    EXPECT_EQ(signedValue("\u2212", 2, -0.05), "\u22120.05");  // the sign of the value never shows
    EXPECT_EQ(signedValue("+", 3, 0), "0");
    EXPECT_EQ(lengthText(U::centimetres, 2, 45), "4.5");
    EXPECT_EQ(lengthText(U::metres, 2, 1250), "1.25");
    EXPECT_EQ(lengthText(U::inches, 2, -38.1), "-1 1/2\"");
}

TEST(DimensionGrammar, DimensionTextsByKindAndTolerance) {
    SheetDimension dual = dimension(DimensionKind::horizontal);
    SheetDimension counted = dimension(DimensionKind::diameter);
    counted.countPrefix = 4;
    counted.suffix = "THRU";
    SheetDimension overridden = dimension(DimensionKind::horizontal, {Tolerance::Symmetric{0.05}});
    overridden.textOverride = "SEE NOTE";
    SheetDimension emptyOverride = dimension(DimensionKind::horizontal, {Tolerance::Symmetric{0.05}});
    emptyOverride.textOverride = "";
    SheetDimension limitsWithCount = dimension(DimensionKind::diameter, {Tolerance::Limits{40.05, 39.95}});
    limitsWithCount.countPrefix = 2;

    struct Case {
        const char* what;
        SheetDimension d;
        U unit;
        bool dual;
        double value;
        std::string text;
    };
    const std::vector<Case> cases{
        {"whole millimetres are bare", dimension(DimensionKind::horizontal), U::millimetres, false, 40, "40"},
        {"diameter", dimension(DimensionKind::diameter), U::millimetres, false, 12, "\u230012"},
        {"radius", dimension(DimensionKind::radius), U::millimetres, false, 6.25, "R6.25"},
        {"jogged reads as a radius", dimension(DimensionKind::jogged), U::millimetres, false, 6, "R6"},
        {"arc length", dimension(DimensionKind::arcLength), U::millimetres, false, 31.4159, "\u231231.42"},
        {"angle keeps one decimal", dimension(DimensionKind::angle, {}, 4), U::inches, true, 22.54, "22.5\u00B0"},
        {"whole angle", dimension(DimensionKind::angle), U::millimetres, false, 45, "45\u00B0"},
        {"symmetric", dimension(DimensionKind::horizontal, {Tolerance::Symmetric{0.05}}), U::millimetres, false, 40,
         "40 \u00B10.05"},
        {"deviation with a bare zero", dimension(DimensionKind::horizontal, {Tolerance::Deviation{0.1, 0}}),
         U::millimetres, false, 40, "40 +0.1/0"},
        {"deviations padded alike", dimension(DimensionKind::horizontal, {Tolerance::Deviation{0.1, 0.05}}),
         U::millimetres, false, 40, "40 +0.10/\u22120.05"},
        {"limits replace the value", limitsWithCount, U::millimetres, true, 40, "40.05 / 39.95"},
        {"reference", dimension(DimensionKind::horizontal, {Tolerance::Reference{}}), U::millimetres, false, 40,
         "(40)"},
        {"fit", dimension(DimensionKind::horizontal, {Tolerance::Fit{"H7/g6"}}), U::millimetres, false, 40,
         "40 H7/g6"},
        {"basic is boxed by the scene", dimension(DimensionKind::horizontal, {Tolerance::Basic{}}), U::millimetres,
         false, 40, "40"},
        {"dual in millimetres", dual, U::millimetres, true, 40, "40 [1.575]"},
        {"dual in inches", dual, U::inches, true, 40, "1.575\" [40.0]"},
        {"count and suffix", counted, U::millimetres, false, 6.6, "4\u00D7 \u23006.6 THRU"},
        {"an override wins over a tolerance", overridden, U::millimetres, false, 40, "SEE NOTE"},
        {"an empty override is none", emptyOverride, U::millimetres, false, 40, "40 \u00B10.05"},
    };
    for (const auto& c : cases) EXPECT_EQ(dimensionText(c.d, c.unit, c.dual, c.value), c.text) << c.what;
}

TEST(DimensionGrammar, AHugePrecisionFromAFileStaysAtFifteenDecimals) {
    for (const std::int64_t precision : {std::int64_t{1000000000}, std::int64_t{1} << 40}) {
        SheetDimension d = dimension(DimensionKind::horizontal, {Tolerance::Deviation{0.1, 0.05}}, precision);
        const std::string text = dimensionText(d, U::millimetres, false, 1.0 / 3);
        EXPECT_EQ(text, "0.333333333333333 +0.10/\u22120.05") << precision;
        d.tolerance = {Tolerance::Limits{1.0 / 3, 0.25}};
        EXPECT_EQ(dimensionText(d, U::millimetres, false, 1), "0.333333333333333 / 0.250000000000000");
    }
    EXPECT_EQ(clampedDecimals(-5), 0);
}

}  // namespace
}  // namespace morvo
