#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/tests/RunCommand.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

SceneItem item(PenClass pen, std::vector<ScenePath> paths, int z = 0, std::vector<SceneText> texts = {}) {
    SceneItem made;
    made.pen = pen;
    made.paths = std::move(paths);
    made.texts = std::move(texts);
    made.z = z;
    return made;
}

SheetDisplayList page(std::vector<SceneItem> items, Vec2 size = {297, 210}) {
    SheetDisplayList list;
    list.page = size;
    list.items = std::move(items);
    return list;
}

// The ENTITIES section's text, without its head and tail.
std::string entities(const std::string& dxf) {
    const auto from = dxf.find("2\nENTITIES\n") + 11;
    return dxf.substr(from, dxf.find("0\nENDSEC\n", from) - from);
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The file read back by an independent reader, with what a script prints.
std::string ezdxf(const std::string& dxf, const std::string& script) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("scene-dxf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "sheet.dxf", std::ios::binary) << dxf;
    std::ofstream(folder / "check.py") << "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                          "print('errors', len(doc.audit().errors))\n"
                                       << script;
    int status = -1;
    std::string out = test::runCommand("/usr/bin/python3 '" + (folder / "check.py").string() + "' '" +
                                           (folder / "sheet.dxf").string() + "'",
                                       &status);
    std::filesystem::remove_all(folder);
    return out;
}

TEST(SheetDxf, AnEmptySheetHasTheWholeFrameAndReadsBack) {
    const std::string dxf = SceneRenderer::dxfText(page({}), SheetStyle{});
    EXPECT_TRUE(dxf.starts_with("999\nMorvo.Co sheet\n0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFFF\n"));
    EXPECT_NE(dxf.find("9\n$EXTMAX\n10\n297.000000\n20\n210.000000\n30\n0.000000\n"), std::string::npos);
    EXPECT_NE(dxf.find("12\n148.500000\n22\n105.000000\n"), std::string::npos);
    EXPECT_NE(dxf.find("40\n210.000000\n41\n1.414286\n42\n50.000000\n"), std::string::npos);
    EXPECT_TRUE(dxf.ends_with("0\nENDSEC\n0\nEOF\n"));
    for (char c : dxf) EXPECT_TRUE(c != '\r' && static_cast<unsigned char>(c) < 0x80);
    // Counted handles from 31: the VPORT, six line types, eleven layers (the
    // third 3A, the last 42), the style, the application, the dimension style,
    // then the two blocks' begin and end.
    EXPECT_NE(dxf.find("0\nVPORT\n5\n31\n"), std::string::npos);
    EXPECT_NE(dxf.find("0\nLAYER\n5\n3A\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nHIDDEN\n"
                       "70\n0\n62\n8\n6\nHIDDEN\n370\n30\n390\nF\n"),
              std::string::npos);
    EXPECT_NE(dxf.find("0\nLAYER\n5\n42\n"), std::string::npos);
    EXPECT_NE(dxf.find("0\nDIMSTYLE\n105\n45\n330\nA\n"), std::string::npos);
    EXPECT_NE(dxf.find("0\nBLOCK\n5\n46\n330\n1F\n"), std::string::npos);
    EXPECT_NE(dxf.find("0\nENDBLK\n5\n49\n330\n1B\n"), std::string::npos);
    EXPECT_NE(dxf.find("2\nBLOCK_RECORD\n5\n1\n330\n0\n100\nAcDbSymbolTable\n70\n2\n"), std::string::npos);
    // Empty values keep their line.
    EXPECT_NE(dxf.find("2\nByBlock\n70\n0\n3\n\n72\n65\n"), std::string::npos);
    EXPECT_NE(dxf.find("3\narial.ttf\n4\n\n0\nENDTAB\n"), std::string::npos);
    // The style's dashes become the line types.
    EXPECT_NE(dxf.find("2\nHIDDEN\n70\n0\n3\nHidden __ __ __\n72\n65\n73\n2\n40\n4.000000\n49\n3.000000\n74\n0\n49\n"
                       "-1.000000\n74\n0\n"),
              std::string::npos);
    EXPECT_EQ(entities(dxf), "");

    const std::string read = ezdxf(dxf,
                                   "print('version', doc.dxfversion)\n"
                                   "print('extmax', tuple(doc.header['$EXTMAX'])[:2])\n"
                                   "print('layers', [l.dxf.name for l in doc.layers])\n"
                                   "print('dimensions', len(doc.modelspace().query('DIMENSION')))\n");
    EXPECT_NE(read.find("errors 0\nversion AC1015\nextmax (297.0, 210.0)\nlayers ['0', 'VISIBLE', 'HIDDEN', 'CENTER', "
                        "'PHANTOM', 'DIMENSIONS', 'CUTTING_PLANE', 'HATCH', 'BORDER', 'TEXT', 'DRAFT', 'Defpoints']\n"
                        "dimensions 0\n"),
              std::string::npos)
        << read;
}

TEST(SheetDxf, MalformedStyleValuesStillMakeAWholeFile) {
    SheetStyle style;
    style.hiddenDash = {3};
    style.centreDash = {20, 1.5, 3};
    const std::string dxf = SceneRenderer::dxfText(page({}, {100, 0}), style);
    EXPECT_NE(dxf.find("2\nHIDDEN\n70\n0\n3\nHidden __ __ __\n72\n65\n73\n0\n40\n0.000000\n0\n"), std::string::npos);
    EXPECT_NE(dxf.find("73\n0\n40\n0.000000\n0\nLTYPE\n5\n37\n"), std::string::npos);
    EXPECT_NE(dxf.find("40\n0.000000\n41\n1.000000\n42\n50.000000\n"), std::string::npos);
    EXPECT_NE(ezdxf(dxf, "").find("errors 0\n"), std::string::npos);
}

TEST(SheetDxf, PathsAndTextsBecomeEntitiesInZOrder) {
    auto triangle = [](SceneFill fill) {
        auto made = item(PenClass::visible, {ScenePath::polyline({{0, 0}, {10, 0}, {5, 8}}, true)}, 3);
        made.fill = fill;
        return made;
    };
    auto hatched = item(PenClass::hatch, {ScenePath::line({0, 0}, {1, 1})}, 4);
    hatched.hatchLoops = std::vector<std::vector<Vec2>>{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {4, 2}, {3, 4}}};
    const auto list = page({
        item(PenClass::hidden, {ScenePath::line({1, 2}, {3, 4})}, 5),
        item(PenClass::screenOnly, {ScenePath::line({9, 9}, {8, 8})}, 0),
        item(PenClass::visible, {ScenePath::arc({5, 5}, 2, -kPi / 2, 7)}, 1),
        item(PenClass::cuttingPlane, {ScenePath::ellipse({0, 0}, 10, 5, {0, 1}, 0, kPi)}, 1),
        triangle(SceneFill::solid()),
        triangle(SceneFill::tint(0.2)),
        hatched,
        item(PenClass::text, {}, 6,
             {{{1, 1}, "\u230012 \u00b10.1\u00b0", 3, 0, TextAnchor::right, false},
              {{2, 2}, "UP", 3, kPi / 2, TextAnchor::left, false}}),
    });
    const std::string body = entities(SceneRenderer::dxfText(list, SheetStyle{}));
    // Never a screen-only item; z 1, 1, 3, 3, 4, 5, 6 in list order within a z.
    EXPECT_EQ(body.find("9.000000"), std::string::npos);
    std::vector<std::string> kinds;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < body.size();) {
        const auto end = body.find('\n', at);
        lines.push_back(body.substr(at, end - at));
        at = end + 1;
    }
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == "0") kinds.push_back(lines[i + 1]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"ARC", "ELLIPSE", "SOLID", "LWPOLYLINE", "HATCH", "LINE", "TEXT", "TEXT"}))
        << body;
    EXPECT_NE(body.find("0\nLINE\n5\n4F\n330\n1F\n100\nAcDbEntity\n8\nHIDDEN\n6\nHIDDEN\n100\nAcDbLine\n10\n1.000000\n"
                        "20\n2.000000\n30\n0.000000\n11\n3.000000\n21\n4.000000\n31\n0.000000\n"),
              std::string::npos);
    EXPECT_NE(body.find("8\nVISIBLE\n100\nAcDbCircle\n10\n5.000000\n20\n5.000000\n30\n0.000000\n40\n2.000000\n100\n"
                        "AcDbArc\n50\n270.000000\n51\n401.070457\n"),
              std::string::npos);
    EXPECT_NE(body.find("8\nCUTTING_PLANE\n6\nPHANTOM\n100\nAcDbEllipse\n10\n0.000000\n20\n0.000000\n30\n0.000000\n"
                        "11\n0.000000\n21\n10.000000\n31\n0.000000\n40\n0.500000\n41\n0.000000\n42\n3.141593\n"),
              std::string::npos);
    EXPECT_NE(body.find("100\nAcDbTrace\n10\n0.000000\n20\n0.000000\n30\n0.000000\n11\n10.000000\n21\n0.000000\n31\n"
                        "0.000000\n12\n5.000000\n22\n8.000000\n32\n0.000000\n13\n5.000000\n23\n8.000000\n33\n0.000000\n"),
              std::string::npos);
    EXPECT_NE(body.find("100\nAcDbPolyline\n90\n3\n70\n1\n10\n0.000000\n20\n0.000000\n"), std::string::npos);
    EXPECT_NE(body.find("8\nHATCH\n100\nAcDbHatch\n10\n0.000000\n20\n0.000000\n30\n0.000000\n210\n0.000000\n220\n"
                        "0.000000\n230\n1.000000\n2\nANSI31\n70\n0\n71\n0\n91\n2\n92\n3\n72\n1\n73\n1\n93\n4\n"),
              std::string::npos);
    EXPECT_NE(body.find("97\n0\n92\n3\n72\n1\n73\n1\n93\n3\n"), std::string::npos);
    EXPECT_NE(body.find("52\n45.000000\n41\n0.944882\n77\n0\n78\n1\n53\n45.000000\n43\n0.000000\n44\n0.000000\n45\n"
                        "-2.121320\n46\n2.121320\n79\n0\n47\n1.000000\n98\n0\n"),
              std::string::npos);
    EXPECT_NE(body.find("8\nTEXT\n100\nAcDbText\n10\n1.000000\n20\n1.000000\n30\n0.000000\n40\n3.000000\n1\n"
                        "%%c12 %%p0.1%%d\n7\nSTANDARD\n72\n2\n11\n1.000000\n21\n1.000000\n31\n0.000000\n100\n"
                        "AcDbText\n73\n2\n"),
              std::string::npos);
    EXPECT_NE(body.find("1\nUP\n50\n90.000000\n7\nSTANDARD\n72\n0\n"), std::string::npos);

    const std::string read = ezdxf(SceneRenderer::dxfText(list, SheetStyle{}),
                                   "print('kinds', [e.dxftype() for e in doc.modelspace()])\n");
    EXPECT_NE(read.find("errors 0\nkinds ['ARC', 'ELLIPSE', 'SOLID', 'LWPOLYLINE', 'HATCH', 'LINE', 'TEXT', 'TEXT']"),
              std::string::npos)
        << read;
}

TEST(SheetDxf, TextIsWrittenAsAsciiThatKeepsTheGroupStructure) {
    EXPECT_EQ(SceneRenderer::dxfString("A\nB\r\tC"), "A^JB^M^IC");
    EXPECT_EQ(SceneRenderer::dxfString("2\u00d73 \u2300 caf\u00e9 \U0001F600"), "2\\U+00D73 %%c caf\\U+00E9 ?");
    EXPECT_EQ(SceneRenderer::dxfString("\xff"), "?");
    const auto list = page({item(PenClass::label, {}, 0, {{{5, 5}, "VIEW\nA \u00d7 2", 3, 0, TextAnchor::left, false}})});
    const std::string dxf = SceneRenderer::dxfText(list, SheetStyle{});
    EXPECT_NE(dxf.find("1\nVIEW^JA \\U+00D7 2\n"), std::string::npos);
    const std::string read = ezdxf(dxf, "from ezdxf.lldxf.encoding import decode_dxf_unicode\n"
                                        "print('text', [decode_dxf_unicode(e.dxf.text) for e in doc.modelspace()])\n");
    EXPECT_NE(read.find("errors 0\ntext ['VIEW^JA \u00d7 2']"), std::string::npos) << read;
}

SceneDimensionRecord record(SceneDimensionRecord::Kind kind, Vec2 a, Vec2 b, std::optional<Vec2> c, Vec2 line,
                            std::string text) {
    return {kind, a, b, c, line, {line.x, line.y + 3}, std::move(text)};
}

TEST(SheetDxf, DimensionsGetAnonymousBlocksByAscendingId) {
    using Kind = SceneDimensionRecord::Kind;
    SheetDisplayList list = page({});
    auto owned = [](std::int64_t id, int z, PenClass pen) {
        auto made = item(pen, {ScenePath::line({1, 1}, {2, 2})}, z);
        made.owner = SceneOwner::of(SceneOwner::Case::dimension, id);
        return made;
    };
    list.items = {owned(7, 9, PenClass::dimension), owned(7, 0, PenClass::screenOnly), owned(99, 0, PenClass::leader)};
    list.dimensionRecords[7] = record(Kind{Kind::Rotated{90}}, {10, 10}, {40, 10}, std::nullopt, {25, 20}, "30");
    list.dimensionRecords[3] = record(Kind{Kind::Ordinate{true}}, {10, 10}, {40, 20}, std::nullopt, {40, 30}, "30");
    list.dimensionRecords[12] = record(Kind{Kind::Angular3Point{}}, {0, 0}, {10, 0}, std::nullopt, {5, 5}, "");
    const std::string dxf = SceneRenderer::dxfText(list, SheetStyle{});
    EXPECT_NE(dxf.find("2\nBLOCK_RECORD\n5\n1\n330\n0\n100\nAcDbSymbolTable\n70\n5\n"), std::string::npos);
    EXPECT_NE(dxf.find("0\nBLOCK_RECORD\n5\n46\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*D1\n"
                       "0\nBLOCK_RECORD\n5\n47\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*D2\n"
                       "0\nBLOCK_RECORD\n5\n48\n"),
              std::string::npos);
    // The dimension's own item is in its block (*D2, id 7) and nowhere else;
    // the item of a dimension without a record stays in ENTITIES.
    EXPECT_NE(dxf.find("2\n*D2\n70\n1\n10\n0.000000\n20\n0.000000\n30\n0.000000\n3\n*D2\n1\n\n0\nLINE\n5\n"),
              std::string::npos);
    EXPECT_NE(dxf.find("330\n47\n100\nAcDbEntity\n8\nDIMENSIONS\n"), std::string::npos);
    const std::string body = entities(dxf);
    EXPECT_EQ(count(body, "0\nLINE\n"), 1u);
    EXPECT_EQ(count(body, "0\nDIMENSION\n"), 3u);
    EXPECT_NE(body.find("2\n*D1\n10\n10.000000\n20\n10.000000\n30\n0.000000\n11\n40.000000\n21\n33.000000\n31\n0.000000\n"
                        "70\n102\n71\n5\n1\n30\n3\nSTANDARD\n100\nAcDbOrdinateDimension\n13\n40.000000\n23\n20.000000\n"
                        "33\n0.000000\n14\n40.000000\n24\n20.000000\n34\n0.000000\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("14\n40.000000\n24\n10.000000\n34\n0.000000\n50\n90.000000\n100\nAcDbRotatedDimension\n"),
              std::string::npos);
    EXPECT_NE(body.find("70\n37\n71\n5\n1\n\n3\nSTANDARD\n100\nAcDb3PointAngularDimension\n"), std::string::npos);
    EXPECT_NE(body.find("15\n0.000000\n25\n0.000000\n35\n0.000000\n"), std::string::npos);
    EXPECT_LT(body.find("0\nLINE\n"), body.find("0\nDIMENSION\n"));
    EXPECT_NE(ezdxf(dxf, "").find("errors 0\n"), std::string::npos);
}

TEST(SheetDxf, DimensionsMeasureTrueInAReader) {
    using Kind = SceneDimensionRecord::Kind;
    SheetDisplayList list = page({});
    list.dimensionRecords[1] = record(Kind{Kind::Radius{}}, {50, 50}, {60, 50}, std::nullopt, {60, 50}, "R10");
    list.dimensionRecords[2] = record(Kind{Kind::Diameter{}}, {60, 50}, {40, 50}, std::nullopt, {40, 50}, "\u230020");
    list.dimensionRecords[3] = record(Kind{Kind::Ordinate{true}}, {10, 10}, {40, 20}, Vec2{40, 35}, {40, 35}, "30");
    const std::string dxf = SceneRenderer::dxfText(list, SheetStyle{});
    EXPECT_NE(dxf.find("1\n%%c20\n"), std::string::npos);
    const std::string read =
        ezdxf(dxf, "def value(d):\n"
                   "    m = d.get_measurement()\n"
                   "    return round(m.x if hasattr(m, 'x') else m, 3)\n"  // an ordinate measures both axes
                   "print('measured', [value(d) for d in doc.modelspace().query('DIMENSION')])\n");
    EXPECT_NE(read.find("errors 0\nmeasured [10.0, 20.0, 30.0]"), std::string::npos) << read;
}

}  // namespace
}  // namespace morvo
