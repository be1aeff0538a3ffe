#include "model/parttools/SketchTextTool.h"

#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <cmath>

namespace morvo {

std::vector<TextOutline> sketchTextOutlines(const SketchController& controller, Point2D at) {
    if (controller.tool.get() != SketchTool::text || controller.textToPlace->empty() ||
        !(controller.textHeight.get() > 0.1))
        return {};
    return placedTextOutlines(controller.textToPlace.get(), std::nullopt, controller.textHeight.get(), at, 0);
}

int writeTextLoops(SketchController& controller, const std::vector<TextOutline>& outlines) {
    if (outlines.empty()) return 0;
    if (controller.willMutate) controller.willMutate();
    Sketch& s = *controller.sketch.get();
    int loops = 0;
    for (TextOutline loop : outlines) {
        if (loop.size() < 3) continue;
        const Point2D first = loop.front(), last = loop.back();
        if (std::hypot(last.x - first.x, last.y - first.y) <= 1e-9) loop.pop_back();
        if (loop.size() < 3) continue;
        std::vector<std::int64_t> ids;
        ids.reserve(loop.size());
        for (const Point2D p : loop) ids.push_back(s.addPoint(p.x, p.y));
        for (std::size_t k = 0; k < ids.size(); ++k) s.addLine(ids[k], ids[(k + 1) % ids.size()]);
        ++loops;
    }
    // Only slivers: nothing was written, so no undo step either.
    if (loops == 0 && controller.didRejectMutation) controller.didRejectMutation();
    return loops;
}

// The controller's text tool lives here, beside the outlines it letters with.
int SketchController::placeText(Point2D at) { return writeTextLoops(*this, sketchTextOutlines(*this, at)); }

}  // namespace morvo
