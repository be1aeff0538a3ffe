#pragma once
// The sketch text tool's lettering: the controller's word in the default
// face at its height, written into the sketch as closed chains of lines
// (one line per outline segment) so the word closes into a profile.
#include "model/parttools/TextOutlines.h"

namespace morvo {

class SketchController;

// The word as it would land with its baseline start at the point; empty
// unless the text tool is active, the word is not empty and the height is
// above 0.1.
std::vector<TextOutline> sketchTextOutlines(const SketchController& controller, Point2D at);
// Writes each outline of three points or more (a closing point that repeats
// the first is dropped) as points and then lines joining them round; no
// constraints, no solve. Records one undo step, dropped again when nothing
// was written. The number of closed loops written.
int writeTextLoops(SketchController& controller, const std::vector<TextOutline>& outlines);

}  // namespace morvo
