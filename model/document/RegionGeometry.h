#pragma once
// Small plane and overlay geometry the modelling verbs share: dashes and a
// tool glyph for overlay lines, a circle fitted through samples, a point
// inside a region, and the grouping that divides a sketch between its
// regions. Pure functions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

class Sketch;

// Overlay lines: points taken two at a time, each pair one segment.
using OverlayLines = std::vector<std::array<float, 3>>;

// Each pair of points cut into dashes from its first point; the last dash
// ends at the second point. A point without a partner is ignored.
OverlayLines dashedSegments(const std::vector<MKVec3>& points, double dash, double gap);
// A cutting tool drawn as a cylinder of lines standing on its tip, with a
// cross at the tip.
OverlayLines toolGlyph(MKVec3 tip, double diameter, MKVec3 axis);

struct FittedCircle {
    Point2D centre;
    double radius = 0;
};
// The least-squares circle through the points, its radius the mean distance
// to them; none for fewer than three points or points in a line.
std::optional<FittedCircle> fitCircle(const std::vector<Point2D>& points);

// Even-odd ray crossing; the last vertex joins the first.
bool insidePolygon(Point2D point, const std::vector<Point2D>& polygon);
// A point inside the outer polygon and inside no hole: the vertex centroid,
// else the first of a 39 × 39 grid over the outline's box; none when the
// outline is degenerate.
std::optional<Point2D> regionInteriorPoint(const std::vector<Point2D>& outer,
                                           const std::vector<std::vector<Point2D>>& holes);

// The root of the value's group, every visited entry pointed at it.
std::int64_t rootOfGroup(std::int64_t value, std::map<std::int64_t, std::int64_t>& parents);

// The sketch's points joined by its curves, in the order of the points'
// first members.
std::vector<std::vector<std::int64_t>> connectedPointGroups(const Sketch& sketch);
// Whether every point of the group lies inside the region or on one of its
// vertices; an empty group lies in every region.
bool groupLiesInRegion(const std::vector<std::int64_t>& group, const Sketch& sketch,
                       const std::vector<Point2D>& outer, const std::vector<std::vector<Point2D>>& holes);
// The point ids of the groups given to the region.
std::set<std::int64_t> regionPointIds(std::size_t region, const std::vector<std::optional<std::size_t>>& groupRegions,
                                      const std::vector<std::vector<std::int64_t>>& groups);
// A constraint wholly inside the id set joins `moved`; one reaching across
// counts as removed. False when it does not touch the set.
bool sortConstraintForRegion(const SketchConstraint& constraint, const std::set<std::int64_t>& ids,
                             std::vector<SketchConstraint>& moved, int& removed);

}  // namespace morvo
