#pragma once
// One body of a multi-body part as the bodies panel lists it, and the display
// mesh with some bodies left out.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

struct BodyRow {
    int lump = 0;        // index of the solid in the current shape, from 0
    std::string anchor;  // the face name its settings are stored under
    std::string name;    // the stored name, else "Body <lump + 1>"
    std::optional<std::string> colour;
    bool hidden = false;
    double volume = 0;  // mm³
    std::vector<std::int64_t> faceIds;
    bool operator==(const BodyRow&) const = default;
};

// The mesh without the given faces and edges. Kept face runs keep their
// order and close up behind removed ones; the vertex lists are shared as they
// are, so nothing is tessellated again.
MKTessellation meshHiding(const MKTessellation& mesh, const std::set<std::int64_t>& faceIds,
                          const std::set<std::int64_t>& edgeIds);

}  // namespace morvo
