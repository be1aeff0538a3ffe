#pragma once

#include <cstdint>

namespace morvo {

// The face or edge under the pointer, by kernel id of the current mesh.
struct HoverTarget {
    enum class Kind { face, edge };
    Kind kind = Kind::face;
    std::int64_t id = 0;

    static HoverTarget face(std::int64_t id) { return {Kind::face, id}; }
    static HoverTarget edge(std::int64_t id) { return {Kind::edge, id}; }
    bool operator==(const HoverTarget&) const = default;
};

}  // namespace morvo
