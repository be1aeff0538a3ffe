#pragma once
// One 2D drawing on one plane: points, curves and constraints, solved on
// request through the kernel's native solver. Shared by reference: the part
// model, the editor and the features that name it reach the same object.
// Main thread only.
#include "kernel/MKTypes.h"
#include "model/sketch/SketchEntities.h"
#include "model/sketch/SketchPlane.h"
#include "platform/observe/Observable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvo {

// A refused sketch operation; what() is the sentence shown to the user.
struct SketchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The three-level solve indicator: 0 ok, 1 degenerate, 2 conflict.
struct SolveBadge {
    std::string key;
    std::string message;
    int level = 0;
    bool operator==(const SolveBadge&) const = default;
};

class Sketch {
public:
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

    // Text that changes whenever the plane or the geometry a feature is built
    // from changes; the rebuild compares it to reuse earlier results.
    std::string geometryKey() const;

private:
    Sketch(std::int64_t id, PlaneRef ref, SketchPlane plane);
};

}  // namespace morvo
