#include "model/mass/MassProperties.h"

#include "platform/text/NumberText.h"

#include <cmath>

namespace morvo {

std::string formatVolume(double cubicMillimetres) {
    if (std::fabs(cubicMillimetres) < 1000) return cformat("%.1f mm³", cubicMillimetres);
    return cformat("%.2f cm³", cubicMillimetres / 1000);
}

}  // namespace morvo
