#include "model/part/HoleStyle.h"

#include <cstddef>

namespace morvo {
namespace {

constexpr std::array<std::string_view, 6> storedNames = {"clearance",   "closeFit",    "tapped",
                                                         "counterbore", "countersink", "heatSet"};
constexpr std::array<std::string_view, 6> titles = {"Clearance",   "Close Fit",   "Tap Drill",
                                                    "Counterbore", "Countersink", "Heat-Set Insert"};

}  // namespace

const std::array<HoleStyle, 6>& allHoleStyles() {
    static constexpr std::array<HoleStyle, 6> all = {HoleStyle::clearance,   HoleStyle::closeFit,
                                                     HoleStyle::tapped,      HoleStyle::counterbore,
                                                     HoleStyle::countersink, HoleStyle::heatSet};
    return all;
}

std::string_view storedName(HoleStyle style) { return storedNames[static_cast<std::size_t>(style)]; }
std::string_view holeStyleTitle(HoleStyle style) { return titles[static_cast<std::size_t>(style)]; }

std::optional<HoleStyle> holeStyleNamed(std::string_view name) {
    for (std::size_t i = 0; i < storedNames.size(); ++i)
        if (storedNames[i] == name) return static_cast<HoleStyle>(i);
    return std::nullopt;
}

}  // namespace morvo
