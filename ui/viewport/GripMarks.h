#pragma once

// The two-dimensional marks of the grip overlay: the dimension line beside
// the run (dark appearance) and the grip's arrow from its point on the
// model to the handle's tip on screen (light appearance).

#include "model/document/DirectEditing.h"
#include "platform/gfx/geom/Color.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"

#include <memory>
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

// The label: the parameter's name, its value (larger while dragging), the
// change since the press and the level note, on a rounded plate. Centred on
// `at`, or with its leading edge there when `leading`.
void drawGripDimensionLabel(ui::CanvasContext& canvas, const GripDimension& dimension, bool dragging,
                            MorvoTheme::Appearance appearance, const MorvoTheme::Accent& accent, Vec2 at,
                            bool leading);

class Document;
// The whole overlay over the viewport, read from the document on every
// frame; it takes no pointer events.
ui::View gripDimensionOverlay(std::shared_ptr<const Document> document, MorvoTheme::Appearance appearance,
                              MorvoTheme::Accent accent);

}  // namespace morvo
