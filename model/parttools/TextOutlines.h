#pragma once
// Lettering as closed outlines in millimetres: a text in a font (by
// PostScript name) at a cap height, placed and turned in a sketch plane, and
// packed as kernel loops. Plain functions, safe on the replay queue.
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/sketch/SketchEntities.h"
#include "model/sketch/SketchPlane.h"
#include "platform/gfx/geom/Path.h"

namespace morvo {

// A closed outline of at least three points; the last joins the first.
using TextOutline = std::vector<Point2D>;

inline constexpr double kTextFlatteningTolerance = 0.03;

// The outlines with the text origin (start of the first glyph's baseline) at
// (0, 0); a capital letter stands `height` tall. Empty for an empty text or a
// height of 0.1 or less; a font this build does not know letters in the default.
std::vector<TextOutline> textOutlines(const std::string& text, const std::optional<std::string>& font, double height);
// Turned by `angle` degrees counter-clockwise about the origin, then moved to `at`.
std::vector<TextOutline> placedTextOutlines(const std::string& text, const std::optional<std::string>& font,
                                            double height, Point2D at, double angle);
// One loop of line records per placed outline, closed, without zero-length edges.
MKLoops placedTextLoops(const std::string& text, const std::optional<std::string>& font, double height, Point2D at,
                        double angle);

// The walk over a path's elements that flattens it into outlines.
struct PathFlattening {
    double tolerance = kTextFlatteningTolerance;
    std::vector<Point2D> building;
    Point2D current;
    std::vector<TextOutline> outlines;
};
void appendPathElement(PathFlattening& walk, const gfx::Path::Element& element);
// The path's outlines of more than two points; each curve in 1 to 8 steps.
std::vector<TextOutline> pathPolylines(const gfx::Path& path, double tolerance);
// The largest distance of the points from the line through a and b (from a
// when a and b coincide); 0 for no points.
double maxChordDeviation(const std::vector<Point2D>& points, Point2D a, Point2D b);

// The angle (degrees) that makes text on the plane read along world x (or y)
// with its up side not pointing down.
double uprightAngle(const SketchPlane& plane);

struct TextPlacement {
    std::vector<TextOutline> outlines;
    Point2D at;
    double angle = 0;
};
// The text put at a world point of the plane; `centred` puts the middle of
// its glyph box there, `upright` turns it by uprightAngle.
TextPlacement placeText(const std::string& text, const std::optional<std::string>& font, const SketchPlane& plane,
                        bool centred, bool upright, double height, MKVec3 point);

}  // namespace morvo
