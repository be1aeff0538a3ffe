#include "ui/viewport/MeshData.h"

#include "model/assembly/MergedMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace morvo {

namespace {

// Componentwise bounds that skip NaN components; zero bounds for no points.
void computeBounds(MeshData& mesh) {
    if (mesh.positions.empty()) {
        mesh.boundsMin = mesh.boundsMax = Float3(0, 0, 0);
        return;
    }
    Float3 lo(FLT_MAX, FLT_MAX, FLT_MAX);
    Float3 hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const Float3& p : mesh.positions) {
        lo = Float3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = Float3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    mesh.boundsMin = lo;
    mesh.boundsMax = hi;
}

}  // namespace

std::vector<Float3> vectorsFromBytes(const MKBytes& bytes) {
    const std::size_t count = bytes.size() / 12;
    std::vector<Float3> vectors(count);
    const std::uint8_t* at = bytes.data();
    for (std::size_t i = 0; i < count; ++i, at += 12) {
        float xyz[3];
        std::memcpy(xyz, at, 12);
        vectors[i] = Float3(xyz[0], xyz[1], xyz[2]);
    }
    return vectors;
}

MeshData::MeshData(const MKTessellation& tessellation) {
    positions = vectorsFromBytes(tessellation.positions);
    normals = vectorsFromBytes(tessellation.normals);
    indices.resize(tessellation.indices.size() / 4);
    if (!indices.empty()) std::memcpy(indices.data(), tessellation.indices.data(), indices.size() * 4);
    faces.reserve(tessellation.faces.size());
    for (const MKTessFace& face : tessellation.faces) faces.push_back({face.faceId, face.indexStart, face.indexCount});
    edges.reserve(tessellation.edges.size());
    for (const MKTessEdge& edge : tessellation.edges) {
        EdgeLine line;
        line.edgeId = edge.edgeId;
        line.points = vectorsFromBytes(edge.points);
        line.vertexStart = static_cast<std::int64_t>(edgeVertices.size());
        line.vertexCount = static_cast<std::int64_t>(line.points.size());
        edgeVertices.insert(edgeVertices.end(), line.points.begin(), line.points.end());
        edges.push_back(std::move(line));
    }
    computeBounds(*this);
}

MeshData MeshData::merge(const std::vector<std::pair<MeshData, Float4>>& parts) {
    MeshData merged;
    std::size_t vertexTotal = 0, indexTotal = 0, edgeVertexTotal = 0, faceTotal = 0, edgeTotal = 0;
    for (const auto& [mesh, tint] : parts) {
        vertexTotal += mesh.positions.size();
        indexTotal += mesh.indices.size();
        edgeVertexTotal += mesh.edgeVertices.size();
        faceTotal += mesh.faces.size();
        edgeTotal += mesh.edges.size();
    }
    // Index values are 32-bit: the last vertex must still be addressable.
    if (vertexTotal > std::numeric_limits<std::uint32_t>::max())
        throw MeshTooLargeError("The merged mesh has too many vertices to draw.");
    merged.positions.reserve(vertexTotal);
    merged.normals.reserve(vertexTotal);
    merged.indices.reserve(indexTotal);
    merged.edgeVertices.reserve(edgeVertexTotal);
    merged.faces.reserve(faceTotal);
    merged.mergedTints.reserve(faceTotal);
    merged.edges.reserve(edgeTotal);

    std::uint32_t vertexOffset = 0;
    std::int64_t faceIdOffset = 0, edgeIdOffset = 0;
    for (const auto& [mesh, tint] : parts) {
        const auto n = static_cast<std::int64_t>(merged.indices.size());
        const auto m = static_cast<std::int64_t>(merged.edgeVertices.size());
        merged.positions.insert(merged.positions.end(), mesh.positions.begin(), mesh.positions.end());
        merged.normals.insert(merged.normals.end(), mesh.normals.begin(), mesh.normals.end());
        for (std::uint32_t index : mesh.indices) merged.indices.push_back(index + vertexOffset);
        std::int64_t largestFace = 0;
        for (const FaceRange& face : mesh.faces) {
            merged.faces.push_back({face.faceId + faceIdOffset, face.indexStart + n, face.indexCount});
            merged.mergedTints.push_back({face.faceId + faceIdOffset, tint});
            largestFace = std::max(largestFace, face.faceId);
        }
        faceIdOffset = mergedIdOffsetAfter(faceIdOffset, largestFace);
        std::int64_t largestEdge = 0;
        for (const EdgeLine& edge : mesh.edges) {
            merged.edges.push_back({edge.edgeId + edgeIdOffset, edge.points, edge.vertexStart + m, edge.vertexCount});
            largestEdge = std::max(largestEdge, edge.edgeId);
        }
        edgeIdOffset = mergedIdOffsetAfter(edgeIdOffset, largestEdge);
        merged.edgeVertices.insert(merged.edgeVertices.end(), mesh.edgeVertices.begin(), mesh.edgeVertices.end());
        vertexOffset = static_cast<std::uint32_t>(merged.positions.size());
    }
    computeBounds(merged);
    return merged;
}

std::optional<std::int64_t> MeshData::faceIdAt(std::int64_t position) const {
    for (const FaceRange& face : faces)
        if (face.indexStart <= position && position < face.indexStart + face.indexCount) return face.faceId;
    return std::nullopt;
}

}  // namespace morvo
