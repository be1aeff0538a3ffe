#include "sheets/model/DimensionGrammar.h"

#include <cmath>
#include <cstdint>

#include "platform/text/NumberText.h"

namespace morvo::DimensionGrammar {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr const char* kInchMark = "\"";

// Inches as a fraction of 64ths in lowest terms, else three decimals.
std::string inchText(double millimetres) {
    const double inches = millimetres / kMillimetresPerInch;
    const double sixtyFourths = inches * 64;
    const double nearest = std::round(sixtyFourths);
    // Lengths past counting in 64ths (or not finite) keep the decimal form.
    if (!(std::fabs(nearest) < 9e15) || !(std::fabs(sixtyFourths - nearest) < 0.005) || nearest == 0)
        return cformat("%.3f", inches) + kInchMark;
    const auto k = static_cast<std::int64_t>(nearest);
    std::int64_t numerator = k < 0 ? -k : k, denominator = 64;
    while (numerator % 2 == 0 && denominator > 1) {
        numerator /= 2;
        denominator /= 2;
    }
    const std::string sign = k < 0 ? "-" : "";
    if (denominator == 1) return sign + std::to_string(numerator) + kInchMark;
    const std::int64_t whole = numerator / denominator, rest = numerator % denominator;
    const std::string fraction = std::to_string(rest) + "/" + std::to_string(denominator) + kInchMark;
    return sign + (whole != 0 ? std::to_string(whole) + " " + fraction : fraction);
}

}  // namespace

std::string trimmedNumber(int decimals, double value) {
    std::string text = cformat("%.*f", decimals < 0 ? 0 : decimals, value);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string lengthText(LengthTextUnit unit, int decimals, double millimetres) {
    switch (unit) {
        case LengthTextUnit::millimetres:
            return trimmedNumber(decimals, millimetres);
        case LengthTextUnit::centimetres:
            return trimmedNumber(decimals, millimetres / 10);
        case LengthTextUnit::metres:
            return trimmedNumber(decimals, millimetres / 1000);
        case LengthTextUnit::inches:
            return inchText(millimetres);
        case LengthTextUnit::feetInches:
            return formatFeetInchesText(millimetres);
    }
    return trimmedNumber(decimals, millimetres);
}

std::string calloutNumber(LengthTextUnit unit, double millimetres) {
    if (unit != LengthTextUnit::millimetres) return lengthText(unit, 2, millimetres);
    return cformat("%g", std::round(millimetres * 100) / 100);
}

}  // namespace morvo::DimensionGrammar
