#pragma once
// How compactly a ribbon button is drawn. The command strip sets it for each
// of its renderings; the ribbon's labels read it and answer each step with
// fixed sizes, so the strip can lay the same groups out at several densities.

#include <optional>
#include <string_view>

#include "platform/ui/core/Environment.h"

namespace morvo {

enum class RibbonDensity { full, tight, icons, dense };

inline const ui::EnvironmentKey<RibbonDensity> RibbonDensityKey{RibbonDensity::full};

inline RibbonDensity ribbonDensity(const ui::Environment& env) { return env.get(RibbonDensityKey); }
inline void setRibbonDensity(ui::Environment& env, RibbonDensity density) { env.set(RibbonDensityKey, density); }

// The case name ("full", "tight", "icons", "dense"), and back.
std::string_view ribbonDensityName(RibbonDensity density);
std::optional<RibbonDensity> ribbonDensityNamed(std::string_view name);

// The sizes of a ribbon button's face, in points.
struct RibbonLabelSizes {
    double symbolSize, symbolFrameHeight;
    bool showsTitle;
    double titleSize, gap, minimumWidth, height, horizontalPadding;
};
RibbonLabelSizes ribbonLabelSizes(RibbonDensity density);

// The sizes of the units menu's face, in points.
struct UnitsLabelSizes {
    double markSize, markFrameHeight;
    bool showsCaption;
    double captionMaximumWidth, gap, minimumWidth, horizontalPadding;
};
UnitsLabelSizes unitsLabelSizes(RibbonDensity density);

}  // namespace morvo
