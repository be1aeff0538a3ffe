#pragma once
// The small text formats of the title block that other parts of the program
// share: the one scale text, the mass text, the date text and the word wrap.
// Numbers are written in the C locale whatever the desktop's.
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

// "1:1" within 1e-9 of 1; "2:1", "1.5:1" above; "1:2", "1:2.5" below.
std::string scaleLabel(double scale);
// "950 g" under a kilogram, "12.50 kg" from it.
std::string massText(double grams);
// The local date of a moment (seconds since 2001-01-01 00:00:00 UTC) as
// "yyyy-MM-dd"; empty for a moment no calendar can show.
std::string sheetDateText(double secondsSince2001);
// Lines of at most width / (0.62 × height) user-perceived characters (at
// least 8), broken at spaces; a longer word stands on a line of its own.
std::vector<std::string> wrapWords(std::string_view text, double width, double height);
// ASCII letters in upper case, as titles, stamps and panel names are shown.
std::string upperCasedText(std::string text);

}  // namespace morvo
