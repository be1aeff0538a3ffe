#pragma once

// The grip's readable and draggable side, without a window: where the grip
// dimension's line and label stand on screen, how pointer motion turns into
// a change of the value, and the steps a grip drag's offset snaps to. All
// pure; screen points have the origin top left, y down.

#include "kernel/MKTypes.h"
#include "model/document/state/DisplayState.h"
#include "platform/geometry/Vec2.h"
#include "ui/viewport/ViewMath.h"

#include <array>
#include <optional>

namespace morvo {

struct GripDragMapping {
    Float2 screenAxis;  // unit; pointer motion along it counts
    double worldPerPixel = 0;
    bool endOn = false;  // the axis points at the viewer: read up/down motion
    bool operator==(const GripDragMapping&) const = default;

    // From where the anchor, the point one unit along the axis and the point
    // one unit sideways project (all in one screen unit). None when the
    // sideways reference is degenerate.
    static std::optional<GripDragMapping> make(Float2 anchor, Float2 axisEnd, Float2 side);
    // The value change for a pointer at `pointer` in a drag begun at `origin`.
    double change(Float2 origin, Float2 pointer) const;
};

struct GripDimensionLayer {
    struct Placement {
        Vec2 lineStart, lineEnd;
        Vec2 labelAt;
        bool hasLine = false;
        bool operator==(const Placement&) const = default;
    };
    // The line stands this far off the run, the label further out.
    static constexpr double kLineOffset = 36;
    static constexpr double kLabelOffset = 58;
    // A run this short or shorter is seen end-on.
    static constexpr double kEndOnRun = 6;
    // A line shorter than this gives way to a known handle position.
    static constexpr double kShortLine = 44;

    // A model point in view points; none for a view of a point or less, or a
    // point behind the eye.
    static std::optional<Vec2> screenPoint(const MKVec3& point, const ViewportSize& size,
                                           const std::array<float, 16>& viewProjection);
    static Placement layout(Vec2 tip, std::optional<Vec2> base, const ViewportSize& size,
                            std::optional<Vec2> gripPoint);
};

// The step a grip drag's offset rounds to, in the parameter's own unit;
// none while Alt is held.
std::optional<double> gripRoundingStep(bool angular, bool imperial, bool shift, bool alt);
// The offset rounded to whole steps, halves away from zero.
double roundedGripOffset(double offset, std::optional<double> step);

}  // namespace morvo
