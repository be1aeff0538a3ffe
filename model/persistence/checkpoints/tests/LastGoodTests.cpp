#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/MKKernel.h"
#include "model/persistence/checkpoints/LastGood.h"
#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

using Tri = std::array<float, 12>;  // normal, then three corners

std::string stl(const std::vector<Tri>& triangles, std::uint32_t count, const std::string& tail = "") {
    std::string bytes(80, ' ');
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : triangles) {
        bytes.append(reinterpret_cast<const char*>(t.data()), 48);
        bytes.append(2, '\0');
    }
    return bytes + tail;
}

std::vector<float> floats(const MKBytes& bytes) {
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

const Tri up{0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0};
const Tri degenerate{0, 0, 0, 0, 0, 5, 0, 1, 5, 1, 0, 5};  // clockwise seen from +z

}  // namespace

TEST(LastGood, SnapshotIsOneSortedLineThatReadsBack) {
    test::ScratchFolder package;
    DocumentFile content;
    content.partMaterial = "pla";
    content.nextFeatureId = 4;
    LastGood::writeSnapshot(content, package.path);
    std::string text = readFile(package / "lastgood.json");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_LT(text.find("\"features\""), text.find("\"nextFeatureId\""));
    EXPECT_LT(text.find("\"nextFeatureId\""), text.find("\"partMaterial\""));
    EXPECT_EQ(LastGood::readSnapshot(package.path), content);
    writeFileAtomically(package / "lastgood.json", "{\"version\":");
    EXPECT_FALSE(LastGood::readSnapshot(package.path));
    EXPECT_FALSE(LastGood::readSnapshot(package / "missing"));
}

TEST(LastGood, MeshReadsTrianglesWithUnitNormals) {
    test::ScratchFolder package;
    writeFileAtomically(package / "lastgood.stl", stl({up, degenerate}, 2, "trailing bytes are ignored"));
    auto mesh = LastGood::readMesh(package.path);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 6);
    ASSERT_EQ(mesh->faces.size(), 1u);
    EXPECT_EQ(mesh->faces[0].faceId, 0);
    EXPECT_EQ(mesh->faces[0].indexStart, 0);
    EXPECT_EQ(mesh->faces[0].indexCount, 6);
    std::vector<std::uint32_t> indices(6);
    std::memcpy(indices.data(), mesh->indices.data(), 24);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    auto normals = floats(mesh->normals);
    // The stored normal scaled to unit length, three times.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::vector<float>(normals.begin() + 3 * k, normals.begin() + 3 * k + 3),
                  (std::vector<float>{0, 0, 1}));
    // A zero normal is replaced by the triangle's own, from its winding.
    for (int k = 3; k < 6; ++k)
        EXPECT_EQ(std::vector<float>(normals.begin() + 3 * k, normals.begin() + 3 * k + 3),
                  (std::vector<float>{0, 0, -1}));
    auto positions = floats(mesh->positions);
    EXPECT_EQ(std::vector<float>(positions.begin() + 12, positions.begin() + 15), (std::vector<float>{0, 1, 5}));
}

// The count comes from the file: a damaged one must not be believed.
TEST(LastGood, MeshRefusesFilesShorterThanTheirCount) {
    test::ScratchFolder package;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"no triangles", stl({}, 0)},           {"count promises more", stl({up}, 2)},
        {"huge count", stl({up}, 0xFFFFFFFFu)}, {"cut triangle", stl({up}, 1).substr(0, 120)},
        {"short header", std::string(83, ' ')},
    };
    for (const auto& c : cases) {
        writeFileAtomically(package / "lastgood.stl", c.bytes);
        EXPECT_FALSE(LastGood::readMesh(package.path)) << c.what;
    }
    fs::remove(package / "lastgood.stl");
    EXPECT_FALSE(LastGood::readMesh(package.path));
}

TEST(LastGood, MeshReadsTheKernelsStlAsAdmeshCountsIt) {
    test::ScratchFolder package;
    auto box = MKKernel::boxFromX(0, 0, 0, 20, 10, 5);
    ASSERT_TRUE(box);
    fs::path file = package / "lastgood.stl";
    ASSERT_TRUE(MKKernel::writeSTL(box, file.string(), LastGood::meshDeflection));
    auto mesh = LastGood::readMesh(package.path);
    ASSERT_TRUE(mesh);

    // An independent reader agrees on the number of facets.
    std::string command = "admesh " + file.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string report;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) report += buffer;
    ::pclose(pipe);
    auto at = report.find("Number of facets");
    ASSERT_NE(at, std::string::npos) << report;
    long facets = std::strtol(report.c_str() + report.find(':', at) + 1, nullptr, 10);
    EXPECT_EQ(mesh->faces[0].indexCount, 3 * facets);
    EXPECT_EQ(facets, 12);
}
