// The print check: per face of the displayed mesh, an overhang past the
// printer's angle or a wall thinner than the minimum behind it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "platform/text/NumberText.h"
#include "print/PrintingState.h"

namespace morvo {

namespace {

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

V3 vertexOf(const MKBytes& floats, std::uint32_t vertex) {
    return {recordAt<float>(floats, vertex * 3), recordAt<float>(floats, vertex * 3 + 1),
            recordAt<float>(floats, vertex * 3 + 2)};
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

PrintCheck PrintCheck::compute(const MKShapeRef& shape, const MKTessellation& mesh, double overhangAngle,
                               double minimumWall) {
    PrintCheck check;
    check.overhang = overhangAngle;
    check.minimumWall = minimumWall;
    if (!shape) return check;
    double boxMin[3] = {0, 0, 0}, boxMax[3] = {0, 0, 0};
    MKKernel::boundingBoxOf(shape, boxMin, boxMax);
    const double bedZ = boxMin[2];
    const double reach = std::cos((90 - overhangAngle) * std::numbers::pi / 180);

    for (const MKTessFace& face : mesh.faces) {
        // The area-weighted mean of the vertex normals, and the face's top.
        V3 sum;
        double top = -HUGE_VAL;
        for (std::int64_t i = face.indexStart; i + 2 < face.indexStart + face.indexCount; i += 3) {
            const std::uint32_t a = recordAt<std::uint32_t>(mesh.indices, i);
            const std::uint32_t b = recordAt<std::uint32_t>(mesh.indices, i + 1);
            const std::uint32_t c = recordAt<std::uint32_t>(mesh.indices, i + 2);
            const V3 p = vertexOf(mesh.positions, a), q = vertexOf(mesh.positions, b), r = vertexOf(mesh.positions, c);
            const double area = length(cross(q - p, r - p));
            for (std::uint32_t v : {a, b, c}) {
                const V3 n = vertexOf(mesh.normals, v);
                sum.x += n.x * area;
                sum.y += n.y * area;
                sum.z += n.z * area;
            }
            top = std::max({top, p.z, q.z, r.z});
        }
        const double size = length(sum);
        if (size <= 1e-12) continue;
        V3 n{sum.x / size, sum.y / size, sum.z / size};
        V3 point;
        if (!shape->pointOnFaceId(face.faceId, &point.x, &point.y, &point.z)) continue;
        // A mesh normal that points into the solid is turned round.
        if (shape->containsPointX(point.x + 0.05 * n.x, point.y + 0.05 * n.y, point.z + 0.05 * n.z))
            n = {-n.x, -n.y, -n.z};
        const double up = n.z;
        if (up < -reach && top - bedZ >= 1e-6) {
            const double angle = 90 - degrees(std::acos(std::clamp(-up, -1.0, 1.0)));
            check.findings.push_back({face.faceId, Finding::Kind::overhang, angle});
            continue;
        }
        // The ray starts a little beyond the face, so it does not meet the face itself.
        const double wall = MKKernel::distanceToFirstHitIn(shape, point.x, point.y, point.z, -n.x, -n.y, -n.z, 0.01);
        if (wall > 0 && wall < minimumWall) check.findings.push_back({face.faceId, Finding::Kind::thinWall, wall});
    }
    return check;
}

std::vector<PrintCheck::Finding> PrintCheck::overhangs() const {
    std::vector<Finding> found;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(found),
                 [](const Finding& f) { return f.kind == Finding::Kind::overhang; });
    return found;
}

std::vector<PrintCheck::Finding> PrintCheck::thinWalls() const {
    std::vector<Finding> found;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(found),
                 [](const Finding& f) { return f.kind == Finding::Kind::thinWall; });
    return found;
}

std::string PrintCheck::summary() const {
    if (findings.empty()) {
        return cformat("Print check \u2014 nothing overhangs past %.0f\u00b0 and no wall is under %.3g", overhang,
                       minimumWall);
    }
    std::vector<std::string> parts;
    const auto hanging = overhangs();
    if (!hanging.empty()) {
        double worst = hanging.front().measure;
        for (const auto& f : hanging) worst = std::max(worst, f.measure);
        parts.push_back(
            cformat("%d face%s overhang past %.0f\u00b0 (worst %.0f\u00b0) \u2014 red, needs support or a "
                    "different orientation",
                    static_cast<int>(hanging.size()), hanging.size() == 1 ? "" : "s", overhang, worst));
    }
    const auto thin = thinWalls();
    if (!thin.empty()) {
        double thinnest = thin.front().measure;
        for (const auto& f : thin) thinnest = std::min(thinnest, f.measure);
        parts.push_back(cformat("%d wall%s under %.3g (thinnest %.2f) \u2014 orange, will not print solid",
                                static_cast<int>(thin.size()), thin.size() == 1 ? "" : "s", minimumWall, thinnest));
    }
    std::string text = "Print check \u2014 ";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? " \u00b7 " : "") + parts[i];
    return text;
}

}  // namespace morvo
