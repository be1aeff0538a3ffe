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

// A colour word as a colour text: a named colour (any case) gives its hex,
// a hex colour rgbFromHex accepts is upper-cased with "#" in front; none
// otherwise.
std::optional<std::string> colourHex(std::string_view word);

}  // namespace morvo
