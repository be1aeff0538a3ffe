#pragma once

// The two-dimensional marks of the grip overlay: the dimension line beside
// the run (dark appearance) and the grip's arrow from its point on the
// model to the handle's tip on screen (light appearance).

#include "platform/gfx/geom/Color.h"
#include "platform/geometry/Vec2.h"
#include "ui/viewport/GripDrag.h"

namespace morvo::ui {
class CanvasContext;
}

namespace morvo {

struct GripArrow {
    // Where the parts of an arrow from `base` to `head` lie.
    struct Shape {
        bool ringOnly = false;  // too short for a shaft: 10 points or less
        Vec2 shaftStart, neck;  // the shaft runs from the ring's edge to the neck
        Vec2 tip, left, right;  // the head's corners
        Vec2 haloCentre;        // drawn only when lit
        bool operator==(const Shape&) const = default;
    };
    static constexpr double kRingDiameter = 12;
    static Shape shape(Vec2 base, Vec2 head, bool lit);
    // The deep blue of a hovered or dragged arrow.
    static gfx::Color litInk() { return {10, 66, 158, 1}; }
    static void draw(ui::CanvasContext& canvas, Vec2 base, Vec2 head, bool lit, gfx::Color accent);
};

// The dashed witness lines from the run to the line, the line itself
// (thicker while dragging) and a dot on each of its ends.
void drawGripDimensionLine(ui::CanvasContext& canvas, const GripDimensionLayer::Placement& placement, Vec2 tip,
                           Vec2 base, bool dragging, gfx::Color accent);

}  // namespace morvo
