#include "ui/units/LengthUnit.h"

#include "model/mass/MassProperties.h"
#include "platform/json/Json.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <vector>

namespace morvo {
namespace {

constexpr double squareMillimetresPerSquareFoot = 92903.04;
constexpr double squareMillimetresPerSquareMetre = 1'000'000;
constexpr double cubicMillimetresPerCubicInch = 16387.064;

}  // namespace

std::string_view LengthUnit::rawValue(LengthUnit unit) {
    switch (unit) {
    case millimetres:
        return "millimetres";
    case centimetres:
        return "centimetres";
    case metres:
        return "metres";
    case inches:
        return "inches";
    case feetInches:
        return "feetInches";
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
    case millimetres:
        return LengthTextUnit::millimetres;
    case centimetres:
        return LengthTextUnit::centimetres;
    case metres:
        return LengthTextUnit::metres;
    case inches:
        return LengthTextUnit::inches;
    case feetInches:
        return LengthTextUnit::feetInches;
    }
    return LengthTextUnit::millimetres;
}

std::string LengthUnit::format(LengthUnit unit, double millimetres) { return lengthText(textUnit(unit), millimetres); }

std::string LengthUnit::formatWithUnit(LengthUnit unit, double millimetres) {
    return lengthTextWithMark(textUnit(unit), millimetres);
}

std::string LengthUnit::areaText(LengthUnit unit, double squareMillimetres) {
    return morvo::areaText(textUnit(unit), squareMillimetres);
}

std::string LengthUnit::largeAreaText(LengthUnit unit, double squareMillimetres) {
    if (isImperial(unit)) return formatTrimmedDecimal(1, squareMillimetres / squareMillimetresPerSquareFoot) + " ft²";
    return formatTrimmedDecimal(2, squareMillimetres / squareMillimetresPerSquareMetre) + " m²";
}

std::string LengthUnit::volumeText(LengthUnit unit, double cubicMillimetres) {
    if (isImperial(unit)) return cformat("%.3f in³", cubicMillimetres / cubicMillimetresPerCubicInch);
    return formatVolume(cubicMillimetres);
}

std::optional<double> parseLength(std::string_view text, LengthUnit unit) {
    return parseLengthText(text, LengthUnit::textUnit(unit));
}

}  // namespace morvo
