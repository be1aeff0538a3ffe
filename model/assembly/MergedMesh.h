#pragma once
// The placed meshes of an assembly joined into the one mesh a renderer
// draws, each face carrying its part's tint.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/assembly/PlacedMesh.h"

namespace morvo {

// The id shift of the part after one whose largest id is `largestIdOfPart`:
// every part's face and edge ids are raised by the sum of the largest ids of
// the parts before it, so ids never collide. The viewport's mesh merge and
// the assembly's face ranges both count by this one rule.
inline std::int64_t mergedIdOffsetAfter(std::int64_t offset, std::int64_t largestIdOfPart) {
    return offset + std::max<std::int64_t>(0, largestIdOfPart);
}

using Tint = std::array<float, 4>;

struct MergedMesh {
    MKTessellation mesh;
    // One entry per face of `mesh`, in face order: its merged id and tint.
    std::vector<std::pair<std::int64_t, Tint>> faceTints;
};

// The parts in order; vertex indices follow their part's vertices.
MergedMesh mergePlacedMeshes(const std::vector<std::pair<PlacedMesh, Tint>>& parts);

}  // namespace morvo
