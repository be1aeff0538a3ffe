#include "model/assembly/MergedMesh.h"

#include <cstring>

namespace morvo {

MergedMesh mergePlacedMeshes(const std::vector<std::pair<PlacedMesh, Tint>>& parts) {
    MergedMesh merged;
    MKTessellation& mesh = merged.mesh;
    std::int64_t faceIdOffset = 0, edgeIdOffset = 0;
    for (const auto& [part, tint] : parts) {
        const auto vertexOffset = static_cast<std::uint32_t>(mesh.positions.size() / 12);
        const auto indexOffset = static_cast<std::int64_t>(mesh.indices.size() / 4);
        // Whole vectors only, so positions and normals stay in step.
        const std::size_t vertexBytes = std::min(part.positions.size(), part.normals.size()) / 12 * 12;
        mesh.positions.insert(mesh.positions.end(), part.positions.begin(), part.positions.begin() + vertexBytes);
        mesh.normals.insert(mesh.normals.end(), part.normals.begin(), part.normals.begin() + vertexBytes);

        const MKBytes& indices = part.indices();
        const std::size_t indexCount = indices.size() / 4;
        const std::size_t start = mesh.indices.size();
        mesh.indices.resize(start + indexCount * 4);
        for (std::size_t i = 0; i < indexCount; ++i) {
            std::uint32_t index;
            std::memcpy(&index, indices.data() + i * 4, 4);
            index += vertexOffset;
            std::memcpy(mesh.indices.data() + start + i * 4, &index, 4);
        }

        std::int64_t largestFace = 0;
        for (const MKTessFace& face : part.faces()) {
            mesh.faces.push_back({face.faceId + faceIdOffset, face.indexStart + indexOffset, face.indexCount});
            merged.faceTints.emplace_back(face.faceId + faceIdOffset, tint);
            largestFace = std::max(largestFace, face.faceId);
        }
        faceIdOffset = mergedIdOffsetAfter(faceIdOffset, largestFace);

        std::int64_t largestEdge = 0;
        for (const MKTessEdge& edge : part.edges) {
            mesh.edges.push_back({edge.edgeId + edgeIdOffset, edge.points});
            largestEdge = std::max(largestEdge, edge.edgeId);
        }
        edgeIdOffset = mergedIdOffsetAfter(edgeIdOffset, largestEdge);
        if (part.component) mesh.skippedFaces += part.component->skippedFaces;
    }
    return merged;
}

}  // namespace morvo
