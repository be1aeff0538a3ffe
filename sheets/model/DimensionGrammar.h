#pragma once
// The texts sheet dimensions and hole callouts are written with: trimmed
// decimals, lengths in the document's unit, callout numbers and the one-line
// dimension text with its prefixes, dual value and tolerance. Locale-free.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/LengthText.h"
#include "sheets/model/SheetDimension.h"

namespace morvo {

class Document;

namespace DimensionGrammar {

// Precision comes from files unchecked: every format keeps to 0 to 15
// decimals, so a huge precision cannot build a huge text.
inline constexpr int kMostDecimals = 15;
int clampedDecimals(std::int64_t decimals);

// "%.<n>f" with trailing zeros and a bare point removed; "-0" becomes "0".
std::string trimmedNumber(int decimals, double value);
// Digits after the point in trimmedNumber of the same arguments.
int decimalsShown(int decimals, double value);
// The mark and the magnitude with fixed decimals; a bare "0" for zero.
std::string signedValue(const std::string& mark, int decimals, double value);
// A length in the unit: trimmed millimetres, centimetres or metres; inches
// as 64ths in lowest terms with the inch mark, or three decimals when the
// length is not on a 64th; feet and inches with their marks.
std::string lengthText(LengthTextUnit unit, int decimals, double millimetres);
// Millimetres to the hundredth, as short as "%g" writes them; other units
// as lengthText with two decimals.
std::string calloutNumber(LengthTextUnit unit, double millimetres);
// The one-line text of a dimension of the measured value (degrees for
// angles): kind prefix, dual value, count, suffix and tolerance; a non-empty
// override always wins.
std::string dimensionText(const SheetDimension& dimension, LengthTextUnit unit, bool dual, double value);

}  // namespace DimensionGrammar

// The callout of `count` holes of the measured diameter, from the first
// active hole feature of the part whose sized hole, counterbore or
// countersink lies within 0.05 of it ("2× ⌀3.4 THRU"); none when no feature
// matches or its size is unknown. Defined with the document's sheet tables.
std::optional<std::string> holeCallout(int count, const Document& document, LengthTextUnit unit, double diameter);

}  // namespace morvo
