#include "sheets/model/DimensionGrammar.h"

#include <algorithm>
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

int clampedDecimals(std::int64_t decimals) {
    return static_cast<int>(std::clamp<std::int64_t>(decimals, 0, kMostDecimals));
}

std::string trimmedNumber(int decimals, double value) {
    std::string text = cformat("%.*f", clampedDecimals(decimals), value);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

int decimalsShown(int decimals, double value) {
    const std::string text = trimmedNumber(decimals, value);
    const auto point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string signedValue(const std::string& mark, int decimals, double value) {
    if (std::fabs(value) < 1e-12) return "0";
    return mark + cformat("%.*f", clampedDecimals(decimals), std::fabs(value));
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

std::string dimensionText(const SheetDimension& d, LengthTextUnit unit, bool dual, double value) {
    const bool overridden = d.textOverride && !d.textOverride->empty();
    if (overridden && std::holds_alternative<Tolerance::None>(d.tolerance.value)) return *d.textOverride;
    const int p = clampedDecimals(d.precision);

    std::string text;
    switch (d.kind) {
        case DimensionKind::radius:
        case DimensionKind::jogged:
            text = "R" + lengthText(unit, p, value);
            break;
        case DimensionKind::diameter:
        case DimensionKind::holeCallout:
            text = "\u2300" + lengthText(unit, p, value);
            break;
        case DimensionKind::arcLength:
            text = "\u2312" + lengthText(unit, p, value);
            break;
        case DimensionKind::angle:
            text = trimmedNumber(1, value) + "\u00B0";
            break;
        default:
            text = lengthText(unit, p, value);
            break;
    }
    if (dual && d.kind != DimensionKind::angle) {
        const bool imperial = unit == LengthTextUnit::inches || unit == LengthTextUnit::feetInches;
        text += imperial ? cformat(" [%.1f]", value) : cformat(" [%.3f]", value / kMillimetresPerInch);
    }
    if (d.countPrefix && *d.countPrefix > 1) text = std::to_string(*d.countPrefix) + "\u00D7 " + text;
    if (d.suffix && !d.suffix->empty()) text += " " + *d.suffix;

    std::visit(
        [&](const auto& t) {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, Tolerance::Symmetric>) {
                text += " \u00B1" + trimmedNumber(p, t.value);
            } else if constexpr (std::is_same_v<T, Tolerance::Deviation>) {
                const int m = std::max(decimalsShown(p, t.plus), decimalsShown(p, t.minus));
                text += " " + signedValue("+", m, t.plus) + "/" + signedValue("\u2212", m, t.minus);
            } else if constexpr (std::is_same_v<T, Tolerance::Limits>) {
                const int m = std::max(decimalsShown(p, t.upper), decimalsShown(p, t.lower));
                text = cformat("%.*f / %.*f", m, t.upper, m, t.lower);
            } else if constexpr (std::is_same_v<T, Tolerance::Fit>) {
                text += " " + t.designation;
            } else if constexpr (std::is_same_v<T, Tolerance::Reference>) {
                text = "(" + text + ")";
            }
        },
        d.tolerance.value);
    return overridden ? *d.textOverride : text;
}

}  // namespace morvo::DimensionGrammar
