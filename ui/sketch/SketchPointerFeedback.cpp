#include "ui/sketch/SketchPointerFeedback.h"

#include "model/parttools/SketchTextTool.h"
#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"
#include "ui/sketch/SketchOverlayBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace morvo {

namespace {

constexpr int kFullTurn = 96;
constexpr int kSplineSamples = 12;

void segment(std::vector<Point2D>& lines, Point2D a, Point2D b) {
    lines.push_back(a);
    lines.push_back(b);
}

void append(std::vector<Point2D>& lines, const std::vector<Point2D>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

void addSnapMarks(const SketchController& controller, PointerFeedback& out) {
    const auto& snap = controller.snap.get();
    if (!snap || snap->kind == SketchSnap::Kind::free || snap->kind == SketchSnap::Kind::grid) return;
    append(out.snapMarker, snapGlyph(snap->kind, snap->position, controller.gridSpacing.get()));
    const double pixel = controller.snapScale.get();
    if (snap->alignedWith) append(out.guides, dashedGuide(*snap->alignedWith, snap->position, pixel));
    if (snap->alignedWithSecond) append(out.guides, dashedGuide(*snap->alignedWithSecond, snap->position, pixel));
}

}  // namespace

void addPointerFeedback(const SketchController& controller, Point2D target, PointerFeedback& out) {
    appendToolPreview(controller, target, out.preview);
    append(out.doomed, trimPreview(controller, target));
    addSnapMarks(controller, out);
}

void appendToolPreview(const SketchController& controller, Point2D t, std::vector<Point2D>& preview) {
    const auto& pending = controller.pendingPoints.get();
    const SketchTool tool = controller.tool.get();
    if (tool == SketchTool::text) {
        for (const auto& outline : textOutlines(controller, t))
            for (std::size_t k = 0; k < outline.size(); ++k)
                segment(preview, outline[k], outline[(k + 1) % outline.size()]);
        return;
    }
    if (tool == SketchTool::dimension) {
        const Sketch& s = *controller.sketch.get();
        const auto id = controller.pendingDimensionLine.get();
        const auto line = id ? s.line(*id) : std::nullopt;
        const auto a = line ? s.point(line->start) : std::nullopt, b = line ? s.point(line->end) : std::nullopt;
        if (a && b)
            append(preview, linearDimensionLines(a->position(), b->position(),
                                                 signedLineOffset(t, a->position(), b->position()), 0));
        return;
    }
    if (pending.empty()) return;
    const Point2D f = pending.front();
    switch (tool) {
    case SketchTool::line:
        segment(preview, pending.back(), t);
        break;
    case SketchTool::rectangle: {
        const Point2D corners[] = {f, {t.x, f.y}, t, {f.x, t.y}};
        for (int k = 0; k < 4; ++k) segment(preview, corners[k], corners[(k + 1) % 4]);
        break;
    }
    case SketchTool::circle:
        append(preview, circlePolyline(kFullTurn, f, distance(f, t)));
        break;
    case SketchTool::ellipse: {
        if (pending.size() == 1) {
            segment(preview, f, t);
            break;
        }
        const Point2D s = pending[1];
        SketchEllipse shape;
        shape.majorRadius = distance(f, s);
        if (shape.majorRadius <= 1e-9) break;
        shape.rotation = std::atan2(s.y - f.y, s.x - f.x);
        // How far the pointer is off the long axis, not from the centre.
        shape.minorRadius = std::max(std::fabs(signedLineOffset(t, f, s)), 1e-6);
        segment(preview, f, s);
        append(preview, ellipsePolyline(shape, kFullTurn, f));
        break;
    }
    case SketchTool::arc:
        if (pending.size() == 1)
            append(preview, circlePolyline(kFullTurn, f, distance(f, t)));
        else
            append(preview, arcPolyline(f, pending[1], t));
        break;
    case SketchTool::polygon: {
        const double r = distance(f, t);
        const int n = controller.polygonSides.get();
        if (r <= 1e-6 || n < 1) break;
        const double theta = std::atan2(t.y - f.y, t.x - f.x);
        auto vertex = [&](int i) {
            const double angle = theta + 2 * std::numbers::pi * i / n;
            return Point2D{f.x + r * std::cos(angle), f.y + r * std::sin(angle)};
        };
        for (int i = 0; i < n; ++i) segment(preview, vertex(i), vertex((i + 1) % n));
        break;
    }
    case SketchTool::slot: {
        if (pending.size() == 1) {
            segment(preview, f, t);
            break;
        }
        const Point2D s = pending[1];
        const double width = slotWidthAt(f, s, t);
        if (width <= 1e-9) {
            segment(preview, f, s);
            break;
        }
        for (const auto& polyline : slotOutline(f, s, width))
            for (std::size_t k = 0; k + 1 < polyline.size(); ++k) segment(preview, polyline[k], polyline[k + 1]);
        break;
    }
    case SketchTool::spline: {
        std::vector<Point2D> through = pending;
        through.push_back(t);
        for (const Point2F& p : splinePreviewSegments(through, kSplineSamples)) preview.push_back({p.x, p.y});
        break;
    }
    default:
        break;
    }
}

std::vector<Point2D> trimPreview(const SketchController& controller, Point2D target) {
    std::vector<Point2D> lines;
    const auto& under = controller.hovered.get();
    if (controller.tool.get() != SketchTool::trim || !under || under->kind != SketchSelection::Kind::line) return lines;
    const auto span = controller.sketch.get()->trimSpan(under->id, target);
    if (!span) return lines;
    const Point2D a = span->start, b = span->end, d{b.x - a.x, b.y - a.y};
    const Point2D p{a.x + d.x * span->lo, a.y + d.y * span->lo}, q{a.x + d.x * span->hi, a.y + d.y * span->hi};
    const double k = controller.snapScale.get();
    const double length = std::hypot(d.x, d.y);
    if (length > 1e-9) {
        const Point2D n{-d.y / length, d.x / length};
        for (int o = -1; o <= 1; ++o)
            segment(lines, {p.x + n.x * o * k, p.y + n.y * o * k}, {q.x + n.x * o * k, q.y + n.y * o * k});
    }
    const double h = 4 * k;
    for (const Point2D c : {p, q}) {
        segment(lines, {c.x - h, c.y - h}, {c.x + h, c.y + h});
        segment(lines, {c.x - h, c.y + h}, {c.x + h, c.y - h});
    }
    return lines;
}

std::vector<Point2D> snapGlyph(SketchSnap::Kind kind, Point2D at, double gridSpacing) {
    using Kind = SketchSnap::Kind;
    const double s = 0.35 * gridSpacing, x = at.x, y = at.y;
    std::vector<Point2D> lines;
    auto seg = [&](double x0, double y0, double x1, double y1) { segment(lines, {x0, y0}, {x1, y1}); };
    auto diamond = [&] {
        seg(x - s, y, x, y + s);
        seg(x, y + s, x + s, y);
        seg(x + s, y, x, y - s);
        seg(x, y - s, x - s, y);
    };
    switch (kind) {
    case Kind::free:
    case Kind::grid:
        break;
    case Kind::existingPoint:
        seg(x - s, y - s, x + s, y - s);
        seg(x + s, y - s, x + s, y + s);
        seg(x + s, y + s, x - s, y + s);
        seg(x - s, y + s, x - s, y - s);
        break;
    case Kind::horizontal:
    case Kind::alignHorizontal:
        seg(x - 1.6 * s, y, x + 1.6 * s, y);
        break;
    case Kind::vertical:
    case Kind::alignVertical:
        seg(x, y - 1.6 * s, x, y + 1.6 * s);
        break;
    case Kind::midpoint:
        seg(x - s, y - 0.7 * s, x + s, y - 0.7 * s);
        seg(x + s, y - 0.7 * s, x, y + 0.9 * s);
        seg(x, y + 0.9 * s, x - s, y - 0.7 * s);
        break;
    case Kind::center:
        seg(x - s, y, x + s, y);
        seg(x, y - s, x, y + s);
        break;
    case Kind::alignIntersection:
    case Kind::polar:
        diamond();
        break;
    case Kind::lineExtension:
        seg(x - s, y + 0.4 * s, x + s, y + 0.4 * s);
        seg(x - s, y - 0.4 * s, x + s, y - 0.4 * s);
        break;
    case Kind::quadrant:
        diamond();
        seg(x - 0.2 * s, y, x + 0.2 * s, y);
        break;
    case Kind::tangent:
        seg(x - s, y + 0.9 * s, x + s, y + 0.9 * s);
        append(lines, circlePolyline(12, {x, y - 0.15 * s}, 0.75 * s));
        break;
    case Kind::perpendicular:
        seg(x - s, y + s, x - s, y - s);
        seg(x - s, y - s, x + s, y - s);
        seg(x - 0.45 * s, y - s, x - 0.45 * s, y - 0.45 * s);
        seg(x - 0.45 * s, y - 0.45 * s, x - s, y - 0.45 * s);
        break;
    case Kind::equalRadius:
        seg(x - 0.55 * s, y - s, x - 0.15 * s, y + s);
        seg(x + 0.15 * s, y - s, x + 0.55 * s, y + s);
        break;
    case Kind::intersection:
        seg(x - s, y - s, x + s, y + s);
        seg(x - s, y + s, x + s, y - s);
        break;
    case Kind::centred:
        seg(x - 1.4 * s, y, x + 1.4 * s, y);
        seg(x - 1.4 * s, y - 0.6 * s, x - 1.4 * s, y + 0.6 * s);
        seg(x + 1.4 * s, y - 0.6 * s, x + 1.4 * s, y + 0.6 * s);
        seg(x, y - 0.9 * s, x, y + 0.9 * s);
        break;
    }
    return lines;
}

std::vector<Point2D> dashedGuide(Point2D from, Point2D through, double pixel) {
    std::vector<Point2D> lines;
    const double length = distance(from, through);
    if (length <= 1e-9 || !(pixel > 0)) return lines;
    const Point2D t{(through.x - from.x) / length, (through.y - from.y) / length};
    const Point2D o{from.x - t.x * 90 * pixel, from.y - t.y * 90 * pixel};
    const double total = length + 180 * pixel;
    for (double d = 0; d < total;) {
        const double end = std::min(total, d + 7 * pixel);
        segment(lines, {o.x + t.x * d, o.y + t.y * d}, {o.x + t.x * end, o.y + t.y * end});
        d = end + 5 * pixel;
    }
    return lines;
}

std::vector<std::vector<Point2D>> textOutlines(const SketchController& controller, Point2D at) {
    return sketchTextOutlines(controller, at);
}

void appendLiveCopies(const SketchController& controller, SketchOverlay& overlay, std::size_t start) {
    if (start >= overlay.preview.size()) return;
    std::vector<std::array<float, 3>> drawn;
    drawn.reserve(overlay.preview.size() - start);
    for (std::size_t k = start; k < overlay.preview.size(); ++k)
        drawn.push_back({overlay.preview[k].x, overlay.preview[k].y, overlay.preview[k].z});
    for (const auto& p : controller.ghostCopies(drawn)) overlay.preview.push_back({p[0], p[1], p[2]});
}

void appendRunLabel(Point2D a, Point2D b, std::vector<SketchController::Label>& labels) {
    const double d = distance(a, b);
    if (!(d > 1e-6)) return;
    char text[64];
    std::snprintf(text, sizeof text, d < 10 ? "%.2f" : "%.1f", d);
    labels.push_back({text, {(a.x + b.x) / 2, (a.y + b.y) / 2}});
}

}  // namespace morvo
