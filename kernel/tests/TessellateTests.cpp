#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

struct V3 {
    float x, y, z;
};

V3 at(const MKBytes& bytes, std::size_t i) { return recordAt<V3>(bytes, i); }

V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 crossV(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Every triangle with an area turns the same way as its vertices' normals.
void expectOutwardWinding(const MKTessellation& mesh) {
    const std::size_t count = mesh.indices.size() / 4;
    ASSERT_EQ(count % 3, 0u);
    for (std::size_t t = 0; t < count; t += 3) {
        const std::uint32_t a = recordAt<std::uint32_t>(mesh.indices, t);
        const std::uint32_t b = recordAt<std::uint32_t>(mesh.indices, t + 1);
        const std::uint32_t c = recordAt<std::uint32_t>(mesh.indices, t + 2);
        const V3 n = crossV(sub(at(mesh.positions, b), at(mesh.positions, a)),
                            sub(at(mesh.positions, c), at(mesh.positions, a)));
        if (dot(n, n) < 1e-12f) continue;  // the apex fan of a cone holds slivers
        EXPECT_GT(dot(n, at(mesh.normals, a)), 0) << "triangle " << t / 3;
    }
}

TEST(Tessellate, CubeGivesSixFacesAndTwelveStraightEdges) {
    const MKShapeRef cube = test::extrudeBox(10);
    ASSERT_TRUE(cube);
    KernelError error;
    const MKTessellationRef mesh = MKKernel::tessellate(cube, 0.1, &error);
    ASSERT_TRUE(mesh) << error.sentence;

    ASSERT_EQ(mesh->faces.size(), 6u);
    std::int64_t next = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(mesh->faces[i].faceId, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(mesh->faces[i].indexStart, next);
        EXPECT_GT(mesh->faces[i].indexCount, 0);
        EXPECT_EQ(mesh->faces[i].indexCount % 3, 0);
        next += mesh->faces[i].indexCount;
    }
    EXPECT_EQ(next * 4, static_cast<std::int64_t>(mesh->indices.size()));
    EXPECT_EQ(mesh->skippedFaces, 0);
    EXPECT_EQ(mesh->vertexCount() * 12, static_cast<std::int64_t>(mesh->positions.size()));
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());

    ASSERT_EQ(mesh->edges.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(mesh->edges[i].edgeId, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(mesh->edges[i].pointCount(), 2);
    }
    expectOutwardWinding(*mesh);

    // Indices of a face only name that face's own vertices.
    for (const MKTessFace& face : mesh->faces) {
        std::uint32_t lo = UINT32_MAX, hi = 0;
        for (std::int64_t i = face.indexStart; i < face.indexStart + face.indexCount; ++i) {
            lo = std::min(lo, recordAt<std::uint32_t>(mesh->indices, i));
            hi = std::max(hi, recordAt<std::uint32_t>(mesh->indices, i));
        }
        EXPECT_EQ(hi - lo + 1, 4u);  // a flat square meshes to its four corners
    }

    const MKTessellationRef again = MKKernel::tessellate(cube, 0.1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->positions, mesh->positions);
    EXPECT_EQ(again->normals, mesh->normals);
    EXPECT_EQ(again->indices, mesh->indices);

    // The caller's shape was meshed on a copy.
    for (TopExp_Explorer it(cube->impl().shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull());
    }
}

// A body that shares most faces with one meshed before meshes exactly as a
// body whose faces were never meshed: kept triangles change nothing.
TEST(Tessellate, FacesKeptFromAnEarlierMeshGiveTheSameMesh) {
    const MKShapeRef block = test::box(0, 0, 40, 30, 10, "b");
    ASSERT_TRUE(MKKernel::tessellate(block, 0.05));
    MKPlane top;
    top.originZ = 10;
    const MKShapeRef drilled =
        MKKernel::cutHolesIn(block, top, packRecords(std::vector<MKPoint2>{{10, 10}}), 4, 5, 0, 0, 0, 0, "h");
    ASSERT_TRUE(drilled);
    const MKShapeRef unshared = wrapShape(BRepBuilderAPI_Copy(shapeOf(drilled)).Shape());

    const MKTessellationRef kept = MKKernel::tessellate(drilled, 0.05);
    const MKTessellationRef fresh = MKKernel::tessellate(unshared, 0.05);
    ASSERT_TRUE(kept && fresh);
    EXPECT_EQ(kept->positions, fresh->positions);
    EXPECT_EQ(kept->normals, fresh->normals);
    EXPECT_EQ(kept->indices, fresh->indices);
    ASSERT_EQ(kept->faces.size(), fresh->faces.size());
    for (std::size_t i = 0; i < kept->faces.size(); ++i) {
        EXPECT_EQ(kept->faces[i].indexStart, fresh->faces[i].indexStart);
        EXPECT_EQ(kept->faces[i].indexCount, fresh->faces[i].indexCount);
    }
}

TEST(Tessellate, CurvedSolidsFaceOutwardsWithUnitNormals) {
    // The cone's apex has no surface normal; it takes its first triangle's.
    const MKShapeRef cone = wrapShape(BRepPrimAPI_MakeCone(5, 0, 8).Shape());
    const MKShapeRef disc = MKKernel::extrudeLoops({test::circleLoop(0, 0, 5)}, test::xyPlane(), 2, true, "c");
    for (const MKShapeRef& shape : {cone, disc}) {
        const MKTessellationRef mesh = MKKernel::tessellate(shape, 0.05, 0.3);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->skippedFaces, 0);
        for (std::int64_t v = 0; v < mesh->vertexCount(); ++v) {
            const V3 n = at(mesh->normals, v);
            EXPECT_NEAR(std::sqrt(dot(n, n)), 1, 1e-5) << v;
        }
        expectOutwardWinding(*mesh);
    }
}

TEST(Tessellate, CircleEdgeWithoutFacesIsSampledWithinTolerance) {
    const gp_Circ circle(gp::XOY(), 20);
    const MKShapeRef ring = wrapShape(BRepBuilderAPI_MakeEdge(circle).Edge());
    const double deflection = 0.05;
    const MKTessellationRef mesh = MKKernel::tessellate(ring, deflection);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->positions.empty());
    EXPECT_TRUE(mesh->indices.empty());
    EXPECT_TRUE(mesh->faces.empty());
    EXPECT_EQ(mesh->skippedFaces, 0);
    ASSERT_EQ(mesh->edges.size(), 1u);
    const MKTessEdge& edge = mesh->edges[0];
    ASSERT_GT(edge.pointCount(), 2);
    for (std::int64_t i = 0; i + 1 < edge.pointCount(); ++i) {
        const V3 a = at(edge.points, i), b = at(edge.points, i + 1);
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double sagitta = 20 - std::sqrt(400 - chord * chord / 4);
        EXPECT_LE(sagitta, deflection + 1e-4);
        EXPECT_LE(2 * std::asin(chord / 40), 0.2 + 1e-6);
    }
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

TEST(Tessellate, NullShapeIsAKernelFailureNotACrash) {
    KernelError error;
    EXPECT_FALSE(MKKernel::tessellate(nullptr, 0.1, &error));
    EXPECT_EQ(error.code, 30);
    EXPECT_EQ(error.sentence.rfind("OCCT failure: ", 0), 0u);
}

}  // namespace
}  // namespace morvo
