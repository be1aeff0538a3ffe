#pragma once
// Texts of the part's mass properties.
#include <string>

namespace morvo {

// A volume in mm³: "%.1f mm³" below 1000 in magnitude, else "%.2f cm³".
std::string formatVolume(double cubicMillimetres);

}  // namespace morvo
