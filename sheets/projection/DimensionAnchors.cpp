#include "sheets/projection/DimensionAnchors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo::DimensionGrammar {

Vec2 anchorPoint(const DimAnchor& anchor, const ProjectedView& view) {
    if (anchor.edgeKey)
        if (auto edge = view.edge(*anchor.edgeKey)) return pointOnEdge(*edge, view, anchor.fraction);
    if (view.projection) {
        const auto edges = view.edges();
        if (!edges.empty()) {
            double nearest = std::numeric_limits<double>::infinity();
            const Vec2 p = anchor.pointModel;
            for (const auto& e : edges)
                nearest = std::min({nearest, std::hypot(p.x - e.x1, p.y - e.y1), std::hypot(p.x - e.x2, p.y - e.y2)});
            if (nearest <= 0.75) return p;
        }
        if (view.modelMax.x != view.modelMin.x || view.modelMax.y != view.modelMin.y)
            return {view.modelMin.x + (view.modelMax.x - view.modelMin.x) * anchor.bboxFraction.x,
                    view.modelMin.y + (view.modelMax.y - view.modelMin.y) * anchor.bboxFraction.y};
    }
    return anchor.pointModel;
}

Vec2 pointOnEdge(const MKProjectedEdge& e, const ProjectedView& view, double t) {
    if (!(t <= 1)) t = 1;  // above 1, or not a number
    if (t < 0) t = 0;
    switch (e.kind) {
    case MKProjectedEdge::polyline: {
        const auto points = view.polylinePoints(e);
        if (points.size() < 2) return {e.x1, e.y1};
        const double s = t * static_cast<double>(points.size() - 1);
        const size_t i = std::min(points.size() - 2, static_cast<size_t>(s));
        const double f = s - static_cast<double>(i);
        return {points[i].x + (points[i + 1].x - points[i].x) * f, points[i].y + (points[i + 1].y - points[i].y) * f};
    }
    case MKProjectedEdge::ellipse: {
        const double phi = e.a0 + t * (e.a1 - e.a0);
        return {e.cx + e.r * std::cos(phi) * e.majorX - e.minor * std::sin(phi) * e.majorY,
                e.cy + e.r * std::cos(phi) * e.majorY + e.minor * std::sin(phi) * e.majorX};
    }
    case MKProjectedEdge::circle: {
        const double phi = e.a0 + t * (e.a1 - e.a0);
        return {e.cx + e.r * std::cos(phi), e.cy + e.r * std::sin(phi)};
    }
    default:
        return {e.x1 + t * (e.x2 - e.x1), e.y1 + t * (e.y2 - e.y1)};
    }
}

std::map<std::string, std::vector<SheetDimension>> stackGroups(const std::vector<SheetDimension>& dimensions) {
    std::map<std::string, std::vector<SheetDimension>> groups;
    for (const auto& d : dimensions) {
        std::string key = std::to_string(d.viewId.value_or(-1)) + ":" + std::string(sheetEnumName(d.kind));
        groups[key].push_back(d);
    }
    return groups;
}

std::map<std::int64_t, double> stackOffsets(const std::vector<SheetDimension>& dimensions, double spacing) {
    std::vector<SheetDimension> stacked;
    for (const auto& d : dimensions)
        if (d.kind == DimensionKind::horizontal || d.kind == DimensionKind::vertical) stacked.push_back(d);
    std::map<std::int64_t, double> result;
    for (const auto& [key, group] : stackGroups(stacked)) {
        std::vector<double> offsets;
        for (const auto& d : group) offsets.push_back(d.offset);
        const auto laddered = ladder(offsets, std::nullopt, spacing);
        for (size_t i = 0; i < group.size(); ++i) result[group[i].id] = laddered[i];
    }
    return result;
}

std::vector<double> ladder(const std::vector<double>& offsets, std::optional<double> base, double spacing) {
    std::vector<double> result = offsets;
    for (double sign : {1.0, -1.0}) {
        std::vector<size_t> side;
        for (size_t i = 0; i < offsets.size(); ++i)
            if (sign > 0 ? offsets[i] >= 0 : offsets[i] < 0) side.push_back(i);
        if (side.empty()) continue;
        std::stable_sort(side.begin(), side.end(),
                         [&](size_t a, size_t b) { return std::abs(offsets[a]) < std::abs(offsets[b]); });
        const double b = base ? *base : std::abs(offsets[side.front()]);
        for (size_t j = 0; j < side.size(); ++j) result[side[j]] = sign * (b + spacing * static_cast<double>(j));
    }
    return result;
}

}  // namespace morvo::DimensionGrammar
