#include <gtest/gtest.h>

#include <cmath>

#include "exchange/cut/CutSheet.h"
#include "exchange/tests/ExchangeTestSupport.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {

using testing::quoted;
using testing::runCommand;

ProfileLoop rectangle(double u0, double v0, double u1, double v1) {
    return {profileLine(u0, v0, u1, v0), profileLine(u1, v0, u1, v1), profileLine(u1, v1, u0, v1),
            profileLine(u0, v1, u0, v0)};
}

ProfileLoop circle(double cu, double cv, double r) {
    return {profileArc(cu + r, cv, cu - r, cv, cu, cv, true), profileArc(cu - r, cv, cu + r, cv, cu, cv, true)};
}

CutProfile plate() {
    CutProfile profile;
    profile.loops = {rectangle(0, 0, 60, 40), circle(30, 20, 5)};
    return profile;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The DXF read back strictly, audited, with its layers and entity kinds.
std::string ezdxfReport(const std::filesystem::path& file) {
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "auditor = doc.audit()\n"
        "print('errors', len(auditor.errors))\n"
        "print('units', doc.header.get('$INSUNITS'))\n"
        "print('layers', sorted(l.dxf.name for l in doc.layers if l.dxf.name not in ('0', 'Defpoints')))\n"
        "print('kinds', sorted(set(e.dxftype() for e in doc.modelspace())))\n"
        "print('on', sorted(set(e.dxf.layer for e in doc.modelspace())))\n"
        "print('count', len(doc.modelspace()))\n";
    const auto scriptFile = file.parent_path() / "check.py";
    writeFileAtomically(scriptFile, script);
    return runCommand("/usr/bin/python3 " + quoted(scriptFile) + " " + quoted(file)).output;
}

TEST(CutFiles, APlateWithAHoleReadsBackInADxfReaderAndAnSvgParser) {
    const auto folder = testing::scratchFolder("cut-files");
    const std::string dxf = CutProfile::dxfText(plate().loops);
    EXPECT_EQ(count(dxf, "0\nLINE\n8\nCUT\n"), 4u);
    EXPECT_EQ(count(dxf, "0\nARC\n8\nCUT\n"), 2u);
    EXPECT_NE(dxf.find("0\nLINE\n8\nCUT\n10\n0.0000\n20\n0.0000\n30\n0.0000\n11\n60.0000\n21\n0.0000\n31\n0.0000\n"),
              std::string::npos)
        << dxf;
    EXPECT_TRUE(dxf.starts_with("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"));
    EXPECT_TRUE(dxf.ends_with("0\nENDSEC\n0\nEOF\n"));
    writeFileAtomically(folder / "plate.dxf", dxf);
    const std::string report = ezdxfReport(folder / "plate.dxf");
    EXPECT_NE(report.find("errors 0\nunits 4\nlayers ['CUT']\nkinds ['ARC', 'LINE']\non ['CUT']\ncount 6\n"),
              std::string::npos)
        << report;

    const std::string svg = plate().svgText();
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64.0000mm\" height=\"44.0000mm\" "
                       "viewBox=\"0 0 64.0000 44.0000\">\n<!-- Morvo.Co cut profile, kerf 0.0000 mm, units mm -->\n"),
              std::string::npos)
        << svg;
    EXPECT_EQ(count(svg, "<path "), 2u);
    // y turned down: the plate's corner (0, 0) is at (2, 42).
    EXPECT_NE(svg.find("<path d=\"M 2.0000 42.0000 L 62.0000 42.0000 L 62.0000 2.0000 L 2.0000 2.0000 L 2.0000 "
                       "42.0000 Z\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.1\"/>\n"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("M 37.0000 22.0000 A 5.0000 5.0000 0 0 0 27.0000 22.0000 A"), std::string::npos) << svg;
    writeFileAtomically(folder / "plate.svg", svg);
    const auto parsed = runCommand("xmllint --noout " + quoted(folder / "plate.svg"));
    EXPECT_EQ(parsed.status, 0) << parsed.output;
    std::filesystem::remove_all(folder);
}

TEST(CutFiles, ArcAnglesAndFlagsFollowTheDirection) {
    const struct {
        const char* what;
        MKProfileSeg arc;
        const char* dxfAngles;
        const char* svgArc;
    } cases[] = {
        {"clockwise half", profileArc(10, 0, -10, 0, 0, 0, false), "50\n180.0000\n51\n0.0000\n", " 0 0 1 "},
        {"counter-clockwise half", profileArc(10, 0, -10, 0, 0, 0, true), "50\n0.0000\n51\n180.0000\n", " 0 0 0 "},
        {"ending at -90°", profileArc(10, 0, 0, -10, 0, 0, true), "50\n0.0000\n51\n270.0000\n", " 0 1 0 "},
        {"short clockwise", profileArc(10, 0, 0, -10, 0, 0, false), "50\n270.0000\n51\n0.0000\n", " 0 0 1 "},
    };
    for (const auto& c : cases) {
        const std::string dxf = CutProfile::dxfText({{c.arc}});
        EXPECT_NE(dxf.find("40\n10.0000\n" + std::string(c.dxfAngles)), std::string::npos) << c.what << "\n" << dxf;
        const std::string svg = CutProfile::svgTextOfGroups({{std::nullopt, {{c.arc}}}}, "c", {-10, -10}, {10, 10});
        EXPECT_NE(svg.find(" A 10.0000 10.0000" + std::string(c.svgArc)), std::string::npos) << c.what << "\n" << svg;
    }
}

TEST(CutFiles, NothingToCutAndGroupNames) {
    EXPECT_EQ(CutProfile::dxfText({}),
              "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
              "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
              "0\nLAYER\n2\nCUT\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
              "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(CutProfile{}.svgText(), "");

    // Quotes go, bars become hyphens, markup is escaped, and a loop without
    // segments draws nothing.
    const std::string svg = CutProfile::svgTextOfGroups(
        {{"F1|end \"top\" <&>", {rectangle(0, 0, 1, 1), {}}}, {std::nullopt, {rectangle(2, 0, 3, 1)}}}, "two", {0, 0},
        {3, 1});
    EXPECT_NE(svg.find("<g id=\"F1-end top &lt;&amp;&gt;\">\n<path "), std::string::npos) << svg;
    EXPECT_EQ(count(svg, "<path "), 2u);
    EXPECT_EQ(count(svg, "<g "), 1u);
    EXPECT_EQ(count(svg, "</g>\n"), 1u);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

struct Placed {
    double x, y;
};

TEST(CutSheet, ShelvesTallestFirstWithinTheRowLimit) {
    auto part = [](double w, double h) {
        CutProfile profile;
        profile.loops = {rectangle(100, 100, 100 + w, 100 + h)};  // moved home by the layout
        return profile;
    };
    const std::vector<std::pair<std::string, CutProfile>> parts = {
        {"C", part(30, 10)}, {"A", part(50, 30)}, {"B", part(40, 30)}};
    const struct {
        std::optional<double> width;
        std::vector<Placed> origins;  // A, B, C
        MKPoint2 extent;
    } cases[] = {
        {200, {{0, 0}, {54, 0}, {98, 0}}, {128, 30}},
        {60, {{0, 0}, {0, 34}, {0, 68}}, {50, 78}},
        {10, {{0, 0}, {0, 34}, {0, 68}}, {50, 78}},  // never narrower than the widest part
    };
    for (const auto& c : cases) {
        const CutSheet sheet = CutSheet::layout(parts, c.width, 4, 0.2);
        ASSERT_EQ(sheet.parts.size(), 3u);
        const char* names[] = {"A", "B", "C"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(sheet.parts[i].name, names[i]);
            EXPECT_NEAR(sheet.parts[i].origin.u, c.origins[i].x, 1e-9) << names[i];
            EXPECT_NEAR(sheet.parts[i].origin.v, c.origins[i].y, 1e-9) << names[i];
            const auto box = sheet.parts[i].profile.bounds();
            ASSERT_TRUE(box);
            EXPECT_NEAR(box->first.u, c.origins[i].x, 1e-9) << "the profile moved with its part";
        }
        EXPECT_NEAR(sheet.extent().u, c.extent.u, 1e-9);
        EXPECT_NEAR(sheet.extent().v, c.extent.v, 1e-9);
        EXPECT_EQ(sheet.gap, 4);
        EXPECT_EQ(sheet.kerf, 0.2);
    }

    // Without a width: 1.15 √A of the padded area. A = 54·34 + 44·34 + 34·14
    // = 3808, so the limit is about 71: neither B nor C fits beside another.
    const CutSheet square = CutSheet::layout(parts, std::nullopt, 4, 0);
    EXPECT_NEAR(square.parts[1].origin.v, 34, 1e-9);
    EXPECT_NEAR(square.parts[2].origin.u, 0, 1e-9) << "40 + 4 + 30 passes 71";
    EXPECT_NEAR(square.parts[2].origin.v, 68, 1e-9);

    // Equal sizes keep their order; a profile without segments is left out.
    const CutSheet same =
        CutSheet::layout({{"x", part(10, 10)}, {"empty", CutProfile{}}, {"y", part(10, 10)}}, 100, 1, 0);
    ASSERT_EQ(same.parts.size(), 2u);
    EXPECT_EQ(same.parts[0].name, "x");
    EXPECT_EQ(same.parts[1].name, "y");
    EXPECT_EQ(CutSheet{}.extent().u, 0);
}

TEST(CutSheet, HolesTravelWithTheirPartAndEachPartIsAGroup) {
    CutProfile wall;
    wall.loops = {rectangle(0, 0, 60, 20)};
    const CutSheet sheet = CutSheet::layout({{"F1|end", plate()}, {"F2|s", wall}}, 200, 5, 0.4);
    ASSERT_EQ(sheet.parts.size(), 2u);
    EXPECT_EQ(sheet.parts[0].name, "F1|end");
    EXPECT_EQ(sheet.parts[1].origin.u, 65);
    const auto& hole = sheet.parts[0].profile.loops[1];
    EXPECT_EQ(hole[0].cx, 30);
    const CutSheet moved = CutSheet::layout({{"w", wall}, {"p", plate()}}, 60, 5, 0);
    EXPECT_EQ(moved.parts[1].origin.v, 45);
    EXPECT_EQ(moved.parts[0].profile.loops[1][0].cy, 20) << "the plate comes first, the hole's centre unmoved";
    EXPECT_EQ(moved.parts[1].profile.loops[0][0].y1, 45);

    EXPECT_EQ(sheet.allLoops().size(), 3u);
    const std::string svg = sheet.svgText();
    EXPECT_NE(svg.find("<!-- Morvo.Co cut sheet, 2 parts, kerf 0.4000 mm, units mm -->"), std::string::npos) << svg;
    EXPECT_NE(svg.find("width=\"129.0000mm\" height=\"44.0000mm\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g id=\"F1-end\">"), std::string::npos);
    EXPECT_NE(svg.find("<g id=\"F2-s\">"), std::string::npos);
    EXPECT_EQ(count(svg, "<path "), 3u);
}

}  // namespace
}  // namespace morvo
