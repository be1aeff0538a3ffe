#pragma once
// Lengths written as the document's length unit shows them, without a unit
// mark. Pure and locale-free, so the sketch model can label its dimensions
// without reaching up into the user-interface units.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

// The length units in the order of the user-facing unit choice.
enum class LengthTextUnit : std::uint8_t { millimetres, centimetres, metres, inches, feetInches };

// "%.<decimals>f" in the C locale with trailing zeros and a bare point
// removed; "-0" becomes "0".
std::string formatTrimmedDecimal(int decimals, double value);
// Inches in sixteenths ("1 1/2", "3/8"), or in thousandths when the length
// is not within 0.008 of a sixteenth ("1.181").
std::string formatInchFraction(double inches);
// Feet and inches with their marks ("5' 6\""); a rest that would round to
// twelve inches carries into the feet.
std::string formatFeetInchesText(double millimetres);
// The number in the unit: millimetres "%.2f" below 10 and "%.1f" above,
// centimetres and metres trimmed to 2 and 3 decimals, inches as fractions,
// feet and inches with their marks.
std::string lengthText(LengthTextUnit unit, double millimetres);
// The same with its mark ("43.9 mm", "1 1/2\"", "5' 6\"").
std::string lengthTextWithMark(LengthTextUnit unit, double millimetres);
// A small area (a face, a section): "%.4g mm²", or "%.4g in²" for inches
// and feet and inches.
std::string areaText(LengthTextUnit unit, double squareMillimetres);
// The unit of a stored unit name ("feetInches"); none for any other text.
std::optional<LengthTextUnit> lengthTextUnitNamed(std::string_view storedName);
// "%.0f" within 5e-5 of a whole number, else up to three decimals ("2.5").
std::string trimmedNumberText(double value);

// The typed-length readers; each gives nothing for unreadable text, never an
// error. Results are millimetres.
std::optional<double> parseLengthText(std::string_view text, LengthTextUnit unit);
// Marks and unit suffixes decide the unit; a bare number is millimetres and
// a bare fraction inches.
std::optional<double> parseLengthWithUnitMarks(std::string_view text);
// "1 1/2", "-1 1/2", "3/4" or a plain number.
std::optional<double> parseMixedNumber(std::string_view text);
// "3/4"; empty pieces between slashes are dropped.
std::optional<double> parseFraction(std::string_view text);

}  // namespace morvo
