#pragma once
// The text runs a sheet dimension is drawn with: the one-line text, or the
// value with stacked limits or plus-over-minus deviations. They need the
// renderer's text measure, so they live with the scene.
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/DimensionGrammar.h"
#include "sheets/scene/SheetDisplayList.h"

namespace morvo::DimensionGrammar {

// One, two (limits) or three (deviation) runs at the text point, all at the
// angle, none bold.
std::vector<SceneText> textRuns(const SheetDimension& dimension, LengthTextUnit unit, bool dual, double value,
                                Vec2 at, double height, double angle);
// The width the runs take along the text direction; 0 for none.
double runsWidth(const std::vector<SceneText>& runs);

}  // namespace morvo::DimensionGrammar
