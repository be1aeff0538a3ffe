#include "ui/viewport/GripMarks.h"

#include "platform/ui/draw/CanvasView.h"

#include <cmath>

namespace morvo {
namespace {

gfx::Point at(Vec2 v) { return {v.x, v.y}; }

gfx::Color withOpacity(gfx::Color c, double opacity) {
    c.alpha *= opacity;
    return c;
}

gfx::Path segment(Vec2 a, Vec2 b) {
    gfx::Path path;
    path.moveTo(at(a));
    path.lineTo(at(b));
    return path;
}

gfx::Path circle(Vec2 centre, double diameter) {
    return gfx::Path::ellipse({centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter});
}

}  // namespace

GripArrow::Shape GripArrow::shape(Vec2 base, Vec2 head, bool lit) {
    Shape s;
    const double length = std::hypot(head.x - base.x, head.y - base.y);
    if (!(length > 10)) {
        s.ringOnly = true;
        return s;
    }
    const Vec2 u{(head.x - base.x) / length, (head.y - base.y) / length};
    const double headLength = lit ? 21 : 18, halfWidth = lit ? 10 : 8.5;
    s.neck = {head.x - u.x * headLength, head.y - u.y * headLength};
    s.shaftStart = {base.x + u.x * kRingDiameter / 2, base.y + u.y * kRingDiameter / 2};
    s.tip = head;
    const Vec2 across{-u.y * halfWidth, u.x * halfWidth};
    s.left = {s.neck.x + across.x, s.neck.y + across.y};
    s.right = {s.neck.x - across.x, s.neck.y - across.y};
    s.haloCentre = {head.x - u.x * headLength / 2, head.y - u.y * headLength / 2};
    return s;
}

void GripArrow::draw(ui::CanvasContext& canvas, Vec2 base, Vec2 head, bool lit, gfx::Color accent) {
    const gfx::Color ink = lit ? litInk() : accent;
    const gfx::Color white{255, 255, 255, 1};
    const Shape s = shape(base, head, lit);
    if (!s.ringOnly) {
        gfx::Path triangle;
        triangle.moveTo(at(s.tip));
        triangle.lineTo(at(s.left));
        triangle.lineTo(at(s.right));
        triangle.close();
        const gfx::Path shaft = segment(s.shaftStart, s.neck);
        auto roundCaps = [](double width) { return gfx::StrokeStyle{width, gfx::LineCap::round, gfx::LineJoin::miter}; };
        auto roundJoins = [](double width) { return gfx::StrokeStyle{width, gfx::LineCap::butt, gfx::LineJoin::round}; };
        if (lit) canvas.fill(circle(s.haloCentre, 34), withOpacity(accent, 0.14));
        canvas.stroke(shaft, white, roundCaps(7));
        canvas.stroke(triangle, white, roundJoins(4));
        canvas.stroke(shaft, ink, roundCaps(3));
        canvas.fill(triangle, ink);
        canvas.stroke(triangle, ink, roundJoins(1));
    }
    const gfx::Path ring = circle(base, kRingDiameter);
    canvas.fill(ring, white);
    canvas.stroke(ring, ink, gfx::StrokeStyle{2.5});
}

void drawGripDimensionLine(ui::CanvasContext& canvas, const GripDimensionLayer::Placement& p, Vec2 tip, Vec2 base,
                           bool dragging, gfx::Color accent) {
    if (!p.hasLine) return;
    gfx::StrokeStyle witness{1, gfx::LineCap::butt, gfx::LineJoin::miter, 10, {3, 3}, 0};
    canvas.stroke(segment(base, p.lineStart), withOpacity(accent, 0.55), witness);
    canvas.stroke(segment(tip, p.lineEnd), withOpacity(accent, 0.55), witness);
    canvas.stroke(segment(p.lineStart, p.lineEnd), accent, gfx::StrokeStyle{dragging ? 1.6 : 1.2});
    canvas.fill(circle(p.lineStart, 6), accent);
    canvas.fill(circle(p.lineEnd, 6), accent);
}

}  // namespace morvo
