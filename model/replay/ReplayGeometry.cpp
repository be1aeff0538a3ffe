#include "model/replay/ReplayGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"

namespace morvo {

std::optional<MKPlane> resolvePlane(const ReplayStep::PlaneSource& source, int sketchId, const MKShapeRef& body,
                                    ReplayResult& result) {
    if (!source.isFace()) return source.plane;
    if (auto known = result.resolvedPlanes.find(sketchId); known != result.resolvedPlanes.end()) return known->second;
    if (body) {
        if (auto face = body->planeForFaceNamed(source.faceName)) {
            result.resolvedPlanes[sketchId] = face->plane();
            return face->plane();
        }
    }
    result.lostSketchIds.insert(sketchId);
    return std::nullopt;
}

double throughAllExtent(ReplayStep::ThroughAll through, MKBooleanOp op, const MKPlane& plane, const MKShapeRef& body,
                        double height) {
    using ThroughAll = ReplayStep::ThroughAll;
    if (through == ThroughAll::no) return height;
    double c = 200;
    if (body) {
        c = 2 * MKKernel::boundingDiagonalOf(body);
        if (c <= 50) c = 50;
    }
    if (through == ThroughAll::both) return 2 * c;
    if (op == MKBooleanOp::cut && body) {
        double min[3], max[3];
        if (MKKernel::boundingBoxOf(body, min, max)) {
            double s = ((min[0] + max[0]) / 2 - plane.originX) * plane.normalX +
                       ((min[1] + max[1]) / 2 - plane.originY) * plane.normalY +
                       ((min[2] + max[2]) / 2 - plane.originZ) * plane.normalZ;
            if (std::abs(s) > 1e-6) return s > 0 ? c : -c;
        }
    }
    return height < 0 ? -c : c;
}

ReplayPoint3 planePoint(const MKPlane& plane, double x, double y) {
    // v = normal × u
    double vX = plane.normalY * plane.uZ - plane.normalZ * plane.uY;
    double vY = plane.normalZ * plane.uX - plane.normalX * plane.uZ;
    double vZ = plane.normalX * plane.uY - plane.normalY * plane.uX;
    return {plane.originX + x * plane.uX + y * vX, plane.originY + x * plane.uY + y * vY,
            plane.originZ + x * plane.uZ + y * vZ};
}

namespace {

bool polygonContains(const ReplayPolygon& polygon, const ReplayPoint& p) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ReplayPoint& c = polygon[(i + n - 1) % n];
        const ReplayPoint& d = polygon[i];
        if ((p[1] < c[1]) != (p[1] < d[1]) && p[0] < c[0] + (p[1] - c[1]) * (d[0] - c[0]) / (d[1] - c[1]))
            inside = !inside;
    }
    return inside;
}

}  // namespace

bool isInsideLoops(const std::vector<ReplayPolygon>& polygons, const ReplayPoint& point) {
    int containing = 0;
    for (const auto& polygon : polygons)
        if (!polygon.empty() && polygonContains(polygon, point)) ++containing;
    return containing % 2 == 1;
}

std::vector<std::vector<MKProfileSeg>> segmentRuns(const std::vector<MKBytes>& runs) {
    std::vector<std::vector<MKProfileSeg>> out;
    out.reserve(runs.size());
    for (const auto& run : runs) out.push_back(unpackRecords<MKProfileSeg>(run));
    return out;
}

ReplayPolygon sampleSegments(const std::vector<MKProfileSeg>& segments) {
    constexpr double twoPi = 2 * std::numbers::pi;
    ReplayPolygon points;
    for (const auto& s : segments) {
        points.push_back({s.x1, s.y1});
        if (s.kind == MKProfileSeg::arc) {
            double r = std::hypot(s.x1 - s.cx, s.y1 - s.cy);
            if (r > 1e-9) {
                double a0 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
                double sweep = std::atan2(s.y2 - s.cy, s.x2 - s.cx) - a0;
                if (s.counterClockwise)
                    while (sweep <= 0) sweep += twoPi;
                else
                    while (sweep >= 0) sweep -= twoPi;
                for (int i = 1; i <= 7; ++i) {
                    double a = a0 + sweep * i / 8;
                    points.push_back({s.cx + r * std::cos(a), s.cy + r * std::sin(a)});
                }
            }
        } else if (s.kind == MKProfileSeg::bezier) {
            for (int i = 1; i <= 7; ++i) {
                double t = i / 8.0, m = 1 - t;
                double a = m * m * m, b = 3 * t * m * m, c = 3 * t * t * m, d = t * t * t;
                points.push_back(
                    {a * s.x1 + b * s.cx + c * s.c2x + d * s.x2, a * s.y1 + b * s.cy + c * s.c2y + d * s.y2});
            }
        }
    }
    return points;
}

ReplayPolygon sampledPath(const MKBytes& path) { return sampleSegments(unpackRecords<MKProfileSeg>(path)); }

std::optional<double> distanceToNextFace(const MKLoops& loops, const MKPlane& plane, const MKShapeRef& body,
                                         bool reversed) {
    std::vector<ReplayPolygon> polygons;
    for (const auto& segments : segmentRuns(loops)) {
        ReplayPolygon polygon = sampleSegments(segments);
        if (polygon.size() > 2) polygons.push_back(std::move(polygon));
    }
    if (polygons.empty()) return std::nullopt;

    std::vector<ReplayPoint> probes;
    for (const auto& polygon : polygons) {
        double minX = polygon[0][0], maxX = minX, minY = polygon[0][1], maxY = minY;
        double sumX = 0, sumY = 0;
        for (const auto& p : polygon) {
            minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
            sumX += p[0], sumY += p[1];
        }
        double e = std::max(maxX - minX, maxY - minY) * 0.001;
        if (e <= 1e-6) e = 1e-6;
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ReplayPoint& a = polygon[i];
            const ReplayPoint& b = polygon[(i + 1) % n];
            double dx = b[0] - a[0], dy = b[1] - a[1];
            double length = std::hypot(dx, dy);
            if (length <= 1e-9) continue;
            ReplayPoint m{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
            ReplayPoint w{-dy / length, dx / length};
            for (double sign : {1.0, -1.0}) {
                ReplayPoint q{m[0] + sign * e * w[0], m[1] + sign * e * w[1]};
                if (isInsideLoops(polygons, q)) probes.push_back(q);
            }
        }
        ReplayPoint centroid{sumX / n, sumY / n};
        if (isInsideLoops(polygons, centroid)) probes.push_back(centroid);
    }

    const double sign = reversed ? -1 : 1;
    std::optional<double> best;
    std::vector<MKVec3> origins;
    origins.reserve(probes.size());
    for (const auto& probe : probes) {
        ReplayPoint3 o = planePoint(plane, probe[0], probe[1]);
        origins.push_back(MKVec3{o[0], o[1], o[2]});
    }
    for (double d : MKKernel::distancesToFirstHitIn(
             body, origins, MKVec3{sign * plane.normalX, sign * plane.normalY, sign * plane.normalZ}, 1e-6))
        if (d > 1e-6 && (!best || d < *best)) best = d;
    return best;
}

std::vector<std::string> sideFaceNames(const MKShapeRef& tool) {
    std::vector<std::string> names;
    if (!tool) return names;
    std::int64_t count = std::max<std::int64_t>(tool->faceCount(), 1);
    for (std::int64_t id = 1; id <= count; ++id) {
        auto name = tool->nameForFaceId(id);
        if (!name) continue;
        if (name->find("|end") == std::string::npos && name->find("|start") == std::string::npos)
            names.push_back(*name);
    }
    return names;
}

std::vector<ReplayPoint> unpackPoints(const MKBytes& packed) {
    std::vector<ReplayPoint> points;
    for (const auto& p : unpackRecords<MKPoint2>(packed)) points.push_back({p.u, p.v});
    return points;
}

std::vector<ReplayPoint3> ribProbePoints(const std::vector<ReplayPoint>& pathPoints, const ReplayPoint& side,
                                         const MKPlane& plane, double thickness) {
    std::vector<ReplayPoint3> probes;
    const double shift = std::min(thickness * 0.25, 0.3);
    for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        const auto& a = pathPoints[i];
        const auto& b = pathPoints[i + 1];
        probes.push_back(planePoint(plane, (a[0] + b[0]) / 2 + shift * side[0], (a[1] + b[1]) / 2 + shift * side[1]));
    }
    return probes;
}

PocketProfileFunction pocketProfileAtKerf(const std::string& faceName, const MKShapeRef& body) {
    return [faceName, body](double kerf) -> std::optional<CutProfile> {
        if (!body) return std::nullopt;
        CutProfile profile;
        try {
            profile = CutProfile::init(*body, faceName, kerf);
        } catch (const CutProfileError&) {
            return std::nullopt;
        }
        // The loops keep the kernel's order; the regions ride along for the pocket.
        std::vector<std::vector<ProfileLoop>> faces;
        for (auto& face : profile.regions())
            if (!face.empty()) faces.push_back(std::move(face));
        if (!faces.empty()) profile.faces = std::move(faces);
        return profile;
    };
}

}  // namespace morvo
