#include "platform/text/LengthText.h"

#include "platform/text/NumberText.h"

#include <cmath>
#include <vector>

namespace morvo {
namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerFoot = 304.8;
// Counts at or beyond this do not fit the 64-bit integers the fraction and
// feet forms count in.
constexpr double countLimit = 9.2e18;

const char* const inchMark = "\"";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> found;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Any byte beyond ASCII counts as a letter: such a text can never be read as
// a C-locale number, so sending it on to the mark reader gives the same
// answer as telling letters from other symbols would.
bool hasLetter(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
    }
    return false;
}

// A length that reads as infinite or not-a-number is refused: no geometry
// can hold it.
std::optional<double> finiteLength(std::optional<double> length) {
    if (length && !std::isfinite(*length)) return std::nullopt;
    return length;
}

bool isImperial(LengthTextUnit unit) { return unit == LengthTextUnit::inches || unit == LengthTextUnit::feetInches; }

double millimetresPer(LengthTextUnit unit) {
    static constexpr double factors[] = {1, 10, 1000, 25.4, 25.4};
    return factors[static_cast<int>(unit)];
}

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
    case LengthTextUnit::centimetres:
        return formatTrimmedDecimal(2, millimetres / 10);
    case LengthTextUnit::metres:
        return formatTrimmedDecimal(3, millimetres / 1000);
    case LengthTextUnit::inches:
        return formatInchFraction(millimetres / millimetresPerInch);
    case LengthTextUnit::feetInches:
        return formatFeetInchesText(millimetres);
    }
    return {};
}

std::string lengthTextWithMark(LengthTextUnit unit, double millimetres) {
    switch (unit) {
    case LengthTextUnit::millimetres:
        return lengthText(unit, millimetres) + " mm";
    case LengthTextUnit::centimetres:
        return lengthText(unit, millimetres) + " cm";
    case LengthTextUnit::metres:
        return lengthText(unit, millimetres) + " m";
    case LengthTextUnit::inches:
        return lengthText(unit, millimetres) + inchMark;
    case LengthTextUnit::feetInches:
        return formatFeetInchesText(millimetres);
    }
    return {};
}

std::string areaText(LengthTextUnit unit, double squareMillimetres) {
    constexpr double squareMillimetresPerSquareInch = 645.16;
    if (unit == LengthTextUnit::inches || unit == LengthTextUnit::feetInches)
        return cformat("%.4g in²", squareMillimetres / squareMillimetresPerSquareInch);
    return cformat("%.4g mm²", squareMillimetres);
}

std::optional<LengthTextUnit> lengthTextUnitNamed(std::string_view storedName) {
    static constexpr std::pair<std::string_view, LengthTextUnit> names[] = {
        {"millimetres", LengthTextUnit::millimetres}, {"centimetres", LengthTextUnit::centimetres},
        {"metres", LengthTextUnit::metres},           {"inches", LengthTextUnit::inches},
        {"feetInches", LengthTextUnit::feetInches},
    };
    for (const auto& [name, unit] : names)
        if (name == storedName) return unit;
    return std::nullopt;
}

std::string trimmedNumberText(double value) {
    if (std::fabs(value - std::round(value)) < 5e-5) return cformat("%.0f", value);
    return formatTrimmedDecimal(3, value);
}

std::optional<double> parseFraction(std::string_view text) {
    auto parts = pieces(text, '/');
    if (parts.size() != 2) return std::nullopt;
    auto numerator = readNumber(parts[0]);
    auto denominator = readNumber(parts[1]);
    if (!numerator || !denominator || *denominator == 0) return std::nullopt;
    return *numerator / *denominator;
}

std::optional<double> parseMixedNumber(std::string_view text) {
    auto parts = pieces(text, ' ');
    if (parts.size() == 1) {
        if (parts[0].find('/') != std::string_view::npos) return parseFraction(parts[0]);
        return readNumber(parts[0]);
    }
    if (parts.size() != 2) return std::nullopt;
    auto whole = readNumber(parts[0]);
    auto fraction = parts[1].find('/') != std::string_view::npos ? parseFraction(parts[1]) : std::nullopt;
    if (!whole || !fraction) return std::nullopt;
    // "-1 1/2" is minus one and a half.
    return *whole >= 0 ? *whole + *fraction : *whole - *fraction;
}

std::optional<double> parseLengthWithUnitMarks(std::string_view text) {
    std::string t = lowerCased(trimmed(text));
    if (t.empty()) return std::nullopt;
    if (auto number = readNumber(t)) return finiteLength(number);

    // Feet and inches: 5' 6", 5'6, 5'-6".
    if (size_t apostrophe = t.find('\''); apostrophe != std::string::npos) {
        if (auto feet = readNumber(std::string_view(t).substr(0, apostrophe))) {
            std::string after = t.substr(apostrophe + 1);
            std::erase(after, '"');
            std::string_view inchText = trimmed(after);
            double inchCount = 0;
            if (!inchText.empty()) inchCount = parseMixedNumber(inchText).value_or(0);
            double inchPart = inchCount * millimetresPerInch;
            return finiteLength(*feet * millimetresPerFoot + (*feet < 0 ? -inchPart : inchPart));
        }
    }

    struct Suffix {
        std::string_view text;
        double factor;
    };
    static constexpr Suffix suffixes[] = {
        {"mm", 1},
        {"cm", 10},
        {"m", 1000},
        {"in", millimetresPerInch},
        {"\"", millimetresPerInch},
        {"'", millimetresPerFoot},
        {"ft", millimetresPerFoot},
    };
    for (const auto& suffix : suffixes) {
        if (!std::string_view(t).ends_with(suffix.text)) continue;
        std::string_view rest = trimmed(std::string_view(t).substr(0, t.size() - suffix.text.size()));
        if (suffix.factor == millimetresPerInch) {
            if (auto inchCount = parseMixedNumber(rest)) return finiteLength(*inchCount * millimetresPerInch);
        }
        if (auto number = readNumber(rest)) return finiteLength(*number * suffix.factor);
    }

    // An unmarked fraction means inches.
    if (t.find('/') != std::string::npos) {
        if (auto inchCount = parseMixedNumber(t)) return finiteLength(*inchCount * millimetresPerInch);
    }
    return std::nullopt;
}

std::optional<double> parseLengthText(std::string_view text, LengthTextUnit unit) {
    std::string_view t = trimmed(text);
    double factor = millimetresPer(unit);
    if (auto number = readNumber(t)) return finiteLength(*number * factor);
    bool hasMark = t.find('"') != std::string_view::npos || t.find('\'') != std::string_view::npos;
    if (!isImperial(unit) && t.find('/') != std::string_view::npos && !hasMark && !hasLetter(t)) {
        // "1/2" in a metres document is half a metre.
        if (auto number = parseMixedNumber(t)) return finiteLength(*number * factor);
    }
    return parseLengthWithUnitMarks(text);
}

}  // namespace morvo
