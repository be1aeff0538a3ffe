#include "model/parttools/TextOutlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/text/GlyphOutlines.h"

namespace morvo {

namespace {

Point2D lerp2(Point2D a, Point2D b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point2D toPoint(gfx::Point p) { return {p.x, p.y}; }

void finishOutline(PathFlattening& walk) {
    if (walk.building.size() > 2) walk.outlines.push_back(walk.building);
}

int curveSteps(double deviation, double factor, double tolerance) {
    const double steps = std::ceil(std::sqrt(deviation * factor / tolerance));
    if (!(steps >= 1)) return 1;
    return int(std::min(steps, 8.0));
}

Point2D turned(Point2D p, double cosA, double sinA) { return {p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA}; }

double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
MKVec3 minus(MKVec3 a, MKVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
MKVec3 scaled(MKVec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
MKVec3 cross(MKVec3 a, MKVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

}  // namespace

double maxChordDeviation(const std::vector<Point2D>& points, Point2D a, Point2D b) {
    double largest = 0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    for (Point2D p : points) {
        const double d = length > 1e-9 ? std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length
                                       : std::hypot(p.x - a.x, p.y - a.y);
        largest = std::max(largest, d);
    }
    return largest;
}

void appendPathElement(PathFlattening& walk, const gfx::Path::Element& element) {
    const double tolerance = std::max(walk.tolerance, 1e-9);
    using Kind = gfx::Path::Kind;
    switch (element.kind) {
    case Kind::move:
        finishOutline(walk);
        walk.current = toPoint(element.p[0]);
        walk.building = {walk.current};
        break;
    case Kind::line:
        walk.current = toPoint(element.p[0]);
        walk.building.push_back(walk.current);
        break;
    case Kind::quad: {
        const Point2D s = walk.current, c = toPoint(element.p[0]), e = toPoint(element.p[1]);
        const int n = curveSteps(maxChordDeviation({c}, s, e), 0.5, tolerance);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n;
            walk.building.push_back(lerp2(lerp2(s, c, t), lerp2(c, e, t), t));
        }
        walk.current = e;
        break;
    }
    case Kind::cubic: {
        const Point2D s = walk.current, c1 = toPoint(element.p[0]), c2 = toPoint(element.p[1]),
                      e = toPoint(element.p[2]);
        const int n = curveSteps(maxChordDeviation({c1, c2}, s, e), 0.75, tolerance);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
            walk.building.push_back(
                {a * s.x + b * c1.x + c * c2.x + d * e.x, a * s.y + b * c1.y + c * c2.y + d * e.y});
        }
        walk.current = e;
        break;
    }
    case Kind::close:
        finishOutline(walk);
        walk.building.clear();
        break;
    }
}

std::vector<TextOutline> pathPolylines(const gfx::Path& path, double tolerance) {
    PathFlattening walk;
    walk.tolerance = tolerance;
    for (const auto& element : path.elements()) appendPathElement(walk, element);
    finishOutline(walk);
    return std::move(walk.outlines);
}

std::vector<TextOutline> textOutlines(const std::string& text, const std::optional<std::string>& font, double height) {
    std::vector<TextOutline> out;
    if (text.empty() || !(height > 0.1)) return out;
    const gfx::GlyphLine line = gfx::glyphOutlines(text, font ? *font : gfx::kDefaultPostScriptName);
    if (!(line.capHeight > 0)) return out;
    // The outlines and the cap height both come at the font size of 100.
    const double scale = height / line.capHeight;
    for (const gfx::PlacedGlyph& glyph : line.glyphs) {
        for (TextOutline& outline : pathPolylines(glyph.outline, kTextFlatteningTolerance / scale)) {
            for (Point2D& p : outline) p = {(glyph.position.x + p.x) * scale, (glyph.position.y + p.y) * scale};
            if (outline.size() > 2) out.push_back(std::move(outline));
        }
    }
    return out;
}

std::vector<TextOutline> placedTextOutlines(const std::string& text, const std::optional<std::string>& font,
                                            double height, Point2D at, double angle) {
    std::vector<TextOutline> outlines = textOutlines(text, font, height);
    const double radians = angle * std::numbers::pi / 180;
    const double cosA = std::cos(radians), sinA = std::sin(radians);
    for (TextOutline& outline : outlines) {
        for (Point2D& p : outline) {
            const Point2D q = angle != 0 ? turned(p, cosA, sinA) : p;
            p = {at.x + q.x, at.y + q.y};
        }
    }
    return outlines;
}

MKLoops placedTextLoops(const std::string& text, const std::optional<std::string>& font, double height, Point2D at,
                        double angle) {
    MKLoops loops;
    for (const TextOutline& outline : placedTextOutlines(text, font, height, at, angle)) {
        std::vector<MKProfileSeg> records;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Point2D a = outline[i], b = outline[(i + 1) % outline.size()];
            if (std::hypot(b.x - a.x, b.y - a.y) <= 1e-9) continue;
            MKProfileSeg line;
            line.kind = MKProfileSeg::line;
            line.x1 = a.x;
            line.y1 = a.y;
            line.x2 = b.x;
            line.y2 = b.y;
            records.push_back(line);
        }
        if (!records.empty()) loops.push_back(packRecords(records));
    }
    return loops;
}

double uprightAngle(const SketchPlane& plane) {
    MKVec3 n = plane.faceNormal ? *plane.faceNormal
               : plane.base == SketchPlane::Base::xy ? MKVec3{0, 0, 1}
               : plane.base == SketchPlane::Base::xz ? MKVec3{0, -1, 0}
                                                     : MKVec3{1, 0, 0};
    MKVec3 r = std::abs(n.x) > 0.9 ? MKVec3{0, 1, 0} : MKVec3{1, 0, 0};
    r = minus(r, scaled(n, dot(r, n)));
    const double length = std::sqrt(dot(r, r));
    if (!(length > 1e-6)) return 0;
    r = scaled(r, 1 / length);
    if (std::abs(n.z) < 0.9 && cross(n, r).z < -1e-6) r = scaled(r, -1);
    const MKVec3 u = plane.faceUAxis ? *plane.faceUAxis
                     : plane.base == SketchPlane::Base::yz ? MKVec3{0, 1, 0}
                                                           : MKVec3{1, 0, 0};
    const double angle = std::atan2(dot(r, plane.vAxis()), dot(r, u)) * 180 / std::numbers::pi;
    return std::abs(angle) < 1e-9 ? 0 : angle;
}

TextPlacement placeText(const std::string& text, const std::optional<std::string>& font, const SketchPlane& plane,
                        bool centred, bool upright, double height, MKVec3 point) {
    const MKVec3 u = plane.faceUAxis ? *plane.faceUAxis
                     : plane.base == SketchPlane::Base::yz ? MKVec3{0, 1, 0}
                                                           : MKVec3{1, 0, 0};
    const MKVec3 offset = minus(point, plane.origin());
    TextPlacement placement;
    placement.at = {dot(offset, u), dot(offset, plane.vAxis())};
    placement.angle = upright ? uprightAngle(plane) : 0;
    if (centred) {
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        for (const TextOutline& outline : textOutlines(text, font, height)) {
            for (Point2D p : outline) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        if (minX <= maxX) {
            const double radians = placement.angle * std::numbers::pi / 180;
            Point2D middle{(minX + maxX) / 2, (minY + maxY) / 2};
            if (placement.angle != 0) middle = turned(middle, std::cos(radians), std::sin(radians));
            placement.at = {placement.at.x - middle.x, placement.at.y - middle.y};
        }
    }
    placement.outlines = placedTextOutlines(text, font, height, placement.at, placement.angle);
    return placement;
}

}  // namespace morvo
