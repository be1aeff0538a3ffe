#pragma once
// The geometric half of the dimension grammar: where a dimension's anchor
// lies in the current drawing of its view, and the even spacing of stacked
// parallel dimensions.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kernel/views/MKProjection.h"
#include "platform/geometry/Vec2.h"
#include "sheets/model/SheetDimension.h"
#include "sheets/projection/ProjectedView.h"

namespace morvo::DimensionGrammar {

// The anchor found again on its named edge; else, when the edge is lost, its
// stored point if still near a drawn vertex, or its place in the resized box.
Vec2 anchorPoint(const DimAnchor& anchor, const ProjectedView& view);
// The point at fraction t (clamped to [0, 1]) along a projected edge.
Vec2 pointOnEdge(const MKProjectedEdge& edge, const ProjectedView& view, double t);

// Dimensions by "<view id or -1>:<kind>", each group in input order.
std::map<std::string, std::vector<SheetDimension>> stackGroups(const std::vector<SheetDimension>& dimensions);
// New offsets of the horizontal and vertical dimensions, laddered per group.
std::map<std::int64_t, double> stackOffsets(const std::vector<SheetDimension>& dimensions, double spacing);
// Each side (0 and above, below 0) from its innermost offset (or `base`)
// outwards at `spacing`, in order of present distance; NaN stays.
std::vector<double> ladder(const std::vector<double>& offsets, std::optional<double> base, double spacing);

}  // namespace morvo::DimensionGrammar
