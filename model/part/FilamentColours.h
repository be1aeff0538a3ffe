#pragma once
// The named filament colours and the reading of colour texts ("#C8102E").
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

struct FilamentColour {
    std::string name;
    std::string hex;  // "#" and six upper-case hexadecimal digits
};

// Black, White, Grey, Red, Orange, Yellow, Green, Blue, Purple, in that order.
const std::vector<FilamentColour>& filamentColours();

// Red, green and blue from 0 to 1 (each hex pair over 255); one leading "#"
// is dropped and exactly six hexadecimal digits (either case) must remain.
std::optional<std::array<double, 3>> rgbFromHex(std::string_view text);

// The colour text of a colour word: one of the named colours (any case) or a
// hexadecimal colour `rgbFromHex` reads, written "#" and upper case; none for
// anything else.
std::optional<std::string> colourHex(std::string_view word);

}  // namespace morvo
