#include "sheets/projection/ViewPlanes.h"

#include <cmath>
#include <numbers>
#include <set>

#include "kernel/MKKernel.h"
#include "platform/text/NumberText.h"
#include "sheets/projection/ProjectionCache.h"

namespace morvo {

namespace {

MKVec3 vec(SheetVector v) { return {v.x, v.y, v.z}; }
MKVec3 scaled(MKVec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
MKVec3 plus(MKVec3 a, MKVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(MKVec3 a) { return std::sqrt(dot(a, a)); }
MKVec3 unit(MKVec3 a) { return scaled(a, 1.0 / length(a)); }
MKVec3 cross(MKVec3 a, MKVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
MKVec3 normalOf(const MKPlane& p) { return {p.normalX, p.normalY, p.normalZ}; }
MKVec3 uOf(const MKPlane& p) { return {p.uX, p.uY, p.uZ}; }
MKPlane planeOf(MKVec3 origin, MKVec3 normal, MKVec3 u) {
    return MKPlane{origin.x, origin.y, origin.z, normal.x, normal.y, normal.z, u.x, u.y, u.z};
}

MKPlane viewPlaneOf(MKVec3 d, MKVec3 up) {
    MKVec3 n = unit(d);
    if (std::abs(dot(n, unit(up))) > 0.999) up = std::abs(n.z) > 0.9 ? MKVec3{0, 1, 0} : MKVec3{0, 0, 1};
    MKVec3 u = unit(cross(n, up));
    return planeOf({0, 0, 0}, scaled(n, -1), u);
}

const ModelView* viewWithId(const Sheet& sheet, std::int64_t id) {
    for (const auto& v : sheet.views)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace

MKPlane viewPlane(SheetVector direction, SheetVector up) { return viewPlaneOf(vec(direction), vec(up)); }

std::optional<MKPlane> namedViewPlane(std::string_view word) {
    using Case = ViewDirection::Case;
    static constexpr std::pair<std::string_view, Case> kWords[] = {
        {"front", Case::front}, {"back", Case::back},     {"left", Case::left},          {"right", Case::right},
        {"top", Case::top},     {"bottom", Case::bottom}, {"isometric", Case::isometric}};
    for (const auto& [name, which] : kWords) {
        if (name != word) continue;
        const auto v = ViewDirection(which).vectors();
        return viewPlane(v.normal, v.up);
    }
    return std::nullopt;
}

std::optional<MKPlane> resolvedDirection(const ModelView& start, const Sheet& sheet) {
    std::set<std::int64_t> visited;
    const ModelView* view = &start;
    while (true) {
        // A parent chain that comes back to a view already met has no plane.
        if (!visited.insert(view->id).second) return std::nullopt;
        const auto& kind = view->kind.value;
        if (const auto* base = std::get_if<ViewKind::Base>(&kind)) {
            auto v = base->direction.vectors();
            return viewPlane(v.normal, v.up);
        }
        if (const auto* projected = std::get_if<ViewKind::Projected>(&kind)) {
            auto v = projected->direction.vectors();
            return viewPlane(v.normal, v.up);
        }
        if (const auto* elevation = std::get_if<ViewKind::Elevation>(&kind)) {
            SheetVector d{0, 1, 0};
            switch (elevation->facing) {
            case PlanElevation::Facing::south:
                d = {0, 1, 0};
                break;
            case PlanElevation::Facing::north:
                d = {0, -1, 0};
                break;
            case PlanElevation::Facing::east:
                d = {-1, 0, 0};
                break;
            case PlanElevation::Facing::west:
                d = {1, 0, 0};
                break;
            }
            return viewPlane(d, {0, 0, 1});
        }
        auto parent = view->kind.parent();
        if (!parent) return std::nullopt;
        view = viewWithId(sheet, *parent);
        if (!view) return std::nullopt;
    }
}

namespace DerivedViews {

std::optional<MKPlane> auxiliaryPlane(const MKShapeRef& solid, const std::string& faceName,
                                      const ProjectedView& parent) {
    if (!solid) return std::nullopt;
    auto face = solid->planeForFaceNamed(faceName);
    if (!face) return std::nullopt;
    MKVec3 up{0, 0, 1};
    if (parent.plane) up = cross(normalOf(*parent.plane), uOf(*parent.plane));
    return viewPlaneOf(scaled(normalOf(face->plane()), -1), up);
}

std::string derivedShapeKey(const std::string& shapeKey, const std::vector<Vec2>& line, SectionKind kind,
                            const MKPlane& parentPlane) {
    std::string key = shapeKey + "|sec:";
    for (size_t i = 0; i < line.size(); ++i) {
        if (i) key += ";";
        key += cformat("%.4f,%.4f", line[i].x, line[i].y);
    }
    key += ":";
    key += sheetEnumName(kind);
    key += ":";
    const double numbers[6] = {parentPlane.normalX, parentPlane.normalY, parentPlane.normalZ,
                               parentPlane.uX,      parentPlane.uY,      parentPlane.uZ};
    for (int i = 0; i < 6; ++i) {
        if (i) key += ",";
        key += cformat("%.6f", numbers[i]);
    }
    return key;
}

std::vector<Vec2> flattenLoop(const std::vector<MKProfileSeg>& segments, Vec2 offset) {
    std::vector<Vec2> points;
    for (const auto& s : segments) {
        if (s.kind != MKProfileSeg::arc) {
            points.push_back({offset.x + s.x1, offset.y + s.y1});
            continue;
        }
        const double r = std::hypot(s.x1 - s.cx, s.y1 - s.cy);
        const double a0 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
        double a1 = std::atan2(s.y2 - s.cy, s.x2 - s.cx);
        constexpr double twoPi = 2 * std::numbers::pi;
        if (s.counterClockwise == 1)
            while (a1 < a0) a1 += twoPi;
        else
            while (a0 < a1) a1 -= twoPi;
        int n = static_cast<int>(std::floor(std::abs(a1 - a0) / (std::numbers::pi / 16)));
        if (n < 5) n = 4;
        for (int i = 0; i < n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            points.push_back({offset.x + s.cx + r * std::cos(a), offset.y + s.cy + r * std::sin(a)});
        }
    }
    return points;
}

std::optional<SectionCut> sectionView(const MKShapeRef& solid, const std::string& shapeKey, ProjectionCache& cache,
                                      const ProjectedView& parent, const std::vector<Vec2>& line, SectionKind kind) {
    if (line.size() < 2 || !solid || !parent.plane) return std::nullopt;
    const double dx = line[1].x - line[0].x, dy = line[1].y - line[0].y;
    if (!(std::hypot(dx, dy) > 1e-9)) return std::nullopt;
    const MKPlane& parentPlane = *parent.plane;
    const MKVec3 n = normalOf(parentPlane), u = uOf(parentPlane), v = cross(n, u);
    auto place = [&](Vec2 p) { return plus(scaled(u, p.x), scaled(v, p.y)); };

    const MKVec3 t = unit(plus(scaled(u, dx), scaled(v, dy)));
    const MKVec3 c = unit(cross(n, t));
    const MKVec3 a = place(line[0]);

    const std::string key = derivedShapeKey(shapeKey, line, kind, parentPlane);
    MKShapeRef cut;
    if (auto found = cache.derivedShapes.find(key); found != cache.derivedShapes.end()) {
        cut = found->second;
    } else {
        KernelError error;
        if (line.size() == 2) {
            cut = MKKernel::clipShape(solid, planeOf(a, c, t), &error);
        } else {
            std::vector<MKPoint2> path;
            for (const auto& p : line) path.push_back({p.x, p.y});
            cut = MKKernel::clipShape(solid, packRecords(path), static_cast<std::int64_t>(line.size()), parentPlane,
                                      &error);
        }
        if (!cut) return std::nullopt;
        cache.derivedShapes[key] = cut;
    }

    const MKPlane sectionPlane = viewPlaneOf(c, n);
    const MKVec3 us = uOf(sectionPlane), vs = cross(normalOf(sectionPlane), us);

    std::vector<std::pair<MKVec3, MKVec3>> cutPlanes;
    if (line.size() == 2) {
        cutPlanes.push_back({a, c});
    } else {
        for (size_t k = 1; k < line.size(); ++k) {
            const MKVec3 from = place(line[k - 1]), to = place(line[k]);
            const MKVec3 step = plus(to, scaled(from, -1));
            if (!(length(step) > 1e-9)) continue;
            cutPlanes.push_back({from, unit(cross(n, unit(step)))});
        }
    }

    SectionGeometry geometry;
    geometry.line = line;
    geometry.lookInParent = {dot(c, u), dot(c, v)};
    for (const auto& [o, m] : cutPlanes) {
        const Vec2 offset{dot(o, us), dot(o, vs)};
        for (const auto& block : MKKernel::typedSectionLoopsOf(cut, planeOf(o, scaled(m, -1), us))) {
            auto points = flattenLoop(unpackRecords<MKProfileSeg>(block), offset);
            if (points.size() >= 3) geometry.loops.push_back(std::move(points));
        }
    }
    return SectionCut{cut, sectionPlane, std::move(geometry)};
}

}  // namespace DerivedViews

}  // namespace morvo
