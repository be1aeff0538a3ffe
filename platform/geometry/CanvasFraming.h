#pragma once
// Zoom and pan of a two-dimensional canvas: the plan's and the board's.
#include "platform/geometry/Vec2.h"

namespace morvo {

struct PlanFraming {
    double zoom = 1.0;
    Vec2 pan;
    bool moved = false;
    int fitRequest = 0;
    bool operator==(const PlanFraming&) const = default;
};

}  // namespace morvo
