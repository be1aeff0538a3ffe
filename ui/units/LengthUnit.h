#pragma once
// Lengths are millimetres inside; the document's length unit only changes how
// they are shown and how typed text is read. Every function here is pure.
#include "platform/text/LengthText.h"

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

class LengthUnit {
public:
    enum Case : uint8_t { millimetres, centimetres, metres, inches, feetInches };

    constexpr LengthUnit(Case unit = millimetres) : case_(unit) {}
    constexpr operator Case() const { return case_; }

    // In declaration order.
    static constexpr std::array<LengthUnit, 5> allCases() {
        return {millimetres, centimetres, metres, inches, feetInches};
    }
    // The stored name, equal to the case name ("feetInches").
    static std::string_view rawValue(LengthUnit unit);
    // Exact, case-sensitive; nothing for any other text.
    static std::optional<LengthUnit> fromRawValue(std::string_view raw);

    static bool isImperial(LengthUnit unit);
    // What a typed bare number is multiplied by: 1, 10, 1000, 25.4, 25.4
    // (a bare number in feet and inches means inches).
    static double millimetresPerUnit(LengthUnit unit);

    // The number in the unit, without its mark ("3 15/16", "1.235", "5' 6\"").
    static std::string format(LengthUnit unit, double millimetres);
    // The number with its mark ("43.9 mm", "1 1/2\"", "5' 6\"").
    static std::string formatWithUnit(LengthUnit unit, double millimetres);
    // Feet and inches with their marks; a rest that would round to twelve
    // inches carries into the feet.
    static std::string formatFeetInches(double millimetres);
    // The same unit for the model's plain length texts.
    static LengthTextUnit textUnit(LengthUnit unit);

    // Small areas (faces, sections): "%.4g mm²" or "%.4g in²".
    static std::string areaText(LengthUnit unit, double squareMillimetres);
    // Rooms and sites: square metres or square feet.
    static std::string largeAreaText(LengthUnit unit, double squareMillimetres);
    static std::string volumeText(LengthUnit unit, double cubicMillimetres);

private:
    Case case_;
};

// Stored as the raw string; decoding a string that names no case throws.
void to_json(nlohmann::json& json, LengthUnit unit);
void from_json(const nlohmann::json& json, LengthUnit& unit);

// The typed-length reader in the document's unit; nothing for unreadable
// text. The other readers are the platform's (platform/text/LengthText.h).
std::optional<double> parseLength(std::string_view text, LengthUnit unit);

}  // namespace morvo

template <>
struct std::hash<morvo::LengthUnit> {
    size_t operator()(morvo::LengthUnit unit) const noexcept { return static_cast<size_t>(unit); }
};
