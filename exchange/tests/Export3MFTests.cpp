#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

#include "exchange/tests/ExchangeTestSupport.h"
#include "exchange/threemf/Export3MF.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {

using testing::quoted;
using testing::runCommand;

struct MeshBuilder {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    std::vector<MKTessFace> faces;

    std::uint32_t point(float x, float y, float z) {
        positions.insert(positions.end(), {x, y, z});
        return static_cast<std::uint32_t>(positions.size() / 3 - 1);
    }
    // One face of the given triangles (flattened corner numbers).
    void face(std::int64_t faceId, std::vector<std::uint32_t> corners) {
        faces.push_back({faceId, static_cast<std::int64_t>(indices.size()), static_cast<std::int64_t>(corners.size())});
        indices.insert(indices.end(), corners.begin(), corners.end());
    }
    MKTessellation mesh() const {
        MKTessellation mesh;
        mesh.positions = packRecords(positions);
        mesh.indices = packRecords(indices);
        mesh.faces = faces;
        return mesh;
    }
};

// A square of two triangles as face 1, and a lone triangle as face 2.
MeshBuilder twoFaces() {
    MeshBuilder b;
    b.point(0, 0, 0);
    b.point(10, 0, 0);
    b.point(10, -2.5f, 0.1f);
    b.point(0, 10, 0);
    b.point(0, 0, 5);
    b.face(1, {0, 1, 2, 0, 2, 3});
    b.face(2, {0, 1, 4});
    return b;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Export3MF, OneUncolouredBodyIsWrittenExactly) {
    const std::string text = Export3MF::modelText(twoFaces().mesh(), {0, 0}, {});
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<model unit=\"millimeter\" xml:lang=\"en-US\" "
        "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\" "
        "xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/2015/02\">\n"
        "<metadata name=\"Application\">Morvo</metadata>\n"
        "<resources>\n"
        "<object id=\"2\" type=\"model\" name=\"Body 1\"><mesh><vertices>\n"
        "<vertex x=\"0.0\" y=\"0.0\" z=\"0.0\"/>\n"
        "<vertex x=\"10.0\" y=\"0.0\" z=\"0.0\"/>\n"
        "<vertex x=\"10.0\" y=\"-2.5\" z=\"0.1\"/>\n"
        "<vertex x=\"0.0\" y=\"10.0\" z=\"0.0\"/>\n"
        "<vertex x=\"0.0\" y=\"0.0\" z=\"5.0\"/>\n"
        "</vertices><triangles>\n"
        "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>\n"
        "<triangle v1=\"0\" v2=\"2\" v3=\"3\"/>\n"
        "<triangle v1=\"0\" v2=\"1\" v3=\"4\"/>\n"
        "</triangles></mesh></object>\n"
        "</resources>\n"
        "<build><item objectid=\"2\"/></build>\n"
        "</model>\n";
    EXPECT_EQ(text, expected);
}

TEST(Export3MF, BodiesTakeIdsColoursAndAnAssemblingPart) {
    // Face 2 belongs to body 5; only it has a colour of its own.
    const std::string text = Export3MF::modelText(twoFaces().mesh(), {0, 5}, {{5, "#FF0000"}});
    EXPECT_NE(text.find("<m:colorgroup id=\"1\">\n<m:color color=\"#A1ADC2\"/>\n<m:color color=\"#FF0000\"/>\n"
                        "</m:colorgroup>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<object id=\"2\" type=\"model\" name=\"Body 1\" pid=\"1\" pindex=\"0\">"), std::string::npos);
    EXPECT_NE(text.find("<object id=\"3\" type=\"model\" name=\"Body 2\" pid=\"1\" pindex=\"1\">"), std::string::npos);
    EXPECT_NE(text.find("<object id=\"4\" type=\"model\" name=\"Part\"><components>\n<component objectid=\"2\"/>\n"
                        "<component objectid=\"3\"/>\n</components></object>\n</resources>\n"
                        "<build><item objectid=\"4\"/></build>\n"),
              std::string::npos)
        << text;
    // The shared corners 0 and 1 are written again in the second body, renumbered from 0.
    EXPECT_EQ(count(text, "<vertex "), 4u + 3u);
    EXPECT_NE(
        text.find("<vertices>\n<vertex x=\"0.0\" y=\"0.0\" z=\"0.0\"/>\n<vertex x=\"10.0\" y=\"0.0\" z=\"0.0\"/>\n"
                  "<vertex x=\"0.0\" y=\"0.0\" z=\"5.0\"/>\n</vertices><triangles>\n"
                  "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>\n"),
        std::string::npos);

    // Both bodies in the default colour: one colour, so no group at all.
    const std::string plain = Export3MF::modelText(twoFaces().mesh(), {0, 5}, {{0, "#A1ADC2"}, {5, "#A1ADC2"}});
    EXPECT_EQ(plain.find("colorgroup"), std::string::npos);
    EXPECT_EQ(plain.find("pid="), std::string::npos);
}

TEST(Export3MF, ColourTextsThatAreNotHexColoursFallBackToTheDefault) {
    // Written unescaped, such a text would end the attribute and add markup.
    for (const std::string bad : {"red\"/><x", "red", "#12345", "#GGGGGG", "#A1ADC2 "}) {
        const std::string text = Export3MF::modelText(twoFaces().mesh(), {0, 5}, {{5, bad}});
        EXPECT_EQ(text.find("colorgroup"), std::string::npos) << bad;
        EXPECT_EQ(text.find("<x"), std::string::npos) << bad;
    }
    const std::string kept = Export3MF::modelText(twoFaces().mesh(), {0, 5}, {{0, "#c8102e80"}, {5, "red\"/><x"}});
    EXPECT_NE(kept.find("<m:color color=\"#A1ADC2\"/>\n<m:color color=\"#c8102e80\"/>\n</m:colorgroup>"),
              std::string::npos)
        << kept;
    EXPECT_NE(kept.find("name=\"Body 2\" pid=\"1\" pindex=\"0\""), std::string::npos) << kept;
}

TEST(Export3MF, FacesOutsideTheBodyListAndMeshesWithoutFaces) {
    // Face id 7 has no entry: body 0, together with face 1.
    MeshBuilder b = twoFaces();
    b.faces[1].faceId = 7;
    std::string text = Export3MF::modelText(b.mesh(), {0}, {});
    EXPECT_EQ(count(text, "<object "), 1u);
    EXPECT_EQ(count(text, "<triangle "), 3u);

    b.faces.clear();
    text = Export3MF::modelText(b.mesh(), {}, {});
    EXPECT_EQ(count(text, "<object "), 1u);
    EXPECT_NE(text.find("name=\"Body 1\""), std::string::npos);
    EXPECT_EQ(count(text, "<triangle "), 3u);
}

TEST(Export3MF, DamagedMeshesAreRefusedBeforeAnythingIsWritten) {
    const auto folder = testing::scratchFolder("3mf-damaged");
    struct Case {
        const char* what;
        void (*damage)(MeshBuilder&);
    };
    const Case cases[] = {
        {"index past the last point", [](MeshBuilder& b) { b.indices[4] = 99; }},
        {"run past the index list", [](MeshBuilder& b) { b.faces[1].indexCount = 6; }},
        {"run not whole triangles at the end", [](MeshBuilder& b) { b.faces[1].indexCount = 4; }},
        {"negative start", [](MeshBuilder& b) { b.faces[0].indexStart = -3; }},
        {"not a number", [](MeshBuilder& b) { b.positions[2] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        MeshBuilder b = twoFaces();
        c.damage(b);
        const auto file = folder / "part.3mf";
        EXPECT_THROW(Export3MF::write(b.mesh(), file, {0, 0}, {}, {}), Export3MF::MeshError) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
    }
    std::filesystem::remove_all(folder);
}

TEST(Export3MF, LayerFilesForPausesAndColourChanges) {
    EXPECT_TRUE(Export3MF::layerMetadataFiles({}).empty());
    const auto files = Export3MF::layerMetadataFiles({
        {12.345, false, "", ""},
        {102.4, true, "#00FF00", "& <"},
        {0.2, false, "ignored", "&amp;\"x\">"},
    });
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, "Metadata/custom_gcode_per_layer.xml");
    EXPECT_EQ(
        files[0].second,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<custom_gcodes_per_layer>\n<plate>\n<plate_info id=\"1\"/>\n"
        "<layer top_z=\"12.35\" type=\"1\" extruder=\"1\" color=\"\" extra=\"\" gcode=\"M400 U1\"/>\n"
        "<layer top_z=\"102.4\" type=\"0\" extruder=\"1\" color=\"#00FF00\" extra=\"&amp; &lt;\" gcode=\"M600\"/>\n"
        "<layer top_z=\"0.2\" type=\"1\" extruder=\"1\" color=\"\" extra=\"&amp;amp;&quot;x&quot;&gt;\" "
        "gcode=\"M400 U1\"/>\n"
        "<mode value=\"SingleExtruder\"/>\n</plate>\n</custom_gcodes_per_layer>\n");
    EXPECT_EQ(files[1].first, "Metadata/Prusa_Slicer_custom_gcode_per_print_z.xml");
    EXPECT_EQ(
        files[1].second,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<custom_gcodes_per_print_z>\n"
        "<code print_z=\"12.35\" type=\"1\" extruder=\"1\" color=\"\" extra=\"\" gcode=\"M601\"/>\n"
        "<code print_z=\"102.4\" type=\"0\" extruder=\"1\" color=\"#00FF00\" extra=\"&amp; &lt;\" gcode=\"M600\"/>\n"
        "<code print_z=\"0.2\" type=\"1\" extruder=\"1\" color=\"\" extra=\"&amp;amp;&quot;x&quot;&gt;\" "
        "gcode=\"M601\"/>\n"
        "<mode value=\"SingleExtruder\"/>\n</custom_gcodes_per_print_z>\n");
}

// The written package is read by unzip and its model checked against the
// 3MF core schema.
TEST(Export3MF, PackagePassesUnzipAndTheCoreSchema) {
    const auto folder = testing::scratchFolder("3mf");
    const auto file = folder / "part.3mf";
    writeFileAtomically(file, "an older file");
    Export3MF::write(twoFaces().mesh(), file, {1, 2}, {{2, "#FF0000"}}, {{3.0, false, "", "nuts"}});

    auto check = runCommand("unzip -t " + quoted(file));
    EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
    auto listing = runCommand("unzip -Z1 " + quoted(file));
    EXPECT_EQ(listing.output,
              "[Content_Types].xml\n_rels/.rels\n3D/3dmodel.model\nMetadata/custom_gcode_per_layer.xml\n"
              "Metadata/Prusa_Slicer_custom_gcode_per_print_z.xml\n");

    auto out = folder / "out";
    ASSERT_EQ(runCommand("unzip -q -d " + quoted(out) + " " + quoted(file)).status, 0);
    // Tests run in the exchange folder; the schema is kept beside them.
    const std::filesystem::path schema = "tests/schemas/3mf-core-1.2.2.xsd";
    ASSERT_TRUE(std::filesystem::exists(schema));
    auto valid = runCommand("xmllint --noout --schema " + quoted(schema) + " " + quoted(out / "3D/3dmodel.model"));
    EXPECT_EQ(valid.status, 0) << valid.output;
    EXPECT_NE(valid.output.find("validates"), std::string::npos) << valid.output;
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "Metadata/custom_gcode_per_layer.xml",
                             "Metadata/Prusa_Slicer_custom_gcode_per_print_z.xml"}) {
        auto wellFormed = runCommand("xmllint --noout " + quoted(out / part));
        EXPECT_EQ(wellFormed.status, 0) << part << wellFormed.output;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace morvo
