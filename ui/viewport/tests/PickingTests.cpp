// Picking on the drawn mesh: the pointer ray, triangles, the section plane,
// edges, and the picture probes.
#include "ui/viewport/ViewportPicking.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

// A parallel view down the z axis onto a 100 × 100 drawable: world (x, y)
// lands on pixel (50 + x, 50 − y); nearer points have larger z.
Float4x4 downTheZAxis() {
    Float4x4 m;
    m.columns[0] = {1 / 50.f, 0, 0, 0};
    m.columns[1] = {0, 1 / 50.f, 0, 0};
    m.columns[2] = {0, 0, -1 / 200.f, 0};
    m.columns[3] = {0, 0, 0.5f, 1};
    return m;
}
constexpr Float2 kSize{100, 100};

// A square of two triangles at height z sharing the diagonal (-s,-s)–(s,s),
// each its own face unless `oneFace`.
void addSquare(MeshData& mesh, float z, float s, std::int64_t firstFace, bool oneFace) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {{-s, -s, z}, {s, -s, z}, {s, s, z}, {-s, s, z}});
    const auto start = static_cast<std::int64_t>(mesh.indices.size());
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (oneFace) {
        mesh.faces.push_back({firstFace, start, 6});
    } else {
        mesh.faces.push_back({firstFace, start, 3});
        mesh.faces.push_back({firstFace + 1, start + 3, 3});
    }
}

TEST(Picking, TheRayThroughASharedEdgeHitsAndTheNearerFaceWins) {
    MeshData mesh;
    addSquare(mesh, -5, 20, 7, true);  // behind, listed first
    addSquare(mesh, 0, 10, 1, false);  // in front
    const auto vp = downTheZAxis();
    // (55, 45) is world (5, 5), on the front square's diagonal.
    const auto hit = pickFaceHit(mesh, std::nullopt, {55, 45}, kSize, vp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->faceId, 1);  // the earlier of two equal distances
    EXPECT_NEAR(hit->point.x, 5, 1e-3);
    EXPECT_NEAR(hit->point.z, 0, 1e-3);
    // Off the front square only the back one is there.
    EXPECT_EQ(pickFace(mesh, std::nullopt, {65, 50}, kSize, vp), 7);
    EXPECT_FALSE(pickFace(mesh, std::nullopt, {99, 1}, kSize, vp));
}

TEST(Picking, TheSectionPlaneHidesOnlyTrianglesWhollyBeyondIt) {
    MeshData mesh;
    addSquare(mesh, 0, 10, 1, true);
    addSquare(mesh, -5, 20, 7, true);
    const auto vp = downTheZAxis();
    const std::optional<Float4> keepBelowMinusOne = Float4{0, 0, 1, -1};
    EXPECT_EQ(pickFace(mesh, keepBelowMinusOne, {50, 50}, kSize, vp), 7);
    // A zero normal cuts nothing.
    EXPECT_EQ(pickFace(mesh, Float4{0, 0, 0, -1}, {50, 50}, kSize, vp), 1);

    // One corner on the kept side keeps the triangle pickable.
    MeshData tilted;
    tilted.positions = {{-10, -10, 0}, {10, -10, 0}, {0, 10, -4}};
    tilted.indices = {0, 1, 2};
    tilted.faces = {{3, 0, 3}};
    EXPECT_EQ(pickFace(tilted, keepBelowMinusOne, {50, 50}, kSize, vp), 3);
}

TEST(Picking, AWinnerOutsideEveryFaceRunIsNoHit) {
    MeshData mesh;
    addSquare(mesh, 0, 10, 1, true);
    addSquare(mesh, -5, 20, 7, true);
    mesh.faces.erase(mesh.faces.begin());  // the front triangles belong to no face
    // The back face is not tried instead.
    EXPECT_FALSE(pickFace(mesh, std::nullopt, {50, 50}, kSize, downTheZAxis()));
}

TEST(Picking, EdgesWithinSixPixelsWinOverFacesAndTheNearerEdgeWins) {
    MeshData mesh;
    addSquare(mesh, 0, 30, 1, true);
    const auto line = [](std::int64_t id, float x, float z) {
        MeshData::EdgeLine edge;
        edge.edgeId = id;
        edge.points = {{x, -10, z}, {x, 0, z}, {x, 10, z}};
        return edge;
    };
    const auto vp = downTheZAxis();
    mesh.edges = {line(4, 5.9f, -5)};  // behind the face, 5.9 px away
    EXPECT_EQ(hoverTarget(mesh, std::nullopt, {50, 50}, kSize, vp), HoverTarget::edge(4));
    mesh.edges = {line(4, 6.0f, -5)};
    EXPECT_EQ(hoverTarget(mesh, std::nullopt, {50, 50}, kSize, vp), HoverTarget::face(1));
    mesh.edges = {line(4, 2, -5), line(5, -4, 1)};
    EXPECT_EQ(hoverTarget(mesh, std::nullopt, {50, 50}, kSize, vp), HoverTarget::edge(5));
    // Points cut away break the line: no segment is left near the pointer.
    mesh.edges = {line(4, 2, -5)};
    mesh.edges[0].points[1].z = 3;
    EXPECT_EQ(hoverTarget(mesh, Float4{0, 0, 1, 0}, {50, 50}, kSize, vp), HoverTarget::face(1));
    EXPECT_FALSE(hoverTarget(MeshData{}, std::nullopt, {50, 50}, kSize, vp));
}

TEST(Picking, ClosestPointOnASegmentClampsToItsEnds) {
    auto c = closestPointOnSegment({5, 5}, {0, 0}, {10, 0});
    EXPECT_FLOAT_EQ(c.distance, 5);
    EXPECT_FLOAT_EQ(c.offset, 0.5f);
    c = closestPointOnSegment({-3, 4}, {0, 0}, {10, 0});
    EXPECT_FLOAT_EQ(c.distance, 5);
    EXPECT_EQ(c.offset, 0);
    c = closestPointOnSegment({3, 4}, {0, 0}, {0, 0});  // degenerate: its start
    EXPECT_FLOAT_EQ(c.distance, 5);
    EXPECT_EQ(projectToDrawable({0, 0, 0}, Float4x4{}, kSize), std::nullopt);
    const auto at = projectToDrawable({10, -20, 0}, downTheZAxis(), kSize);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->point.x, 60, 1e-4);
    EXPECT_NEAR(at->point.y, 70, 1e-4);
}

TEST(Picking, PictureProbesReadPremultipliedBytesAndCountTheOutsideAsBlack) {
    auto image = gfx::Image::make(4, 3);
    ASSERT_TRUE(image);
    image->clear({255, 255, 255, 1});
    image->data()[1 * 4 + 2] = 0xff102030;  // (2, 1)
    const auto bytes = rgbaPixels(*image);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 48u);
    const std::size_t at = (1 * 4 + 2) * 4;
    EXPECT_EQ((*bytes)[at], 0x10);
    EXPECT_EQ((*bytes)[at + 1], 0x20);
    EXPECT_EQ((*bytes)[at + 2], 0x30);
    EXPECT_EQ((*bytes)[at + 3], 0xff);
    EXPECT_DOUBLE_EQ(minimumLuminance(*bytes, 4, 3, {0.4f, 0.4f}, 0), 1);
    const double dark = 0.2126 * 0x10 / 255.0 + 0.7152 * 0x20 / 255.0 + 0.0722 * 0x30 / 255.0;
    EXPECT_NEAR(minimumLuminance(*bytes, 4, 3, {1.5f, 0.5f}, 1), dark, 1e-9);  // rounds to (2, 1)
    EXPECT_EQ(minimumLuminance(*bytes, 4, 3, {3, 2}, 1), 0);  // reaches past the corner
}

}  // namespace
}  // namespace morvo
