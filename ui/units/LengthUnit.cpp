#include "ui/units/LengthUnit.h"

#include "model/mass/MassProperties.h"
#include "platform/json/Json.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <vector>

namespace morvo {
namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerFoot = 304.8;
constexpr double squareMillimetresPerSquareInch = 645.16;
constexpr double squareMillimetresPerSquareFoot = 92903.04;
constexpr double squareMillimetresPerSquareMetre = 1'000'000;
constexpr double cubicMillimetresPerCubicInch = 16387.064;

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

}  // namespace

std::string_view LengthUnit::rawValue(LengthUnit unit) {
    switch (unit) {
        case millimetres: return "millimetres";
        case centimetres: return "centimetres";
        case metres: return "metres";
        case inches: return "inches";
        case feetInches: return "feetInches";
    }
    return "millimetres";
}

std::optional<LengthUnit> LengthUnit::fromRawValue(std::string_view raw) {
    for (LengthUnit unit : allCases())
        if (rawValue(unit) == raw) return unit;
    return std::nullopt;
}

bool LengthUnit::isImperial(LengthUnit unit) { return unit == inches || unit == feetInches; }

double LengthUnit::millimetresPerUnit(LengthUnit unit) {
    static constexpr double factors[] = {1, 10, 1000, 25.4, 25.4};
    return factors[static_cast<Case>(unit)];
}

void to_json(Json& json, LengthUnit unit) { json = std::string(LengthUnit::rawValue(unit)); }

void from_json(const Json& json, LengthUnit& unit) {
    std::optional<LengthUnit> found;
    if (json.is_string()) found = LengthUnit::fromRawValue(json.get_ref<const std::string&>());
    if (!found) throw JsonError("The length unit " + json.dump() + " is not one this program knows.");
    unit = *found;
}

std::string LengthUnit::formatFeetInches(double millimetres) { return formatFeetInchesText(millimetres); }

LengthTextUnit LengthUnit::textUnit(LengthUnit unit) {
    switch (unit) {
        case millimetres: return LengthTextUnit::millimetres;
        case centimetres: return LengthTextUnit::centimetres;
        case metres: return LengthTextUnit::metres;
        case inches: return LengthTextUnit::inches;
        case feetInches: return LengthTextUnit::feetInches;
    }
    return LengthTextUnit::millimetres;
}

std::string LengthUnit::format(LengthUnit unit, double millimetres) { return lengthText(textUnit(unit), millimetres); }

std::string LengthUnit::formatWithUnit(LengthUnit unit, double millimetres) {
    switch (unit) {
        case LengthUnit::millimetres: return format(unit, millimetres) + " mm";
        case centimetres: return format(unit, millimetres) + " cm";
        case metres: return format(unit, millimetres) + " m";
        case inches: return format(unit, millimetres) + inchMark;
        case feetInches: return formatFeetInches(millimetres);
    }
    return {};
}

std::string LengthUnit::areaText(LengthUnit unit, double squareMillimetres) {
    if (isImperial(unit)) return cformat("%.4g in²", squareMillimetres / squareMillimetresPerSquareInch);
    return cformat("%.4g mm²", squareMillimetres);
}

std::string LengthUnit::largeAreaText(LengthUnit unit, double squareMillimetres) {
    if (isImperial(unit)) return formatTrimmedDecimal(1, squareMillimetres / squareMillimetresPerSquareFoot) + " ft²";
    return formatTrimmedDecimal(2, squareMillimetres / squareMillimetresPerSquareMetre) + " m²";
}

std::string LengthUnit::volumeText(LengthUnit unit, double cubicMillimetres) {
    if (isImperial(unit)) return cformat("%.3f in³", cubicMillimetres / cubicMillimetresPerCubicInch);
    return formatVolume(cubicMillimetres);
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
        {"mm", 1}, {"cm", 10}, {"m", 1000}, {"in", millimetresPerInch}, {"\"", millimetresPerInch},
        {"'", millimetresPerFoot}, {"ft", millimetresPerFoot},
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

std::optional<double> parseLength(std::string_view text, LengthUnit unit) {
    std::string_view t = trimmed(text);
    double factor = LengthUnit::millimetresPerUnit(unit);
    if (auto number = readNumber(t)) return finiteLength(*number * factor);
    bool hasMark = t.find('"') != std::string_view::npos || t.find('\'') != std::string_view::npos;
    if (!LengthUnit::isImperial(unit) && t.find('/') != std::string_view::npos && !hasMark && !hasLetter(t)) {
        // "1/2" in a metres document is half a metre.
        if (auto number = parseMixedNumber(t)) return finiteLength(*number * factor);
    }
    return parseLengthWithUnitMarks(text);
}

}  // namespace morvo
