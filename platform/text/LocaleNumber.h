#pragma once
// Numbers as the user reads and types them: the decimal separator of the
// user's numeric locale, without touching the process locale (files and
// headless output stay in the C locale; see NumberText.h).
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

// The decimal separator LC_NUMERIC names in the environment, read through
// newlocale and nl_langinfo_l; "." when the locale is "C", unknown or unset.
std::string userDecimalSeparator();

// Prints and reads numbers with a given decimal separator.
struct LocaleNumber {
    std::string decimalSeparator = ".";

    // Rounded to `maxFractionDigits`, trailing zeros dropped down to
    // `minFractionDigits` (2.5 with 0–2 gives "2.5", with 2–2 "2.50").
    std::string format(double value, int minFractionDigits, int maxFractionDigits) const;
    // The whole text, trimmed of blanks: an optional sign, digits, and at
    // most one separator (this one, or "." when it is another) with digits
    // after it. No grouping, exponents or words; none when it does not read.
    std::optional<double> read(std::string_view text) const;
};

}  // namespace morvo
