#include "model/cam/MachiningTime.h"

#include <algorithm>
#include <cmath>

#include "platform/text/NumberText.h"

namespace morvo {

std::string formatMinutesSeconds(double minutes) {
    const double seconds = std::isfinite(minutes) ? std::max(0.0, std::round(minutes * 60)) : 0.0;
    // Beyond this no whole second is representable anyway, and the cast stays defined.
    const auto whole = static_cast<long long>(std::min(seconds, 9.0e15));
    return cformat("%lld:%02lld", whole / 60, whole % 60);
}

}  // namespace morvo
