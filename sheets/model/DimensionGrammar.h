#pragma once
// The numbers sheet dimensions and hole callouts are written with: trimmed
// decimals, lengths in the document's unit and callout numbers. Locale-free.
#include <optional>
#include <string>

#include "platform/text/LengthText.h"

namespace morvo {

class Document;

namespace DimensionGrammar {

// "%.<n>f" with trailing zeros and a bare point removed; "-0" becomes "0".
std::string trimmedNumber(int decimals, double value);
// A length in the unit: trimmed millimetres, centimetres or metres; inches
// as 64ths in lowest terms with the inch mark, or three decimals when the
// length is not on a 64th; feet and inches with their marks.
std::string lengthText(LengthTextUnit unit, int decimals, double millimetres);
// Millimetres to the hundredth, as short as "%g" writes them; other units
// as lengthText with two decimals.
std::string calloutNumber(LengthTextUnit unit, double millimetres);

}  // namespace DimensionGrammar

// The callout of `count` holes of the measured diameter, from the first
// active hole feature of the part whose sized hole, counterbore or
// countersink lies within 0.05 of it ("2× ⌀3.4 THRU"); none when no feature
// matches or its size is unknown. Defined with the document's sheet tables.
std::optional<std::string> holeCallout(int count, const Document& document, LengthTextUnit unit, double diameter);

}  // namespace morvo
