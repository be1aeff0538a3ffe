#pragma once
// Number text that never depends on the user's locale: files and headless
// output must read the same on every desktop.
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

// Shortest text that reads back to the same double, always with a decimal
// point or an exponent: 12 -> "12.0", 0.1 -> "0.1", 1e20 -> "1e+20",
// 0.00001 -> "1e-05". Non-finite values read "nan", "inf" and "-inf".
std::string shortestText(double value);
// The same for a single-precision value, shortest in single precision:
// 0.7f -> "0.7" (not "0.699999988079071"), 50.0f -> "50.0".
std::string shortestFloatText(float value);

// Whole numbers without decimals ("12"), anything else in "%g" ("2.5").
std::string formatPlainNumber(double value);

// printf-style formatting evaluated in the C locale ("%.1f KB" gives "50.0 KB"
// on a German desktop too).
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads a number the way strtod does in the C locale, over the whole text:
// a leading sign, exponents, hexadecimal floats, "inf" and "nan" are
// accepted; leading white space, anything left over ("5 ", "1,5") and empty
// text give nothing. Out-of-range values come back as ±inf or as the
// nearest tiny value, as strtod gives them.
std::optional<double> readNumber(std::string_view text);

}  // namespace morvo
