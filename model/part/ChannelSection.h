#pragma once
// The cross-section a cable channel cuts: its profile, the width or the
// cable's diameter, the depth asked for and the keyhole's grip (a fraction
// of the cable).
#include <algorithm>
#include <cmath>

#include "model/part/Feature.h"

namespace morvo {

struct ChannelSection {
    ChannelProfile profile = ChannelProfile::groove;
    double size = 0;
    double requestedDepth = 0;
    double grip = 0;

    // The cable's clearance radius.
    double clearanceRadius() const { return (size + 0.4) / 2; }

    // How deep the section reaches: a groove as asked; a cradle at least to
    // the cable's middle; a keyhole through its mouth to below the cable,
    // the mouth never narrower than printing without support allows.
    double depth() const {
        const double r = clearanceRadius();
        switch (profile) {
        case ChannelProfile::groove:
            return requestedDepth;
        case ChannelProfile::cradle:
            return std::max(requestedDepth, r);
        case ChannelProfile::keyhole: {
            const double g = std::min(r - 0.001, std::max(size * (1 - grip) / 2, r / std::sqrt(2.0) + 1e-6));
            return r + std::sqrt(r * r - g * g) + 1;
        }
        }
        return requestedDepth;
    }
};

}  // namespace morvo
