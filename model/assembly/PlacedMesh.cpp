#include "model/assembly/PlacedMesh.h"

#include <cstring>

namespace morvo {

namespace {

struct FloatPlacement {
    float x, y, z, w;     // rotation
    float tx, ty, tz;     // translation

    // The vector part of q·(v, 0)·q̄, as Quaternion::rotate does in double.
    void rotate(const float* v, float* out) const {
        const float uu = x * x + y * y + z * z;
        const float uv = x * v[0] + y * v[1] + z * v[2];
        const float s = w * w - uu;
        const float cx = y * v[2] - z * v[1], cy = z * v[0] - x * v[2], cz = x * v[1] - y * v[0];
        out[0] = s * v[0] + 2 * uv * x + 2 * w * cx;
        out[1] = s * v[1] + 2 * uv * y + 2 * w * cy;
        out[2] = s * v[2] + 2 * uv * z + 2 * w * cz;
    }
};

// Each whole vector of three floats, turned (and shifted when `shift`); a
// ragged tail is dropped as every reader of the buffers drops it.
MKBytes transformed(const MKBytes& bytes, const FloatPlacement& p, bool shift) {
    const std::size_t count = bytes.size() / 12;
    MKBytes out(count * 12);
    for (std::size_t i = 0; i < count; ++i) {
        float v[3], r[3];
        std::memcpy(v, bytes.data() + i * 12, 12);
        p.rotate(v, r);
        if (shift) {
            r[0] += p.tx;
            r[1] += p.ty;
            r[2] += p.tz;
        }
        std::memcpy(out.data() + i * 12, r, 12);
    }
    return out;
}

const MKTessellation& empty() {
    static const MKTessellation mesh;
    return mesh;
}

}  // namespace

const MKBytes& PlacedMesh::indices() const { return (component ? *component : empty()).indices; }

const std::vector<MKTessFace>& PlacedMesh::faces() const { return (component ? *component : empty()).faces; }

MKTessellation PlacedMesh::tessellation() const {
    MKTessellation mesh;
    mesh.positions = positions;
    mesh.normals = normals;
    mesh.indices = indices();
    mesh.faces = faces();
    mesh.edges = edges;
    mesh.skippedFaces = component ? component->skippedFaces : 0;
    return mesh;
}

PlacedMesh placedMesh(const MKTessellationRef& component, const Placement& placement) {
    PlacedMesh placed;
    placed.component = component;
    if (!component) return placed;
    const Quaternion& q = placement.rotation;
    const MKVec3& t = placement.translation;
    const FloatPlacement p{static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                           static_cast<float>(q.w), static_cast<float>(t.x), static_cast<float>(t.y),
                           static_cast<float>(t.z)};
    placed.positions = transformed(component->positions, p, true);
    placed.normals = transformed(component->normals, p, false);
    placed.edges.reserve(component->edges.size());
    for (const MKTessEdge& edge : component->edges)
        placed.edges.push_back({edge.edgeId, transformed(edge.points, p, true)});
    return placed;
}

}  // namespace morvo
