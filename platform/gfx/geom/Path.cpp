#include "platform/gfx/geom/Path.h"

#include <cmath>
#include <numbers>

namespace morvo::gfx {

void Path::moveTo(Point p) {
    elements_.push_back({Kind::move, {p}});
    current_ = start_ = p;
    open_ = true;
}

void Path::lineTo(Point p) {
    if (!open_) return moveTo(p);
    elements_.push_back({Kind::line, {p}});
    current_ = p;
}

void Path::quadTo(Point c, Point e) {
    if (!open_) moveTo(c);
    elements_.push_back({Kind::quad, {c, e}});
    current_ = e;
}

void Path::cubicTo(Point c1, Point c2, Point e) {
    if (!open_) moveTo(c1);
    elements_.push_back({Kind::cubic, {c1, c2, e}});
    current_ = e;
}

void Path::close() {
    if (!open_) return;
    elements_.push_back({Kind::close, {}});
    current_ = start_;
    open_ = false;
}

void Path::arc(Point c, double r, double a0, double a1, bool clockwise) {
    const double twoPi = 2 * std::numbers::pi;
    double sweep = a1 - a0;
    if (clockwise) {
        while (sweep < 0) sweep += twoPi;
    } else {
        while (sweep > 0) sweep -= twoPi;
    }
    Point p0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    if (open_)
        lineTo(p0);
    else
        moveTo(p0);
    int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    double step = sweep / pieces;
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = a0;
    for (int i = 0; i < pieces; ++i) {
        double b = a + step;
        Point s{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        Point e{c.x + r * std::cos(b), c.y + r * std::sin(b)};
        Point c1{s.x - k * r * std::sin(a), s.y + k * r * std::cos(a)};
        Point c2{e.x + k * r * std::sin(b), e.y - k * r * std::cos(b)};
        cubicTo(c1, c2, e);
        a = b;
    }
}

void Path::append(const Path& o) {
    for (const auto& e : o.elements_) {
        switch (e.kind) {
        case Kind::move:
            moveTo(e.p[0]);
            break;
        case Kind::line:
            lineTo(e.p[0]);
            break;
        case Kind::quad:
            quadTo(e.p[0], e.p[1]);
            break;
        case Kind::cubic:
            cubicTo(e.p[0], e.p[1], e.p[2]);
            break;
        case Kind::close:
            close();
            break;
        }
    }
}

Path Path::rect(Rect r) {
    Path p;
    p.moveTo({r.minX(), r.minY()});
    p.lineTo({r.maxX(), r.minY()});
    p.lineTo({r.maxX(), r.maxY()});
    p.lineTo({r.minX(), r.maxY()});
    p.close();
    return p;
}

namespace {
// The continuous corner as a chain of Bézier pieces, in corner units of the
// radius measured from the corner inwards (first coordinate along the edge
// the path arrives on). The curvature grows smoothly from the straight edge,
// unlike a circular arc, so the corner reads as one soft shape.
constexpr double kEdge = 1.52866483;
struct CornerPiece {
    double c1a, c1b, c2a, c2b, ea, eb;
    bool line;
};
constexpr CornerPiece kCorner[] = {
    {1.08849323, 0, 0.86840689, 0, 0.66993427, 0.06549600, false},
    {0, 0, 0, 0, 0.63149399, 0.07491100, true},
    {0.37282392, 0.16905899, 0.16905899, 0.37282392, 0.07491100, 0.63149399, false},
    {0, 0, 0, 0, 0.06549600, 0.66993427, true},
    {0, 0.86840689, 0, 1.08849323, 0, kEdge, false},
};
}  // namespace

Path Path::roundedRect(Rect r, double radius, bool continuous) {
    double maxR = std::min(r.width, r.height) / 2;
    radius = std::clamp(radius, 0.0, std::max(0.0, maxR));
    if (radius <= 0) return rect(r);
    Path p;
    if (!continuous || radius * kEdge > maxR) {
        const double h = std::numbers::pi / 2;
        p.moveTo({r.minX() + radius, r.minY()});
        p.arc({r.maxX() - radius, r.minY() + radius}, radius, -h, 0);
        p.arc({r.maxX() - radius, r.maxY() - radius}, radius, 0, h);
        p.arc({r.minX() + radius, r.maxY() - radius}, radius, h, 2 * h);
        p.arc({r.minX() + radius, r.minY() + radius}, radius, 2 * h, 3 * h);
        p.close();
        return p;
    }
    // Each corner: origin at the corner, `along` the arriving edge's direction
    // reversed, `across` pointing into the rectangle's next edge direction.
    struct Frame {
        Point corner, along, across;
    };
    const Frame corners[] = {
        {{r.maxX(), r.minY()}, {-1, 0}, {0, 1}},
        {{r.maxX(), r.maxY()}, {0, -1}, {-1, 0}},
        {{r.minX(), r.maxY()}, {1, 0}, {0, -1}},
        {{r.minX(), r.minY()}, {0, 1}, {1, 0}},
    };
    auto at = [&](const Frame& f, double a, double b) {
        return Point{f.corner.x + (f.along.x * a + f.across.x * b) * radius,
                     f.corner.y + (f.along.y * a + f.across.y * b) * radius};
    };
    p.moveTo(at(corners[3], 0, kEdge));
    for (const auto& f : corners) {
        p.lineTo(at(f, kEdge, 0));
        for (const auto& c : kCorner) {
            if (c.line)
                p.lineTo(at(f, c.ea, c.eb));
            else
                p.cubicTo(at(f, c.c1a, c.c1b), at(f, c.c2a, c.c2b), at(f, c.ea, c.eb));
        }
    }
    p.close();
    return p;
}

Path Path::capsule(Rect r) { return roundedRect(r, std::min(r.width, r.height) / 2); }

Path Path::ellipse(Rect r) {
    const double k = 0.5522847498;
    double rx = r.width / 2, ry = r.height / 2, cx = r.midX(), cy = r.midY();
    Path p;
    p.moveTo({cx + rx, cy});
    p.cubicTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    p.cubicTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    p.cubicTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    p.cubicTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    p.close();
    return p;
}

Path Path::circle(Point c, double r) { return ellipse({c.x - r, c.y - r, 2 * r, 2 * r}); }

Path Path::line(Point a, Point b) {
    Path p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

Path Path::transformed(const Affine& m) const {
    Path out;
    for (const auto& e : elements_) {
        Element t = e;
        for (auto& q : t.p) q = m.apply(q);
        out.elements_.push_back(t);
    }
    out.current_ = m.apply(current_);
    out.start_ = m.apply(start_);
    out.open_ = open_;
    return out;
}

std::vector<std::vector<Point>> Path::flatten(double tolerance) const {
    std::vector<std::vector<Point>> out;
    Point cur{}, start{};
    auto steps = [&](double len) {
        return std::clamp(int(std::ceil(std::sqrt(len / std::max(tolerance, 1e-6)))), 1, 1000);
    };
    auto dist = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    for (const auto& e : elements_) {
        switch (e.kind) {
        case Kind::move:
            out.push_back({e.p[0]});
            cur = start = e.p[0];
            break;
        case Kind::line:
            out.back().push_back(e.p[0]);
            cur = e.p[0];
            break;
        case Kind::quad: {
            int n = steps(dist(cur, e.p[0]) + dist(e.p[0], e.p[1]));
            for (int i = 1; i <= n; ++i) {
                double t = double(i) / n, u = 1 - t;
                out.back().push_back({u * u * cur.x + 2 * u * t * e.p[0].x + t * t * e.p[1].x,
                                      u * u * cur.y + 2 * u * t * e.p[0].y + t * t * e.p[1].y});
            }
            cur = e.p[1];
            break;
        }
        case Kind::cubic: {
            int n = steps(dist(cur, e.p[0]) + dist(e.p[0], e.p[1]) + dist(e.p[1], e.p[2]));
            for (int i = 1; i <= n; ++i) {
                double t = double(i) / n, u = 1 - t;
                double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.back().push_back({a * cur.x + b * e.p[0].x + c * e.p[1].x + d * e.p[2].x,
                                      a * cur.y + b * e.p[0].y + c * e.p[1].y + d * e.p[2].y});
            }
            cur = e.p[2];
            break;
        }
        case Kind::close:
            if (!out.empty() && !(out.back().back() == start)) out.back().push_back(start);
            cur = start;
            break;
        }
    }
    return out;
}

Rect Path::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& poly : flatten(0.01))
        for (const auto& p : poly) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::contains(Point p, FillRule rule) const {
    int winding = 0;
    for (auto poly : flatten(0.05)) {
        if (poly.size() < 2) continue;
        if (!(poly.front() == poly.back())) poly.push_back(poly.front());  // fills close implicitly
        for (size_t i = 0; i + 1 < poly.size(); ++i) {
            Point a = poly[i], b = poly[i + 1];
            if (a.y <= p.y) {
                if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
            } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
                --winding;
            }
        }
    }
    return rule == FillRule::nonZero ? winding != 0 : (winding % 2) != 0;
}

}  // namespace morvo::gfx
