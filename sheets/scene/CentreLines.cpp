#include <cmath>
#include <numbers>
#include <string>

#include "sheets/scene/SceneBuilder.h"

namespace morvo {

namespace {

constexpr double kSame = 1e-6;  // silhouettes pair up within this

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalised(Vec3 a) {
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? Vec3{a.x / l, a.y / l, a.z / l} : a;
}

// A sheet coordinate times ten as a whole number, for a centre mark's key;
// 0 for what no integer holds.
std::string tenths(double v) {
    const double t = std::trunc(v * 10);
    if (!(std::fabs(t) < 9.0e18)) return "0";
    return std::to_string(static_cast<std::int64_t>(t));
}

}  // namespace

void SceneBuilder::addCentreMarks(SheetDisplayList& list, const ProjectedView& view,
                                  const std::vector<ScenePath::Circle>& circles) {
    const double a = sheetSet.style.centreMarkArm, o = sheetSet.style.centreMarkOvershoot;
    for (const auto& circle : circles) {
        const Vec2 c = circle.centre;
        const double reach = circle.radius + o;
        std::vector<ScenePath> lines = {
            ScenePath::line({c.x - a, c.y}, {c.x + a, c.y}),
            ScenePath::line({c.x, c.y - a}, {c.x, c.y + a}),
            ScenePath::line({c.x + a + 1.5, c.y}, {c.x + reach, c.y}),
            ScenePath::line({c.x - (a + 1.5), c.y}, {c.x - reach, c.y}),
            ScenePath::line({c.x, c.y + a + 1.5}, {c.x, c.y + reach}),
            ScenePath::line({c.x, c.y - (a + 1.5)}, {c.x, c.y - reach}),
        };
        list.append(item(SceneOwner::centreline(view.view.id, "circle:" + tenths(c.x) + "," + tenths(c.y)),
                         PenClass::centre, std::move(lines)));
    }
}

void SceneBuilder::addAxisLines(SheetDisplayList& list, const ProjectedView& view) {
    struct Segment {
        Vec2 s, e;
    };
    std::vector<Segment> candidates;
    for (const auto& edge : view.edges()) {
        if (edge.kind != MKProjectedEdge::line || edge.hidden != 0) continue;
        const bool silhouette = edge.edgeClass == MKProjectedEdge::outline;
        const bool turning = edge.edgeClass == MKProjectedEdge::smooth && edge.facing <= 0.08;
        if (silhouette || turning) candidates.push_back({{edge.x1, edge.y1}, {edge.x2, edge.y2}});
    }
    const double arm = sheetSet.style.centreMarkArm;
    std::vector<bool> used(candidates.size(), false);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (used[i]) continue;
        const Vec2 s = candidates[i].s, e = candidates[i].e;
        const Vec2 d{e.x - s.x, e.y - s.y};
        const double L = std::hypot(d.x, d.y);
        if (L <= kSame) continue;
        const Vec2 u{d.x / L, d.y / L};
        const double k = s.x * u.x + s.y * u.y;
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            if (used[j]) continue;
            const Vec2 s2 = candidates[j].s, e2 = candidates[j].e;
            const Vec2 d2{e2.x - s2.x, e2.y - s2.y};
            const double L2 = std::hypot(d2.x, d2.y);
            if (!(L2 > kSame) || !(std::fabs(L - L2) < kSame)) continue;
            if (!(std::fabs(d.x * d2.y - d.y * d2.x) / (L * L2) < kSame)) continue;
            const double us = s2.x * u.x + s2.y * u.y, ue = e2.x * u.x + e2.y * u.y;
            if (!(std::fabs(std::min(us, ue) - k) < kSame)) continue;

            used[i] = used[j] = true;
            const Vec2 near = ue < us ? e2 : s2;
            const Vec2 m{(s.x + near.x) / 2, (s.y + near.y) / 2};
            const Vec2 ext{u.x * arm / view.scale, u.y * arm / view.scale};
            const Vec2 from = view.pagePoint({m.x - ext.x, m.y - ext.y});
            const Vec2 to = view.pagePoint({m.x + u.x * L + ext.x, m.y + u.y * L + ext.y});
            list.append(item(SceneOwner::centreline(view.view.id, "axis:" + std::to_string(i)), PenClass::centre,
                             {ScenePath::line(from, to)}));
            break;
        }
    }
}

void SceneBuilder::addThreads(SheetDisplayList& list, const ProjectedView& view) {
    if (!view.plane || !view.projection) return;
    const MKPlane& plane = *view.plane;
    const Vec3 origin{plane.originX, plane.originY, plane.originZ};
    const Vec3 n = normalised({plane.normalX, plane.normalY, plane.normalZ});
    const Vec3 u = normalised({plane.uX, plane.uY, plane.uZ});
    const Vec3 v = cross(n, u);
    // Plane coordinates as the projection has them, measured from its origin.
    auto inPlane = [&](Vec3 p) {
        const Vec3 w = minus(p, origin);
        return Vec2{dot(w, u), dot(w, v)};
    };

    for (std::size_t t = 0; t < threads.size(); ++t) {
        const SheetThread& thread = threads[t];
        const Vec3 axisVector{thread.axis.x, thread.axis.y, thread.axis.z};
        const double axisLength = std::sqrt(dot(axisVector, axisVector));
        if (!(axisLength > 0)) continue;  // no direction: neither end-on nor side-on
        const Vec3 a{axisVector.x / axisLength, axisVector.y / axisLength, axisVector.z / axisLength};
        const Vec2 q = inPlane({thread.centre.x, thread.centre.y, thread.centre.z});
        const double g = std::fabs(dot(n, a));
        const SceneOwner owner = SceneOwner::centreline(view.view.id, "thread:" + std::to_string(t));
        if (g > 0.999) {
            // End-on: the open three-quarter circle of the major diameter.
            list.append(item(owner, PenClass::extensionLine,
                             {ScenePath::arc(view.pagePoint(q), thread.major / 2 * view.scale, std::numbers::pi / 2,
                                             2 * std::numbers::pi)}));
        } else if (g < 0.001) {
            // Side-on: two dashed lines the major diameter apart.
            Vec2 D{dot(u, a), dot(v, a)};
            const double l = std::hypot(D.x, D.y);
            D = l > 1e-9 ? Vec2{D.x / l, D.y / l} : Vec2{0, -1};
            const Vec2 P{-D.y, D.x};
            const double len = thread.depth > 0 ? thread.depth : 3 * thread.minor;
            for (int k : {-1, 1}) {
                const Vec2 from{q.x + k * thread.major / 2 * P.x, q.y + k * thread.major / 2 * P.y};
                const Vec2 to{from.x + D.x * len, from.y + D.y * len};
                list.append(item(owner, PenClass::hidden, {ScenePath::line(view.pagePoint(from), view.pagePoint(to))}));
            }
        }
    }
}

}  // namespace morvo
