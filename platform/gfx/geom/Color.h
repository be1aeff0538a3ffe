#pragma once
// An sRGB colour: channels 0-255 and an opacity 0-1, blended non-linearly.

#include <cstdint>
#include <string>
#include <string_view>

namespace morvo::gfx {

struct Color {
    int red = 0, green = 0, blue = 0;
    double alpha = 1;
    friend bool operator==(const Color&, const Color&) = default;

    // "#rrggbb" or "rrggbb"; a missing or non-hex pair reads as 0.
    static Color fromHex(std::string_view hex, double alpha = 1);
    Color withAlpha(double a) const { return {red, green, blue, a}; }
    // "#rrggbb" (alpha is not written); handy in test messages.
    std::string hex() const;
    bool isClear() const { return alpha <= 0; }
};

}  // namespace morvo::gfx
