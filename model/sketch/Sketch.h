#pragma once
// One 2D drawing on one plane: points, curves and constraints, solved on
// request through the kernel's native solver. Shared by reference: the part
// model, the editor and the features that name it reach the same object.
// Main thread only.
#include "kernel/MKTypes.h"
#include "model/part/SketchError.h"
#include "model/sketch/SketchEntities.h"
#include "model/sketch/SketchPlane.h"
#include "platform/observe/Observable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace morvo {

// The three-level solve indicator: 0 ok, 1 degenerate, 2 conflict.
struct SolveBadge {
    std::string key;
    std::string message;
    int level = 0;
    bool operator==(const SolveBadge&) const = default;
};

// One enclosed area of a profile: an outer loop and the loops directly
// inside it. loopIndices index the loops of profileLoops() of the same state.
struct SketchRegion {
    std::vector<std::size_t> loopIndices;  // outer first, then holes ascending
    std::vector<Point2D> outerPolygon;
    std::vector<std::vector<Point2D>> holePolygons;

    bool contains(Point2D point) const;
};

class Sketch {
public:
    // One profile segment and the sketch entity it came from (a spline
    // piece's own negative id, or a construction curve's id).
    struct WalkedSegment {
        MKProfileSeg seg;
        std::int64_t entityId = 0;
    };
    using WalkedLoop = std::vector<WalkedSegment>;

    // One cubic piece of an outline spline between two of its points.
    struct SplineWalkSegment {
        std::int64_t id = 0;  // -1, -2, … across all splines
        std::int64_t owner = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::pair<Point2D, Point2D> bezier;  // control next to start, then next to end
    };

    // Stored and compared as these integers; 0 is the weakest.
    enum class ProfileError { noClosedProfile = 0, openChain = 1, branchingVertex = 2, bridge = 3 };

    using WalkedProfile = std::variant<std::vector<WalkedLoop>, ProfileError>;
    using Profile = std::variant<std::vector<std::vector<MKProfileSeg>>, ProfileError>;

    // Why an edit was refused; the edit has changed nothing then.
    enum class EditError { needTwoConnectedLines, cornerTooTight, notFound, noIntersection, notCollinear, notEndToEnd };
    static std::string editErrorMessage(EditError error);
    // What a refused edit throws; what() is the sentence for the user.
    struct EditFailure : SketchError {
        explicit EditFailure(EditError error) : SketchError(editErrorMessage(error)), error(error) {}
        EditError error;
    };

    // The piece of a line a trim removes, as parameters from its start (0)
    // to its end (1), with the line's ends at the time of asking.
    struct TrimSpan {
        double lo = 0;
        double hi = 1;
        Point2D start;
        Point2D end;
    };

    // A curve of the outline walk: a line, an arc (with centre) or a spline
    // piece (with controls).
    struct Segment {
        std::int64_t id = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::optional<std::int64_t> center;
        std::optional<std::pair<Point2D, Point2D>> bezier;
        std::optional<std::int64_t> ownerId;
    };

    // The outline split at every crossing and touching end: a planar map
    // whose bounded faces are the areas of overlapping shapes.
    struct ArrangementGraph {
        struct Shape {
            enum class Kind { line, arc, bezier };
            Kind kind = Kind::line;
            std::array<Point2D, 4> points{};          // line: start, end; bezier: start, c1, c2, end
            Point2D centre;                           // arc
            double radius = 0, start = 0, sweep = 0;  // arc: counter-clockwise from start through sweep > 0
        };
        struct Piece {
            int from = 0;
            int to = 0;
            Shape shape;
            std::int64_t entityId = 0;
        };
        std::vector<Point2D> nodes;
        std::vector<Piece> pieces;
        std::vector<int> openNodes;  // nodes with exactly one piece end, ascending
        std::set<std::int64_t> consumedCircles;
    };
    // A sketch on a datum plane (the plane's base and offset become its reference).
    Sketch(std::int64_t id, SketchPlane plane);
    // A sketch on a named face; its plane is plain xy until the face frame is set.
    static std::shared_ptr<Sketch> onFace(std::int64_t id, std::string faceName);

    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    const std::int64_t id;

    // Observable state: get(), set() (silent when equal) and in-place edit()
    // (always tells observers).
    Observable<PlaneRef> planeRef;
    Observable<SketchPlane> plane;
    Observable<bool> referenceLost{false};
    Observable<std::vector<Point2D>> invertedSeeds;
    Observable<std::vector<SketchPoint>> points;
    Observable<std::vector<SketchLine>> lines;
    Observable<std::vector<SketchArc>> arcs;
    Observable<std::vector<SketchCircle>> circles;
    Observable<std::vector<SketchEllipse>> ellipses;
    Observable<std::vector<SketchSpline>> splines;
    Observable<std::vector<SketchConstraint>> constraints;
    Observable<std::int64_t> degreesOfFreedom{0};
    Observable<bool> solveSucceeded{true};
    Observable<std::set<std::int64_t>> failedConstraintIds;
    Observable<std::int64_t> nextId{1};
    Observable<std::optional<std::string>> solveInvalidReason;

    // The next identifier; never reused. Refuses (SketchError) rather than
    // wrap when the counter, read back from a damaged file, is at its limit.
    std::int64_t allocateId();

    // Solving. True when the solved geometry was taken (also when it is
    // degenerate); false when the solver did not succeed or the numbers came
    // back unusable, and then the geometry is as it was.
    bool solve(std::optional<std::int64_t> draggedPointId = std::nullopt);
    SolveBadge solveBadge() const;
    void refreshDrivenValues();
    std::optional<std::string> degenerateGeometryReason() const;

    // Adding; none checks that the referenced points exist.
    std::int64_t addPoint(double x, double y);
    std::int64_t addLine(std::int64_t start, std::int64_t end);
    std::int64_t addCircle(std::int64_t center, double radius);
    // Moves the end point onto the start point's radius first.
    std::int64_t addArc(std::int64_t center, std::int64_t start, std::int64_t end);
    // Four points, four lines and their horizontal/vertical rules, in that order.
    void addRectangle(Point2D a, Point2D b);

    // Changing; an unknown identifier changes nothing.
    void setPoint(std::int64_t pointId, Point2D position);
    void setConstraintValue(std::int64_t constraintId, double value);
    void setCircleRadius(std::int64_t circleId, double radius);  // solves
    void setArcRadius(std::int64_t arcId, double radius);        // solves
    void removeConstraint(std::int64_t constraintId);
    void toggleConstruction(const std::unordered_set<SketchSelection>& selection);

    // Queries: the first element with the identifier.
    std::optional<SketchPoint> point(std::int64_t id) const;
    std::optional<SketchLine> line(std::int64_t id) const;
    std::optional<SketchArc> arc(std::int64_t id) const;
    std::optional<SketchCircle> circle(std::int64_t id) const;
    std::optional<SketchEllipse> ellipse(std::int64_t id) const;
    // Points no line, arc or circle uses: hole and drill centres.
    std::vector<SketchPoint> standalonePoints() const;
    bool isAllConstruction() const;
    std::optional<std::pair<Point2D, Point2D>> bounds() const;
    // The ellipse as four cubic Bézier quarters; empty when it or its centre is missing.
    std::vector<MKProfileSeg> ellipseSegments(std::int64_t ellipseId) const;

    // Splines: smooth curves through their points, as uniform Catmull-Rom
    // pieces in Bézier form. addSpline refuses (none) below two points or
    // for a point that does not exist, and then takes no identifier.
    std::optional<std::int64_t> addSpline(const std::vector<std::int64_t>& controlPoints, bool closed);
    std::optional<SketchSpline> spline(std::int64_t id) const;
    std::vector<std::array<Point2D, 4>> splineBeziers(std::int64_t splineId) const;
    std::vector<Point2D> splinePolyline(std::int64_t splineId, int samplesPerPiece) const;
    std::vector<SplineWalkSegment> splineWalkSegments() const;

    // Parameters along the segment where it crosses outline circles and arcs.
    std::vector<double> arcCrossingParameters(Point2D from, Point2D to) const;

    // The shortest way from one point to another over construction lines,
    // arcs and circles; absent when there is none.
    std::optional<WalkedLoop> constructionPath(std::int64_t from, std::int64_t to) const;

    ArrangementGraph arrangementGraph() const;
    std::pair<WalkedProfile, std::set<std::int64_t>> arrangementProfile() const;
    static WalkedProfile traceArrangementFaces(const std::vector<Point2D>& nodes,
                                               const std::vector<ArrangementGraph::Piece>& pieces);
    // Points at which the outline stops, ascending.
    std::vector<std::int64_t> looseEnds() const;
    // The first point within 0.001 of the position.
    std::optional<std::int64_t> pointId(Point2D position) const;

    // Closed profile loops. The same sketch always yields the same loops in
    // the same order, each starting at the same segment: face names rest on it.
    Profile profileLoops() const;
    std::vector<std::vector<std::int64_t>> profileLoopEntityIds() const;
    std::string profileErrorMessage(ProfileError error) const;
    WalkedProfile walkedProfileLoops() const;
    WalkedProfile walkOutline() const;
    std::optional<MKProfileSeg> orientedSeg(const Segment& segment, std::int64_t from, std::int64_t to) const;
    static WalkedLoop walkedLoop(const std::vector<MKProfileSeg>& segments, std::int64_t entityId);
    static std::vector<WalkedLoop> dropInvertedLoops(const std::vector<Point2D>& seeds, std::vector<WalkedLoop> loops);

    // The one open run of the outline, in walking order from the end with the
    // smaller x (then y); absent for loops, branches or several runs.
    std::optional<std::vector<MKProfileSeg>> openPath() const;
    // As orientedSeg, but an arc without its centre point is walked straight.
    std::optional<MKProfileSeg> orientedPathSeg(const Segment& segment, std::int64_t from, std::int64_t to) const;
    // A path widened into one closed outline of line segments (clockwise for
    // a path along +x); absent for widths of 0.05 or less.
    static std::optional<std::vector<MKProfileSeg>> thickenPath(const std::vector<MKProfileSeg>& path, double width);

    // The enclosed areas of the profile, by ascending outer loop index.
    std::vector<SketchRegion> regions() const;

    // Deleting. Nothing here solves or fails; removed identifiers are never reused.
    void deleteSelection(const std::unordered_set<SketchSelection>& selection);
    std::set<std::int64_t> referencedPointIds() const;
    void dropOrphanedPoints(const std::set<std::int64_t>& referencedBefore);
    void dropDanglingConstraints();
    bool isPointUnreferenced(std::int64_t pointId) const;
    void clear();

    // Edits. Each refusal throws EditFailure before the first change; each
    // success solves once.
    void trim(std::int64_t lineId, Point2D at);
    std::optional<TrimSpan> trimSpan(std::int64_t lineId, Point2D at) const;
    // An existing point within 0.001 (neither excluded one), else a new point.
    std::int64_t pointForCut(Point2D at, std::int64_t excludingA, std::int64_t excludingB);
    void replaceEndpoint(std::int64_t lineId, std::int64_t oldPoint, std::int64_t newPoint);
    void dropPointIfOrphaned(std::int64_t pointId);
    std::optional<std::int64_t> splineNeighbourPoint(std::int64_t splineId, std::int64_t lineId) const;
    std::int64_t filletCorner(std::int64_t lineA, std::int64_t lineB, double radius);
    std::int64_t chamferCorner(std::int64_t lineA, std::int64_t lineB, double distance);

    // Moves the end nearer the pick to the first boundary beyond it.
    void extendLine(std::int64_t lineId, Point2D toward);
    // Moves the nearer end of the first line to where the two infinite lines cross.
    void extendLineToLine(std::int64_t lineId, std::int64_t boundaryId);
    std::int64_t splitLine(std::int64_t lineId, Point2D at);  // the new second half
    std::int64_t splitArc(std::int64_t arcId, Point2D at);    // the new second part
    // Merges two lines that continue each other into the older one.
    void joinLines(std::int64_t lineA, std::int64_t lineB);

    // New curves from a selection; none is tied to its source by a constraint.
    void mirror(const std::unordered_set<SketchSelection>& selection, std::int64_t axisLineId);
    void offsetLines(const std::unordered_set<SketchSelection>& selection, double distance);
    void addTranslatedCopy(const std::unordered_set<SketchSelection>& selection, Point2D offset);
    void addRotatedCopy(const std::unordered_set<SketchSelection>& selection, Point2D centre, double cos, double sin);
    void linearRepeat(const std::unordered_set<SketchSelection>& selection, int count, Point2D step);
    // A new point at the transformed position, once per source point of one copy.
    std::optional<std::int64_t> copyPoint(std::int64_t pointId, std::map<std::int64_t, std::int64_t>& pointMap,
                                          const std::function<Point2D(Point2D)>& transform);

    // Text that changes whenever the plane or the geometry a feature is built
    // from changes; the rebuild compares it to reuse earlier results.
    std::string geometryKey() const;

    // --- Inverting circles and areas: only the choice is recorded here; the
    // profile reads the flags and seeds when it is built.
    void toggleInverted(const std::unordered_set<SketchSelection>& selection);
    // Adds a seed for each point's area, or removes the seed already there.
    // A sketch whose profile cannot be built keeps its seeds.
    void toggleRegionSeeds(const std::vector<Point2D>& points);

    // --- Dimension label offsets and reference dimensions.
    // The signed offset of a distance label along the left normal of A→B:
    // the stored one, else a default step away from the sketch's middle,
    // stacked past earlier unplaced dimensions on the same line.
    std::optional<double> dimensionOffset(const SketchConstraint& constraint) const;
    void setDimensionOffset(std::int64_t constraintId, double offset);
    void setConstraintDriven(std::int64_t constraintId, bool driven);  // solves

    // --- Solve diagnostics.
    // Lower-case phrases about collapsed outline lines and radii.
    std::vector<std::string> degeneracyWarnings() const;
    // Points that still move when nudged, found by one solve per point. The
    // sketch is left exactly as it was, solve state included.
    std::vector<std::int64_t> freePointIds();
    std::set<std::int64_t> fixedPointIds() const;

    // --- Slots and point rows.
    struct SlotIds {
        std::array<std::int64_t, 2> lines{};  // the side from A+o to B+o, then from B−o to A−o
        std::array<std::int64_t, 2> arcs{};   // the end around A, then the end around B
        bool operator==(const SlotIds&) const = default;
    };
    // An obround slot between two centres; nothing is added for a zero
    // length or width. Not solved.
    std::optional<SlotIds> addSlot(Point2D from, Point2D to, double width);
    // New free points along the line, start to end; the line is untouched.
    std::vector<std::int64_t> divideLine(std::int64_t lineId, int parts);
    std::vector<std::int64_t> divideLineEvery(std::int64_t lineId, double spacing);

    // --- Selection queries; none changes the sketch.
    std::optional<std::int64_t> nearestPointId(Point2D position, double radius) const;
    std::set<std::int64_t> pointIds(const std::unordered_set<SketchSelection>& selection) const;
    std::set<std::int64_t> pointIds(const std::vector<SketchSelection>& selection) const;
    // Curves newer than the identifier, and new points that no curve uses.
    std::unordered_set<SketchSelection> selectionAddedAfter(std::int64_t id) const;
    // Circles and ellipses alone, then chains of lines and arcs sharing end points.
    std::vector<std::vector<SketchSelection>> connectedGroups(
        const std::unordered_set<SketchSelection>& selection) const;
    // Two points whose midpoint is the shape's centre.
    std::optional<std::pair<std::int64_t, std::int64_t>> centrePair(const std::vector<SketchSelection>& group) const;
    double selectionBoxArea(const std::vector<SketchSelection>& group) const;
    // 0 when the arc's start point is an end of the other curve, 1 for its end point.
    std::optional<std::int32_t> arcEndTouchingLine(std::int64_t arcId, std::int64_t lineId) const;
    std::optional<std::int32_t> arcEndTouchingArc(std::int64_t arcId, std::int64_t otherArcId) const;

private:
    Sketch(std::int64_t id, PlaneRef ref, SketchPlane plane);
    // Outline lines, then arcs, then spline pieces: what the walks chain.
    std::vector<Segment> outlineSegments() const;
    // The profile as if these were the inverted seeds.
    WalkedProfile walkedProfileLoops(const std::vector<Point2D>& seeds) const;
};

}  // namespace morvo
