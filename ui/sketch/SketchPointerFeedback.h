#pragma once
// The layers of the sketch overlay that follow the pointer: the preview of
// the element the active tool is drawing, the stretch the trim tool would cut
// away, the mark of the active snap with its dashed alignment rays, and the
// live mirror or repeat copies of the preview. Plane coordinates throughout,
// except the live copies, which work on the finished world layer.
#include "model/sketch/SketchController.h"
#include "ui/viewport/SketchOverlay.h"

#include <cstddef>
#include <vector>

namespace morvo {

struct PointerFeedback {
    std::vector<Point2D> preview, doomed, snapMarker, guides;
};

// All of it, drawn towards `target` (the snap, else the cursor).
void addPointerFeedback(const SketchController& controller, Point2D target, PointerFeedback& out);

// The active tool's preview of what the next click would make.
void appendToolPreview(const SketchController& controller, Point2D target, std::vector<Point2D>& preview);
// The hovered line's stretch between its neighbouring crossings, drawn heavy,
// with a cross at each cut.
std::vector<Point2D> trimPreview(const SketchController& controller, Point2D target);
// The mark that names a snap kind; sized from the grid spacing so it keeps
// its size on screen when the grid follows the zoom.
std::vector<Point2D> snapGlyph(SketchSnap::Kind kind, Point2D at, double gridSpacing);
// 7-pixel dashes with 5-pixel gaps from 90 pixels behind `from` to 90 past
// `through`; `pixel` is the world length of one screen pixel.
std::vector<Point2D> dashedGuide(Point2D from, Point2D through, double pixel);
// The text tool's word, placed at the point, as closed outlines.
std::vector<std::vector<Point2D>> textOutlines(const SketchController& controller, Point2D at);
// Appends the ghost copies of the preview vertices from `start` on.
void appendLiveCopies(const SketchController& controller, SketchOverlay& overlay, std::size_t start);
// The length of the run from a to b at its middle; nothing for a run of
// 1e-6 or less.
void appendRunLabel(Point2D a, Point2D b, std::vector<SketchController::Label>& labels);

}  // namespace morvo
