#pragma once
// A test mesh shared by the viewport tests: an axis-aligned box.
#include <cstdint>
#include <vector>

#include "ui/viewport/MeshData.h"

namespace morvo::test {

// Faces 1...6 of two triangles each (face k's run starts at 6(k - 1)), and
// its twelve edges as two-point lines.
inline MeshData box(Float3 low, Float3 high) {
    MeshData mesh;
    const Float3 c[8] = {{low.x, low.y, low.z},  {high.x, low.y, low.z},  {high.x, high.y, low.z},
                         {low.x, high.y, low.z}, {low.x, low.y, high.z},  {high.x, low.y, high.z},
                         {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const Float3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (int k = 0; k < 4; ++k) {
            mesh.positions.push_back(c[quads[f][k]]);
            mesh.normals.push_back(normals[f]);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
        mesh.faces.push_back({f + 1, 6 * f, 6});
    }
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < 12; ++e) {
        const std::vector<Float3> points{c[edges[e][0]], c[edges[e][1]]};
        mesh.edges.push_back({e + 1, points, 2 * e, 2});
        mesh.edgeVertices.insert(mesh.edgeVertices.end(), points.begin(), points.end());
    }
    mesh.boundsMin = low;
    mesh.boundsMax = high;
    return mesh;
}

}  // namespace morvo::test
