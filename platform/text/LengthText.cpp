#include "platform/text/LengthText.h"

#include "platform/text/NumberText.h"

#include <cmath>

namespace morvo {
namespace {

constexpr double millimetresPerInch = 25.4;
// Counts at or beyond this do not fit the 64-bit integers the fraction and
// feet forms count in.
constexpr double countLimit = 9.2e18;

const char* const inchMark = "\"";

}  // namespace

std::string formatTrimmedDecimal(int decimals, double value) {
    std::string text = cformat("%.*f", decimals, value);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") return "0";
    return text;
}

std::string formatInchFraction(double inches) {
    double magnitude = std::fabs(inches);
    double sixteenths = 16 * magnitude;
    double nearest = std::round(sixteenths);
    std::string sign = inches < 0 ? "-" : "";
    // NaN and infinity fail this test too and print as "nan" and "inf".
    if (!(std::fabs(sixteenths - nearest) < 0.008)) return sign + formatTrimmedDecimal(3, magnitude);
    if (nearest >= countLimit) return sign + cformat("%g", magnitude);

    auto count = static_cast<int64_t>(nearest);
    int64_t numerator = count % 16, denominator = 16, whole = count / 16;
    while (numerator >= 1 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    if (numerator == 0) return sign + std::to_string(whole);
    std::string fraction = std::to_string(numerator) + "/" + std::to_string(denominator);
    if (count >= 16) return sign + std::to_string(whole) + " " + fraction;
    return sign + fraction;
}

std::string formatFeetInchesText(double millimetres) {
    double totalInches = std::fabs(millimetres) / millimetresPerInch;
    std::string sign = millimetres < 0 ? "-" : "";
    double wholeFeet = std::trunc(totalInches / 12);
    // Beyond counting in feet (or not finite): plain inches.
    if (!(wholeFeet < countLimit)) return sign + formatInchFraction(totalInches) + inchMark;

    auto feet = static_cast<int64_t>(wholeFeet);
    double rest = totalInches - 12 * static_cast<double>(feet);
    // Such a rest would round to twelve inches: show the next foot instead.
    if (rest >= 11.96875) {
        ++feet;
        rest = 0;
    }
    std::string inchText = formatInchFraction(rest);
    if (feet < 1) return sign + inchText + inchMark;
    if (inchText == "0") return sign + std::to_string(feet) + "'";
    return sign + std::to_string(feet) + "' " + inchText + inchMark;
}

std::string lengthText(LengthTextUnit unit, double millimetres) {
    switch (unit) {
        case LengthTextUnit::millimetres:
            return std::fabs(millimetres) < 10 ? cformat("%.2f", millimetres) : cformat("%.1f", millimetres);
        case LengthTextUnit::centimetres: return formatTrimmedDecimal(2, millimetres / 10);
        case LengthTextUnit::metres: return formatTrimmedDecimal(3, millimetres / 1000);
        case LengthTextUnit::inches: return formatInchFraction(millimetres / millimetresPerInch);
        case LengthTextUnit::feetInches: return formatFeetInchesText(millimetres);
    }
    return {};
}

}  // namespace morvo
