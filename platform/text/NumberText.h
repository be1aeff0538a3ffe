#pragma once
// Number text that never depends on the user's locale: files and headless
// output must read the same on every desktop.
#include <string>

namespace morvo {

// Shortest text that reads back to the same double, always with a decimal
// point or an exponent: 12 -> "12.0", 0.1 -> "0.1", 1e20 -> "1e+20",
// 0.00001 -> "1e-05". Non-finite values read "nan", "inf" and "-inf".
std::string shortestText(double value);

// printf-style formatting evaluated in the C locale ("%.1f KB" gives "50.0 KB"
// on a German desktop too).
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace morvo
