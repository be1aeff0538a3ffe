#pragma once
// How compactly a ribbon button is drawn. The command strip sets it for each
// of its renderings; the ribbon's labels read it.

#include "platform/ui/core/Environment.h"

namespace morvo {

enum class RibbonDensity { full, tight, icons, dense };

inline const ui::EnvironmentKey<RibbonDensity> RibbonDensityKey{RibbonDensity::full};

}  // namespace morvo
