#include "sheets/projection/ProjectedView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace morvo {

namespace {

constexpr double kBreakWidth = 8;  // a gap is drawn this wide, projection-plane mm

double& along(Vec2& p, Axis axis) { return axis == Axis::x ? p.x : p.y; }

// How close a visible line must pass to draw over a point of a hidden one.
constexpr double kDrawnOver = 0.05;

bool drawsOver(const MKProjectedEdge& visible, Vec2 p) {
    if (visible.kind == MKProjectedEdge::line) {
        const double dx = visible.x2 - visible.x1, dy = visible.y2 - visible.y1;
        const double length2 = dx * dx + dy * dy;
        double t = 0;
        if (length2 > 1e-12) t = std::clamp(((p.x - visible.x1) * dx + (p.y - visible.y1) * dy) / length2, 0.0, 1.0);
        return std::hypot(p.x - (visible.x1 + t * dx), p.y - (visible.y1 + t * dy)) <= kDrawnOver;
    }
    if (visible.kind == MKProjectedEdge::circle)
        return std::fabs(std::hypot(p.x - visible.cx, p.y - visible.cy) - visible.r) < kDrawnOver;
    return false;
}

std::array<Vec2, 3> samplePoints(const MKProjectedEdge& edge) {
    if (edge.kind == MKProjectedEdge::circle) {
        auto at = [&](double a) { return Vec2{edge.cx + edge.r * std::cos(a), edge.cy + edge.r * std::sin(a)}; };
        return {at(edge.a0), at((edge.a0 + edge.a1) / 2), at(edge.a1)};
    }
    return {Vec2{edge.x1, edge.y1}, Vec2{(edge.x1 + edge.x2) / 2, (edge.y1 + edge.y2) / 2}, Vec2{edge.x2, edge.y2}};
}

}  // namespace

ProjectedView ProjectedView::bare(const ModelView& view, double defaultScale) {
    ProjectedView record;
    record.view = view;
    record.scale = view.scale.value_or(defaultScale);
    return record;
}

std::vector<MKProjectedEdge> ProjectedView::edges() const {
    std::vector<MKProjectedEdge> result;
    if (!projection) return result;
    const std::int64_t count = projection->count();
    result.reserve(static_cast<size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) result.push_back(projection->edgeAt(i));
    return result;
}

std::optional<MKProjectedEdge> ProjectedView::edge(const std::string& key) const {
    if (!projection) return std::nullopt;
    for (const auto& [id, name] : projection->edgeNames) {
        if (name != key) continue;
        for (const auto& e : edges())
            if (e.sourceEdgeId == id) return e;
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<Vec2> ProjectedView::polylinePoints(const MKProjectedEdge& e) const {
    std::vector<Vec2> result;
    if (!projection || e.kind != MKProjectedEdge::polyline) return result;
    const size_t available = projection->points.size() / (2 * sizeof(double));
    for (std::int32_t i = 0; i < e.polylineCount; ++i) {
        // The kernel's slices are trusted, but never read past the buffer.
        const std::int64_t index = static_cast<std::int64_t>(e.polylineOffset) + i;
        if (index < 0 || static_cast<size_t>(index) >= available) break;
        double xy[2];
        std::memcpy(xy, projection->points.data() + index * 2 * sizeof(double), sizeof xy);
        result.push_back({xy[0], xy[1]});
    }
    return result;
}

Vec2 ProjectedView::closeBreak(Vec2 p) const {
    if (!broken) return p;
    const double g = broken->gapTo - broken->gapFrom;
    const double shift = std::max(g - kBreakWidth, 0.0);
    const double w = g > 1e-9 ? g : 1e-9;
    double& c = along(p, broken->axis);
    if (broken->gapTo < c)
        c -= shift;
    else if (broken->gapFrom < c)
        c = broken->gapFrom + (c - broken->gapFrom) * kBreakWidth / w;
    return p;
}

Vec2 ProjectedView::openBreak(Vec2 p) const {
    if (!broken) return p;
    const double shift = std::max(broken->gapTo - broken->gapFrom - kBreakWidth, 0.0);
    double& c = along(p, broken->axis);
    if (broken->gapFrom + kBreakWidth < c) c += shift;
    return p;
}

Vec2 ProjectedView::referencePoint() const {
    if (modelOrigin) return *modelOrigin;
    Vec2 a = closeBreak(modelMin), b = closeBreak(modelMax);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

std::set<std::string> ProjectedView::uncoveredHiddenEdgeNames() const {
    std::set<std::string> names;
    if (!projection) return names;
    const auto all = edges();
    std::vector<MKProjectedEdge> visible;
    for (const auto& edge : all)
        if (!edge.hidden) visible.push_back(edge);
    for (const auto& edge : all) {
        if (!edge.hidden || edge.sourceEdgeId < 1) continue;
        const auto name = projection->edgeNames.find(edge.sourceEdgeId);
        if (name == projection->edgeNames.end()) continue;
        for (const Vec2& p : samplePoints(edge)) {
            const bool covered =
                std::any_of(visible.begin(), visible.end(), [&](const MKProjectedEdge& v) { return drawsOver(v, p); });
            if (!covered) {
                names.insert(name->second);
                break;
            }
        }
    }
    return names;
}

Vec2 ProjectedView::pagePoint(Vec2 p) const {
    Vec2 c = closeBreak(p), r = referencePoint();
    return {view.centre.x + (c.x - r.x) * scale, view.centre.y + (c.y - r.y) * scale};
}

Vec2 ProjectedView::modelPoint(Vec2 q) const {
    if (!(scale > 1e-9)) return {(modelMin.x + modelMax.x) / 2, (modelMin.y + modelMax.y) / 2};
    Vec2 r = referencePoint();
    return openBreak({r.x + (q.x - view.centre.x) / scale, r.y + (q.y - view.centre.y) / scale});
}

Vec2 ProjectedView::boxFraction(Vec2 p) const {
    auto fraction = [](double v, double lo, double hi) { return hi - lo > 1e-9 ? (v - lo) / (hi - lo) : 0.5; };
    return {fraction(p.x, modelMin.x, modelMax.x), fraction(p.y, modelMin.y, modelMax.y)};
}

bool ProjectedView::clipContains(Vec2 p) const {
    if (!detailClip) return true;
    if (const auto* circle = std::get_if<DetailClip::Circle>(&detailClip->value))
        return std::hypot(p.x - circle->centre.x, p.y - circle->centre.y) <= circle->radius + 1e-9;
    const auto& box = std::get<DetailClip::Box>(detailClip->value);
    return box.min.x <= p.x && p.x <= box.max.x && box.min.y <= p.y && p.y <= box.max.y;
}

}  // namespace morvo
