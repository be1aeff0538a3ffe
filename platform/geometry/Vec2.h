#pragma once
// A point or offset in a plane: screen points, sketch and canvas coordinates.

namespace morvo {

struct Vec2 {
    double x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

}  // namespace morvo
