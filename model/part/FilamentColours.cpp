#include "model/part/FilamentColours.h"

namespace morvo {

const std::vector<FilamentColour>& filamentColours() {
    static const std::vector<FilamentColour> colours{
        {"Black", "#1A1A1A"},  {"White", "#F2F2F2"}, {"Grey", "#8C8C8C"}, {"Red", "#C8102E"},    {"Orange", "#FF6A13"},
        {"Yellow", "#FFC72C"}, {"Green", "#43B02A"}, {"Blue", "#0057B8"}, {"Purple", "#6D2077"},
    };
    return colours;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

std::optional<std::string> colourHex(std::string_view word) {
    for (const FilamentColour& named : filamentColours()) {
        if (named.name.size() != word.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) same = upper(named.name[i]) == upper(word[i]);
        if (same) return named.hex;
    }
    if (!rgbFromHex(word)) return std::nullopt;
    std::string hex = "#";
    for (char c : word.substr(word.front() == '#' ? 1 : 0)) hex += upper(c);
    return hex;
}

std::optional<std::array<double, 3>> rgbFromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::array<double, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        rgb[i] = (high * 16 + low) / 255.0;
    }
    return rgb;
}

}  // namespace morvo
