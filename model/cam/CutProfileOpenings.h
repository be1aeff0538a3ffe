#pragma once
// A flat face's outline read from the solid, and which of its inner loops
// are openings right through it rather than the feet of bosses standing on
// the face.
#include <optional>
#include <string_view>

#include "model/cam/CutProfile.h"

namespace morvo {

class MKShape;

// The face's loops moved out (holes in) by half the kerf, outer loop first;
// none when the face is gone or not flat.
std::optional<CutProfile> cutProfileOfFace(const MKShape& shape, std::string_view faceName, double kerf);

// The outer loop and every inner loop none of whose sample points (segment
// ends and middles), moved 0.5 mm out of the face along its normal, lies
// inside the solid.
CutProfile throughOpenings(const CutProfile& profile, const MKShape& shape);

}  // namespace morvo
