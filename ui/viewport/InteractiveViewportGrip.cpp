// The grip drag of the interactive view: the press on the grip handle, the
// live offset while the pointer moves, and the release.

#include "ui/units/LengthUnit.h"
#include "ui/viewport/InteractiveViewport.h"

#include <cmath>

namespace morvo {

std::optional<GripDragMapping> InteractiveViewport::currentGripMapping() const {
    const auto r = liveRenderer();
    if (!r || !r->grip) return std::nullopt;
    const Float2 size = drawableSize();
    const Float3 anchor = r->grip->anchor;
    const Float3 forward = r->camera.target - r->camera.eye();
    const float flat = std::hypot(forward.x, forward.y);
    // Looking straight along z there is no sideways direction to measure by.
    if (!(flat > 0)) return std::nullopt;
    const Float3 right{forward.y / flat, -forward.x / flat, 0};
    const auto a = r->project(anchor, size.x, size.y);
    const auto x = r->project(anchor + r->grip->axis, size.x, size.y);
    const auto s = r->project(anchor + right, size.x, size.y);
    if (!a || !x || !s) return std::nullopt;
    return GripDragMapping::make(*a, *x, *s);
}

bool InteractiveViewport::pressOnGrip(const ViewportEvent& e) {
    const auto r = liveRenderer();
    const Float2 size = drawableSize();
    const Float2 press = drawablePoint(e.location);
    const auto distance = r->gripScreenDistance(press, size.x, size.y);
    if (!distance || !(*distance < kGripHoverPoints * backingScale())) return false;
    const auto mapping = currentGripMapping();
    if (!mapping) return false;
    gripMapping = mapping;
    gripDragOrigin = press;
    document->beginParameterDrag();
    return true;
}

void InteractiveViewport::gripDrag(const ViewportEvent& e) {
    const auto& active = document->selection.activeParameter.get();
    const bool angular = active && active->kind == EditableParameter::Kind::angular;
    const auto unit = LengthUnit::fromRawValue(document->lengthUnit.get());
    const bool imperial = unit && LengthUnit::isImperial(*unit);
    const auto step = gripRoundingStep(angular, imperial, e.modifiers.shift, e.modifiers.option);
    // The offset since the press is rounded, not the value it lands on.
    const double offset = roundedGripOffset(gripMapping->change(*gripDragOrigin, drawablePoint(e.location)), step);
    const double capture = gripMapping->worldPerPixel * 10;
    if (document->selection.dragCaptureWorld.get() != capture) document->selection.dragCaptureWorld.set(capture);
    document->dragParameter(offset);
    redraw();
}

void InteractiveViewport::endGripDrag() {
    gripDragOrigin.reset();
    gripMapping.reset();
    document->endParameterDrag();
}

}  // namespace morvo
