#pragma once
// A vector path kept element by element as it was given (move, line,
// quadratic, cubic, close), with builders for the shapes the interface draws.

#include <functional>
#include <vector>

#include "platform/gfx/geom/Geometry.h"

namespace morvo::gfx {

enum class FillRule { nonZero, evenOdd };

class Path {
public:
    enum class Kind { move, line, quad, cubic, close };
    struct Element {
        Kind kind;
        Point p[3];  // move/line: p[0]; quad: control p[0], end p[1]; cubic: p[0], p[1], end p[2]
    };

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point c1, Point c2, Point end);
    void close();
    // A circular arc about `center` from angle a0 to a1 (radians, y down, so a
    // growing angle turns clockwise on screen), joined to the current point by
    // a line the way drawing libraries usually do.
    void arc(Point center, double radius, double a0, double a1, bool clockwise = true);
    void append(const Path& other);

    static Path rect(Rect r);
    // `continuous`: the smooth, superellipse-like corner; falls back to a
    // circular corner where the rectangle is too small for it.
    static Path roundedRect(Rect r, double radius, bool continuous = false);
    static Path capsule(Rect r);
    static Path ellipse(Rect r);
    static Path circle(Point center, double radius);
    static Path line(Point a, Point b);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    Path transformed(const Affine& m) const;
    // Polylines (one per sub-path) within `tolerance` of the curves.
    std::vector<std::vector<Point>> flatten(double tolerance = 0.1) const;
    // Exact for lines, within the flattening tolerance for curves.
    Rect bounds() const;
    bool contains(Point p, FillRule rule = FillRule::nonZero) const;

private:
    std::vector<Element> elements_;
    Point current_{}, start_{};
    bool open_ = false;
};

}  // namespace morvo::gfx
