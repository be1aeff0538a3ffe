#pragma once
// Plane polygons the pocket generator measures against: regions read with
// the even-odd rule, sections of a solid at a height, rings that keep an even
// distance from the pocket's core, and the cutter's engagement at a point.
#include <functional>
#include <utility>
#include <map>
#include <optional>
#include <vector>

#include "kernel/MKTypes.h"
#include "exchange/cut/CutProfile.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

using Polygon2D = std::vector<Point2D>;
using PolygonSet = std::vector<Polygon2D>;
// A ring: the closed loops of the pocket's outline at one offset.
using PocketRing = std::vector<ProfileLoop>;
// The floor's outline at a kerf (negative moves it inward), grouped into
// faces; nothing where the kernel refuses it.
using PocketProfileFunction = std::function<std::optional<CutProfile>(double kerf)>;
// Sections of a solid by height above the floor, computed once per generator call.
using SectionCache = std::map<double, PolygonSet>;

// 0 inside the set (even-odd over all its polygons together), else the
// distance to the nearest edge; infinity for an empty set.
double distanceToRegion(const PolygonSet& set, Point2D point);
// The shape's cross-section at a height above the floor plane; empty when
// the kernel cannot clip it.
PolygonSet sectionPolygons(const MKShapeRef& shape, const MKPlane& plane, double height);
// The sections just above `height` and at every listed height above it.
PolygonSet sectionPolygonsAbove(const std::vector<double>& heights, const MKShapeRef& shape, SectionCache& cache,
                                const MKPlane& plane, double height);
// The outline moved inward by firstOffset, then by each step, outermost
// first, until the kernel gives nothing (at most 200 rings).
std::vector<PocketRing> offsetRings(const PocketProfileFunction& profile, double firstOffset, double step);
// Rings that keep an even distance from a single-loop core: the core grown
// outward step by step between the wall ring and the core.
std::vector<PocketRing> parallelRings(const PocketProfileFunction& profile, const MKPlane& plane,
                                      double firstOffset, double step);
// Tool-centre paths of one level, indexed by place so that asking whether a
// point lies within the cutter's reach stays cheap as the paths grow.
class ToolCentrePaths {
public:
    explicit ToolCentrePaths(double reach);
    // Starts a new polyline; later points join it.
    void beginPath();
    void addPoint(Point2D point);
    bool hasLastPoint() const { return hasLast_; }
    Point2D lastPoint() const { return last_; }
    // True when some path passes within `reach` of the point (strictly
    // farther counts as clear).
    bool withinReach(Point2D point) const;
    void clear();

private:
    struct Piece {
        Point2D a, b;
    };
    void insert(const Piece& piece);
    double reach_;
    double cell_;
    std::map<std::pair<long long, long long>, std::vector<Piece>> grid_;
    bool hasLast_ = false;
    bool pathOpen_ = false;
    Point2D last_;
};

// A polygon set with each polygon's bounds, for quick inside tests.
class PreparedRegion {
public:
    PreparedRegion() = default;
    explicit PreparedRegion(PolygonSet set);
    void add(Polygon2D polygon);
    // distanceToRegion(set, point) == 0.
    bool contains(Point2D point) const;
    bool empty() const { return set_.empty(); }

private:
    struct Bounds {
        double minX, minY, maxX, maxY;
    };
    PolygonSet set_;
    std::vector<Bounds> bounds_;
};

// The engagement test on prepared inputs.
double engagementAngle(const PreparedRegion& cleared, const ToolCentrePaths& paths, const PreparedRegion* rest,
                       const PreparedRegion& region, Point2D point, double toolRadius);
// Degrees of the cutter's front half, at a tool centre, that meet uncut
// material: inside `rest` (else `region`), outside `cleared`, and farther
// than the radius from every tool-centre path.
double engagementAngle(const PolygonSet& cleared, const std::vector<Polygon2D>& paths, const PolygonSet* rest,
                       const PolygonSet& region, Point2D point, double toolRadius);
// 36 points round a circle, counter-clockwise from angle 0.
Polygon2D circlePoints(Point2D centre, double radius);

}  // namespace morvo
