#include "model/assembly/PlacedMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;

namespace {

MKBytes floats(const std::vector<float>& values) { return packRecords(values); }

std::vector<float> unpacked(const MKBytes& bytes) { return unpackRecords<float>(bytes); }

// Two triangles of one face and an edge along the first side.
MKTessellationRef square() {
    auto mesh = std::make_shared<MKTessellation>();
    mesh->positions = floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    mesh->normals = floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    mesh->indices = packRecords(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    mesh->faces = {{4, 0, 6}};
    mesh->edges = {{9, floats({0, 0, 0, 1, 0, 0})}};
    mesh->skippedFaces = 1;
    return mesh;
}

void expectFloats(const MKBytes& bytes, const std::vector<float>& expected) {
    const auto values = unpacked(bytes);
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << "float " << i;
}

}  // namespace

TEST(PlacedMesh, MovesVerticesAndSharesTrianglesAndFaces) {
    const auto component = square();
    const double h = std::sqrt(0.5);
    const auto placed = placedMesh(component, Placement({0, 0, h, h}, {10, 20, 30}));  // 90° about z
    expectFloats(placed.positions, {10, 20, 30, 10, 21, 30, 9, 21, 30, 9, 20, 30});
    expectFloats(placed.normals, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    ASSERT_EQ(placed.edges.size(), 1u);
    EXPECT_EQ(placed.edges[0].edgeId, 9);
    expectFloats(placed.edges[0].points, {10, 20, 30, 10, 21, 30});
    EXPECT_EQ(&placed.indices(), &component->indices) << "shared, not copied";
    EXPECT_EQ(&placed.faces(), &component->faces);

    const auto record = placed.tessellation();
    EXPECT_EQ(record.indices, component->indices);
    EXPECT_EQ(record.faces.size(), 1u);
    EXPECT_EQ(record.faces[0].faceId, 4);
    EXPECT_EQ(record.positions, placed.positions);
    EXPECT_EQ(record.skippedFaces, 1);
}

TEST(PlacedMesh, TurnsNormalsWithoutShiftingOrRenormalising) {
    auto component = std::make_shared<MKTessellation>(*square());
    component->normals = floats({2, 0, 0});
    const auto placed = placedMesh(component, Placement({1, 0, 0, 0}, {5, 5, 5}));  // half turn about x
    expectFloats(placed.normals, {2, 0, 0});
    const auto flipped = placedMesh(component, Placement({0, 1, 0, 0}, {5, 5, 5}));  // half turn about y
    expectFloats(flipped.normals, {-2, 0, 0});
}

TEST(PlacedMesh, IdentityKeepsTheMeshAndNothingGivesNothing) {
    const auto component = square();
    const auto placed = placedMesh(component, Placement::identity());
    EXPECT_EQ(placed.positions, component->positions);
    EXPECT_EQ(placed.normals, component->normals);
    EXPECT_EQ(placed.edges[0].points, component->edges[0].points);

    const auto none = placedMesh(nullptr, Placement::identity());
    EXPECT_TRUE(none.positions.empty());
    EXPECT_TRUE(none.indices().empty());
    EXPECT_TRUE(none.tessellation().faces.empty());
    const auto empty = placedMesh(std::make_shared<MKTessellation>(), Placement({0, 0, 1, 1}, {1, 2, 3}));
    EXPECT_TRUE(empty.positions.empty());
}

TEST(PlacedMesh, WorksInSinglePrecision) {
    // A translation beyond float precision lands where float arithmetic puts it.
    auto component = std::make_shared<MKTessellation>();
    component->positions = floats({0.1f, 0, 0});
    const auto placed = placedMesh(component, Placement({}, {16777216.3, 0, 0}));
    EXPECT_EQ(unpacked(placed.positions)[0], 0.1f + static_cast<float>(16777216.3));
}
