// Short-lived dimensions drawn over the model: from a placement ghost or the
// sketch cursor to the nearest model edges, the length of a hovered edge, the
// extents of a hovered flat face, the sketch tools' live sizes, and the hint
// of an empty modelling viewport. They run on pointer moves, so they read the
// drawn mesh and ask the kernel only for face frames and the model's size.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/PlacementGeometry.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

using namespace placement;

namespace {

using Float3 = std::array<float, 3>;

MKVec3 vec(const Float3& p) { return {p[0], p[1], p[2]}; }

std::vector<MKVec3> edgePoints(const MKTessEdge& edge) {
    std::vector<MKVec3> points;
    for (const Float3& p : unpackRecords<Float3>(edge.points)) points.push_back(vec(p));
    return points;
}

const MKTessEdge* edgeWithId(const MKTessellation& mesh, std::int64_t id) {
    for (const MKTessEdge& edge : mesh.edges)
        if (edge.edgeId == id) return &edge;
    return nullptr;
}

// Live sizes in plane coordinates as world dimensions; those that shrink to a
// point are left out.
std::vector<GhostDimension> worldDimensions(const std::vector<PlaneDimension>& sizes, const SketchPlane& plane) {
    std::vector<GhostDimension> out;
    for (const PlaneDimension& size : sizes) {
        const MKVec3 from = plane.worldPoint(size.from.x, size.from.y);
        const MKVec3 to = plane.worldPoint(size.to.x, size.to.y);
        const double apart = length(to - from);
        if (apart <= 1e-9) continue;
        out.push_back({from, to, size.distance, (to - from) * (1 / apart)});
    }
    return out;
}

}  // namespace

std::vector<GhostDimension> Document::ghostDimensions(const MKPlane& plane, MKVec3 point) const {
    const MKTessellationRef& mesh = renderer_->mesh();
    const MKVec3 normal{plane.normalX, plane.normalY, plane.normalZ};
    if (!mesh || !(length(normal) > 1e-9)) return {};
    const MKVec3 n = unitVector(normal);
    const MKVec3 o{plane.originX, plane.originY, plane.originZ};

    std::vector<GhostDimension> candidates;
    for (const MKTessEdge& edge : mesh->edges) {
        const std::vector<MKVec3> points = edgePoints(edge);
        if (points.size() < 2) continue;
        // Only edges lying in the plane measure anything there.
        if (std::any_of(points.begin(), points.end(), [&](MKVec3 p) { return std::abs(dot(n, p - o)) >= 1e-4; }))
            continue;
        std::optional<GhostDimension> nearest;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const MKVec3 a = points[i], ab = points[i + 1] - points[i];
            const double span = dot(ab, ab);
            if (span <= 1e-12) continue;
            const double t = std::clamp(dot(point - a, ab) / span, 0.0, 1.0);
            const MKVec3 c = a + ab * t;
            const double distance = length(point - c);
            if (!nearest || distance < nearest->distance)
                nearest = GhostDimension{point, c, distance, ab * (1 / std::sqrt(span))};
        }
        if (nearest) candidates.push_back(*nearest);
    }
    if (const double diagonal = MKKernel::boundingDiagonalOf(shape()); diagonal > 1e-9) {
        std::erase_if(candidates, [&](const GhostDimension& d) { return d.distance > diagonal / 2; });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const GhostDimension& a, const GhostDimension& b) { return a.distance < b.distance; });
    if (candidates.empty()) return {};
    std::vector<GhostDimension> out{candidates.front()};
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (std::abs(dot(candidates.front().along, candidates[i].along)) < 0.95) {
            out.push_back(candidates[i]);
            break;
        }
    }
    return out;
}

void Document::updateCursorClearances(const std::optional<Point2D>& point) {
    const auto& sketch = controller_->sketch.get();
    if (mode() != Mode::sketching || !shape() || !point || !sketch) {
        tools.cursorClearances.set({});
        tools.cursorClearanceAngle.set(std::nullopt);
        return;
    }
    const SketchPlane plane = sketch->plane.get();
    auto dimensions = ghostDimensions(plane.kernelPlane(), plane.worldPoint(point->x, point->y));
    tools.cursorClearanceAngle.set(ghostAngle(dimensions));
    tools.cursorClearances.set(std::move(dimensions));
}

std::vector<GhostDimension> Document::hoverDimensions() const {
    const MKTessellationRef& mesh = renderer_->mesh();
    if (mode() != Mode::modeling || !mesh) return {};
    const auto hover = renderer_->hover();
    if (!hover) return {};
    if (hover->kind == DocumentRenderer::Hover::Kind::face) return faceHoverDimensions(hover->id, *mesh);

    const MKTessEdge* edge = edgeWithId(*mesh, hover->id);
    if (!edge) return {};
    const std::vector<MKVec3> points = edgePoints(*edge);
    if (points.size() < 2) return {};
    double along = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) along += length(points[i + 1] - points[i]);
    const MKVec3 chord = points.back() - points.front();
    const double span = length(chord);
    if (!(along > 1e-9 && span > 1e-9)) return {};
    // A curved edge shows its length along the curve between its ends.
    return {GhostDimension{points.front(), points.back(), along, chord * (1 / span)}};
}

std::vector<GhostDimension> Document::faceHoverDimensions(std::int64_t faceId, const MKTessellation& mesh) const {
    const MKShapeRef& body = shape();
    if (!body) return {};
    auto name = body->nameForFaceId(faceId);
    auto plane = name ? faceSketchPlane(body, *name) : std::nullopt;
    if (!plane) return {};
    auto range = std::find_if(mesh.faces.begin(), mesh.faces.end(),
                              [&](const MKTessFace& face) { return face.faceId == faceId; });
    if (range == mesh.faces.end() || range->indexCount <= 0) return {};

    const MKVec3 o = plane->origin(), u = plane->uAxis(), v = cross(plane->normal(), u);
    const std::vector<std::uint32_t> indices = unpackRecords<std::uint32_t>(mesh.indices);
    const std::vector<Float3> positions = unpackRecords<Float3>(mesh.positions);
    double umin = std::numeric_limits<double>::infinity(), vmin = umin;
    double umax = -umin, vmax = -umin;
    const auto end = static_cast<std::size_t>(
        std::min<std::int64_t>(range->indexStart + range->indexCount, std::int64_t(indices.size())));
    for (auto i = static_cast<std::size_t>(std::max<std::int64_t>(range->indexStart, 0)); i < end; ++i) {
        if (indices[i] >= positions.size()) continue;
        const MKVec3 d = vec(positions[indices[i]]) - o;
        umin = std::min(umin, dot(u, d));
        umax = std::max(umax, dot(u, d));
        vmin = std::min(vmin, dot(v, d));
        vmax = std::max(vmax, dot(v, d));
    }
    if (!(umax - umin > 1e-6 && vmax - vmin > 1e-6)) return {};
    auto world = [&](double a, double b) { return o + u * a + v * b; };
    const MKVec3 corner = world(umin, vmin);
    return {GhostDimension{corner, world(umax, vmin), umax - umin, u},
            GhostDimension{corner, world(umin, vmax), vmax - vmin, v}};
}

std::vector<GhostDimension> Document::rectangleToolDimensions() const {
    const auto& sketch = controller_->sketch.get();
    const auto& guides = services_->sketchEditor.rectangleSizeGuides;
    if (mode() != Mode::sketching || !sketch || !guides) return {};
    return worldDimensions(guides(*controller_), sketch->plane.get());
}

std::vector<GhostDimension> Document::sketchToolDimensions() const {
    const auto& sketch = controller_->sketch.get();
    const auto& guides = services_->sketchEditor.nearbyLineGuides;
    if (mode() != Mode::sketching || !sketch || !guides) return {};
    return worldDimensions(guides(*controller_), sketch->plane.get());
}

std::optional<std::pair<std::string, std::string>> Document::emptyViewportHint() const {
    if (mode() != Mode::modeling || hasPlan() || shape() || view.guide.get()) return std::nullopt;
    const auto& features = part_->features.get();
    if (std::any_of(features.begin(), features.end(),
                    [](const Feature& f) { return f.kind == Feature::Kind::sketch; })) {
        return std::make_pair(std::string("Nothing solid yet"),
                              std::string("Open a sketch from the browser and draw a closed shape in it, then "
                                          "Extrude — or Sketch ▸ New for a fresh one."));
    }
    return std::make_pair(std::string("Start with a sketch"),
                          std::string("Sketch ▸ New picks a plane — Top, Front or Side.\n"
                                      "Draw a closed shape there, then Extrude it into a solid."));
}

}  // namespace morvo
