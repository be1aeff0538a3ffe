#pragma once
// Points a dimension can attach to on a plain polyline projection: ends of
// edges, middles of lone segments, centres and rims of circles and arcs
// recognised by fitting circles to the tessellated edges.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/geometry/Vec2.h"

namespace morvo {

struct DimensionSnap {
    enum class Kind { vertex, midpoint, centre };

    Vec2 point;
    Kind kind = Kind::vertex;
    std::optional<double> radius;
    std::optional<std::pair<Vec2, Vec2>> arcEnds;
    std::optional<bool> isHole;
    std::optional<bool> isWholeCircle;

    bool operator==(const DimensionSnap&) const = default;
};

namespace snaps {

struct Circle {
    Vec2 centre;
    double radius = 0;
};
struct Arc {
    Vec2 centre;
    double radius = 0;
    double sweep = 0;  // radians
};

// The least-squares circle of a tessellated curve; none for fewer than five
// points, a singular or non-finite fit, a loose fit or a straight run.
std::optional<Circle> fitCircle(const std::vector<Vec2>& points);
// Whether the arcs about `centre` with `radius` sweep all the way round.
bool arcsCompleteCircle(const std::vector<Arc>& arcs, Vec2 centre, double radius);
// A polyline stored as machine-order doubles, read in pairs; an unpaired
// trailing number is ignored.
std::vector<Vec2> polylineFromBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace snaps

// The snaps of a projection's polylines (as the kernel hands them over),
// hidden ones only when `includeHidden`.
std::vector<DimensionSnap> dimensionSnaps(const std::vector<std::vector<std::uint8_t>>& visible,
                                          const std::vector<std::vector<std::uint8_t>>& hidden, bool includeHidden);

}  // namespace morvo
