#include "ui/viewport/MeshData.h"

#include "model/assembly/MergedMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvo {
namespace {

MKBytes floats(std::vector<float> values) { return packRecords(values); }

// A unit cube's worth of bookkeeping: six faces of two triangles each, ids
// 1...6, one vertex per corner of each face, and two edges.
MKTessellation cubeLike() {
    MKTessellation t;
    std::vector<float> positions, normals;
    std::vector<std::uint32_t> indices;
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            positions.insert(positions.end(), {float(corner & 1), float(corner >> 1), float(face)});
            normals.insert(normals.end(), {0, 0, 1});
        }
        const std::uint32_t base = face * 4;
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        t.faces.push_back({face + 1, face * 6, 6});
    }
    t.positions = floats(positions);
    t.normals = floats(normals);
    t.indices = packRecords(indices);
    t.edges.push_back({1, floats({0, 0, 0, 1, 0, 0})});
    t.edges.push_back({2, floats({1, 0, 0, 1, 1, 0, 1, 1, 1})});
    return t;
}

TEST(MeshData, RaggedBlobsAreTruncated) {
    struct Case {
        std::size_t positionBytes, indexBytes;
        std::size_t positions, indices;
    };
    const Case cases[] = {{40, 10, 3, 2}, {8, 3, 0, 0}, {12, 4, 1, 1}, {0, 0, 0, 0}, {36, 13, 3, 3}};
    for (const Case& c : cases) {
        MKTessellation t;
        t.positions = floats(std::vector<float>(c.positionBytes / 4 + 1, 2.5f));
        t.positions.resize(c.positionBytes);
        t.indices.assign(c.indexBytes, 0x01);
        const MeshData mesh(t);
        EXPECT_EQ(mesh.positions.size(), c.positions) << c.positionBytes;
        EXPECT_EQ(mesh.indices.size(), c.indices) << c.indexBytes;
        for (const Float3& p : mesh.positions) EXPECT_EQ(p, Float3(2.5f, 2.5f, 2.5f));
        for (std::uint32_t index : mesh.indices) EXPECT_EQ(index, 0x01010101u);  // little-endian, as delivered
    }
}

TEST(MeshData, ReadsFacesEdgesAndBounds) {
    MKTessellation t = cubeLike();
    t.edges.insert(t.edges.begin() + 1, MKTessEdge{7, {}});  // an edge with no points
    const MeshData mesh(t);
    EXPECT_EQ(mesh.positions.size(), 24u);
    EXPECT_EQ(mesh.normals.size(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    ASSERT_EQ(mesh.faces.size(), 6u);
    EXPECT_EQ(mesh.faces[2], (MeshData::FaceRange{3, 12, 6}));
    ASSERT_EQ(mesh.edges.size(), 3u);
    EXPECT_EQ(mesh.edges[1].edgeId, 7);
    EXPECT_EQ(mesh.edges[1].vertexStart, 2);
    EXPECT_EQ(mesh.edges[1].vertexCount, 0);
    EXPECT_EQ(mesh.edges[2].vertexStart, 2);
    EXPECT_EQ(mesh.edges[2].vertexCount, 3);
    ASSERT_EQ(mesh.edgeVertices.size(), 5u);
    EXPECT_EQ(mesh.edgeVertices[4], Float3(1, 1, 1));
    EXPECT_EQ(mesh.boundsMin, Float3(0, 0, 0));
    EXPECT_EQ(mesh.boundsMax, Float3(1, 1, 5));
    EXPECT_TRUE(mesh.mergedTints.empty());
    // Stored as flat 16-byte vectors, ready to upload.
    EXPECT_EQ(reinterpret_cast<const char*>(&mesh.positions[1]) - reinterpret_cast<const char*>(&mesh.positions[0]),
              16);
}

TEST(MeshData, BoundsIgnoreNaNAndAreZeroWhenEmpty) {
    const MeshData empty{MKTessellation{}};
    EXPECT_EQ(empty.boundsMin, Float3(0, 0, 0));
    EXPECT_EQ(empty.boundsMax, Float3(0, 0, 0));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    MKTessellation t;
    t.positions = floats({nan, 1, 2, -3, nan, 4, 5, 6, nan});
    const MeshData mesh(t);
    EXPECT_EQ(mesh.boundsMin, Float3(-3, 1, 2));
    EXPECT_EQ(mesh.boundsMax, Float3(5, 6, 4));
}

TEST(MeshData, MergeOffsetsIdsRunsAndIndices) {
    const MeshData part(cubeLike());
    const Float4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const MeshData merged = MeshData::merge({{part, red}, {part, blue}});

    ASSERT_EQ(merged.faces.size(), 12u);
    ASSERT_EQ(merged.mergedTints.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(merged.faces[i].faceId, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(merged.faces[i].indexStart, static_cast<std::int64_t>(i * 6));
        EXPECT_EQ(merged.mergedTints[i].faceId, merged.faces[i].faceId);
        EXPECT_EQ(merged.mergedTints[i].color, i < 6 ? red : blue);
    }
    ASSERT_EQ(merged.indices.size(), 72u);
    EXPECT_EQ(merged.indices[36], part.indices[0] + 24);
    EXPECT_EQ(merged.indices[71], part.indices[35] + 24);
    ASSERT_EQ(merged.edges.size(), 4u);
    EXPECT_EQ(merged.edges[2].edgeId, 3);
    EXPECT_EQ(merged.edges[3].edgeId, 4);
    EXPECT_EQ(merged.edges[3].vertexStart, 5 + 2);
    EXPECT_EQ(merged.edgeVertices.size(), 10u);
    EXPECT_EQ(merged.positions.size(), 48u);
    EXPECT_EQ(merged.boundsMax, Float3(1, 1, 5));
    // Merged tints of the inputs are not carried over.
    EXPECT_EQ(MeshData::merge({{merged, red}}).mergedTints.size(), 12u);
}

TEST(MeshData, MergeShiftsBySparseLargestIdAndHandlesEmptyLists) {
    MKTessellation sparse = cubeLike();
    sparse.faces = {{1, 0, 6}, {9, 6, 6}, {2, 12, 6}};
    sparse.edges[1].edgeId = 40;
    const MeshData merged = MeshData::merge({{MeshData(sparse), {}}, {MeshData(cubeLike()), {}}});
    ASSERT_EQ(merged.faces.size(), 9u);
    EXPECT_EQ(merged.faces[3].faceId, 10);
    EXPECT_EQ(merged.faces[8].faceId, 15);
    EXPECT_EQ(merged.faces[3].indexStart, 36);
    EXPECT_EQ(merged.edges[2].edgeId, 41);

    const MeshData none = MeshData::merge({});
    EXPECT_TRUE(none.positions.empty());
    EXPECT_TRUE(none.faces.empty());
    EXPECT_EQ(none.boundsMin, Float3(0, 0, 0));
    EXPECT_EQ(none.boundsMax, Float3(0, 0, 0));
}

// The assembly joins its placed meshes in the model layer; what it hands the
// renderer must read as this merge of the same parts would.
TEST(MeshData, TheAssemblyMergeMatchesThisMergeOnTheSameParts) {
    MKTessellation sparse = cubeLike();
    sparse.faces = {{1, 0, 6}, {9, 6, 6}, {2, 12, 6}};
    const auto first = std::make_shared<const MKTessellation>(sparse);
    const auto second = std::make_shared<const MKTessellation>(cubeLike());
    const Placement moved({0, 0, 0, 1}, {5, 0, 0});
    const Float4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const MergedMesh assembled = mergePlacedMeshes(
        {{placedMesh(first, Placement::identity()), {1, 0, 0, 1}}, {placedMesh(second, moved), {0, 0, 1, 1}}});
    const MeshData expected = MeshData::merge({{MeshData(placedMesh(first, Placement::identity()).tessellation()), red},
                                               {MeshData(placedMesh(second, moved).tessellation()), blue}});
    const MeshData drawn(assembled.mesh);
    EXPECT_EQ(drawn.faces, expected.faces);
    EXPECT_EQ(drawn.indices, expected.indices);
    EXPECT_EQ(drawn.positions.size(), expected.positions.size());
    EXPECT_EQ(drawn.boundsMax, expected.boundsMax);
    ASSERT_EQ(drawn.edges.size(), expected.edges.size());
    for (std::size_t i = 0; i < drawn.edges.size(); ++i) EXPECT_EQ(drawn.edges[i].edgeId, expected.edges[i].edgeId);
    ASSERT_EQ(assembled.faceTints.size(), expected.mergedTints.size());
    for (std::size_t i = 0; i < assembled.faceTints.size(); ++i) {
        EXPECT_EQ(assembled.faceTints[i].first, expected.mergedTints[i].faceId);
        const auto& [r, g, b, a] = assembled.faceTints[i].second;
        EXPECT_EQ((Float4{r, g, b, a}), expected.mergedTints[i].color);
    }
}

TEST(MeshData, FaceIdAtTakesTheFirstRunHoldingThePosition) {
    MeshData mesh;
    mesh.faces = {{4, 0, 6}, {5, 3, 6}, {6, 9, 3}};
    EXPECT_EQ(mesh.faceIdAt(0), 4);
    EXPECT_EQ(mesh.faceIdAt(5), 4);  // inside two overlapping runs
    EXPECT_EQ(mesh.faceIdAt(6), 5);
    EXPECT_EQ(mesh.faceIdAt(11), 6);
    EXPECT_FALSE(mesh.faceIdAt(12));
    EXPECT_FALSE(mesh.faceIdAt(-1));
}

}  // namespace
}  // namespace morvo
