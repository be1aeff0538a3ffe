#pragma once
// The value records a sketch is made of. Identifiers come from the sketch's
// one counter, so an identifier names exactly one thing in its sketch; a
// reference a record does not use holds -1.
#include "kernel/solver/MKSolveRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace morvo {

// A position in plane coordinates (mm).
struct Point2D {
    double x = 0;
    double y = 0;
    bool operator==(const Point2D&) const = default;
};

struct SketchPoint {
    std::int64_t id = 0;
    double x = 0;
    double y = 0;
    Point2D position() const { return {x, y}; }
    bool operator==(const SketchPoint&) const = default;
};

// Construction geometry solves like any other but is never outline.
struct SketchLine {
    std::int64_t id = 0;
    std::int64_t start = -1;
    std::int64_t end = -1;
    bool isConstruction = false;
    bool operator==(const SketchLine&) const = default;
};

struct SketchArc {
    std::int64_t id = 0;
    std::int64_t center = -1;
    std::int64_t start = -1;
    std::int64_t end = -1;
    bool isConstruction = false;
    bool operator==(const SketchArc&) const = default;
};

struct SketchCircle {
    std::int64_t id = 0;
    std::int64_t center = -1;
    double radius = 0;
    bool isConstruction = false;
    bool isInverted = false;  // its fill was inverted by the user
    bool operator==(const SketchCircle&) const = default;
};

struct SketchEllipse {
    std::int64_t id = 0;
    std::int64_t center = -1;
    double majorRadius = 0;
    double minorRadius = 0;
    double rotation = 0;  // radians, the major axis from +u
    bool isConstruction = false;
    bool operator==(const SketchEllipse&) const = default;
};

struct SketchSpline {
    std::int64_t id = 0;
    std::vector<std::int64_t> points;  // control points in order
    bool isClosed = false;
    bool isConstruction = false;
    bool operator==(const SketchSpline&) const = default;
};

// A geometric rule or a dimension. `value` is mm, or degrees for angles.
// A driven (reference) dimension is never solved; its value follows the
// geometry after each solve.
struct SketchConstraint {
    std::int64_t id = 0;
    MKConstraintKind kind = MKConstraintKind::coincident;
    double value = 0;
    std::int64_t pointA = -1;
    std::int64_t pointB = -1;
    std::int64_t entityA = -1;
    std::int64_t entityB = -1;
    std::int32_t other = 0;
    std::int32_t other2 = 0;
    std::optional<double> offsetStored;  // where the user pulled the dimension
    bool isDriven = false;
    bool operator==(const SketchConstraint&) const = default;
};

struct SketchSelection {
    enum class Kind { point, line, arc, circle, ellipse, spline };
    Kind kind = Kind::point;
    std::int64_t id = 0;

    static SketchSelection point(std::int64_t id) { return {Kind::point, id}; }
    static SketchSelection line(std::int64_t id) { return {Kind::line, id}; }
    static SketchSelection arc(std::int64_t id) { return {Kind::arc, id}; }
    static SketchSelection circle(std::int64_t id) { return {Kind::circle, id}; }
    static SketchSelection ellipse(std::int64_t id) { return {Kind::ellipse, id}; }
    static SketchSelection spline(std::int64_t id) { return {Kind::spline, id}; }

    bool operator==(const SketchSelection&) const = default;
};

}  // namespace morvo

template <>
struct std::hash<morvo::SketchSelection> {
    std::size_t operator()(const morvo::SketchSelection& s) const noexcept {
        // The case's index first, then the identifier.
        std::size_t seed = std::hash<int>{}(static_cast<int>(s.kind));
        seed ^= std::hash<std::int64_t>{}(s.id) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
