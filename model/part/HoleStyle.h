#pragma once
// How a hole is drilled for a fastener: which of a size's numbers it uses.
#include <array>
#include <optional>
#include <string_view>

namespace morvo {

enum class HoleStyle { clearance, closeFit, tapped, counterbore, countersink, heatSet };

// Every style, in the order menus list them.
const std::array<HoleStyle, 6>& allHoleStyles();

// The stored raw string ("closeFit"); any other text names no style.
std::string_view storedName(HoleStyle style);
std::optional<HoleStyle> holeStyleNamed(std::string_view name);
// The style's title as menus and summaries show it ("Close Fit", "Heat-Set Insert").
std::string_view holeStyleTitle(HoleStyle style);

}  // namespace morvo
