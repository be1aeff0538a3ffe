#pragma once
// Where the pockets of a lattice go on a flat face, their preview outlines,
// and the pitch and diameter suggested for a face. Plain functions over a
// kernel shape, safe on the replay queue; none raises: a face that cannot be
// laid out gives no layout.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/part/Feature.h"
#include "model/sketch/LoopGeometry.h"

namespace morvo {

// One face laid out, in world coordinates.
struct LatticeLayout {
    std::vector<std::array<double, 3>> centres;    // one per pocket, on the face
    std::vector<std::array<double, 3>> farPoints;  // lattice style: where its rays meet the solid again
    std::vector<double> depths;                    // perforated and honeycomb: per centre, along −normal
    std::array<double, 3> normal{};                // outward, unit
    std::array<double, 3> uAxis{};
    std::array<double, 3> vAxis{};  // normal × u axis
};

struct LatticeSuggestion {
    double pitch = 0;
    double diameter = 0;
    std::optional<double> thickness;
};

// Grids with more candidate nodes than this are not laid out: a tiny pitch
// would otherwise hold the replay for hours.
inline constexpr double kLatticeNodeBudget = 1e6;

// The radius of one cell: a hexagon's circumradius, else half the diameter.
double latticeCellRadius(LatticeStyle style, double diameter);

// None when the pitch or diameter is not above 0, the face's outline cannot
// be read, or the grid would exceed the node budget.
std::optional<LatticeLayout> latticeLayout(const MKShapeRef& shape, const std::string& faceName, LatticeStyle style,
                                           double pitch, double diameter, double margin, double depth);
// The nodes of a triangular grid inside the outer loop (even-odd) and outside
// the holes, at least `inset` from every edge; rows alternate by half a pitch.
std::vector<Point2D> latticeGrid(const std::vector<Polygon>& loops, double pitch, double inset, Point2D shift);
// A downward-pointing equilateral triangle of the given side centred on p.
std::array<Point2D, 3> latticeTriangle(Point2D p, double side);
// The nodes whose three triangle corners (side = pitch) are all among `points`.
std::vector<Point2D> latticeSupportedNodes(const std::vector<Point2D>& nodes, const std::vector<Point2D>& points,
                                           double pitch);
// Line segments (pairs of points) outlining each pocket: hexagons for
// honeycomb, 24-sided circles otherwise.
std::vector<std::array<float, 3>> latticeCutPolygons(LatticeStyle style,
                                                     const std::vector<std::array<double, 3>>& centres,
                                                     double diameter, const std::array<double, 3>& uAxis,
                                                     const std::array<double, 3>& vAxis);
// Width and height (along u and v) of the box of the face's outer loop.
std::optional<std::pair<double, double>> latticeFaceSize(const std::string& faceName, const MKShapeRef& shape);
// How much solid lies behind the face, along its inward normal.
std::optional<double> latticeFaceThickness(const std::string& faceName, const MKShapeRef& shape);
double suggestedLatticeDiameter(LatticeStyle style, std::optional<double> thickness, double pitch);
// (pitch, diameter), both to hundredths.
std::pair<double, double> suggestedLatticePitch(LatticeStyle style, std::optional<double> thickness, double width,
                                                double height, double margin);
std::optional<LatticeSuggestion> latticeSuggestion(const std::string& faceName, const MKShapeRef& shape,
                                                   LatticeStyle style, double margin);

}  // namespace morvo
