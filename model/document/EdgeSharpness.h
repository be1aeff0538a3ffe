#pragma once
// Telling the sharp edges of a solid from the seams between the segments of
// one curved outline, for the verbs and the script rows that round them.
#include <optional>
#include <string_view>

#include "kernel/MKTypes.h"

namespace morvo {

class MKShape;

// The normal of the named flat face (a face whose "~" form is gone is tried
// again without its "~" suffix), or none.
std::optional<MKVec3> normalOfFaceNamed(const MKShape& shape, std::string_view name);
// An edge between two faces that meet within 15° of flat: a seam of one
// curve, not a corner. An edge the normals cannot tell counts as sharp.
bool isNearFlatSeam(const MKShape& shape, std::string_view edgeName);

}  // namespace morvo
