#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/tests/Scratch.h"
#include "sheets/model/DimensionGrammar.h"
#include "sheets/projection/SheetTables.h"
#include "sheets/scene/SceneBuilder.h"

namespace morvo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A sketch on the top of a 10 high block holding free points.
std::int64_t pointSketch(Document& doc, const std::vector<Vec2>& points) {
    auto sketch = doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    for (const Vec2& p : points) sketch->addPoint(p.x, p.y);
    doc.exitSketch();
    return sketch->id;
}

Feature holeOn(int id, std::optional<std::int64_t> sketch, std::optional<std::string> size,
               std::optional<HoleStyle> style, double depth = 0) {
    Feature hole = test::makeFeature(id, Feature::Kind::hole);
    if (sketch) hole.sketchId = static_cast<int>(*sketch);
    hole.holeSize = std::move(size);
    hole.holeStyle = style;
    hole.value = depth;
    return hole;
}

void addFeatures(Document& doc, const std::vector<Feature>& added) {
    doc.part().features.edit([&](std::vector<Feature>& features) {
        features.insert(features.end(), added.begin(), added.end());
    });
}

std::string upperName(const Document& doc) {
    std::string name = doc.displayName();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

TEST(PartsList, ThePartThenOneRowPerFastener) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    doc->files.draftName.set("Bracket v2");
    EXPECT_EQ(upperName(*doc), "BRACKET V2");
    EXPECT_EQ(doc->partsListRows(), (Rows{{"1", "1", "BRACKET V2", ""}}));
    doc->part().partMaterialId.set("steel");

    const auto three = pointSketch(*doc, {{5, 5}, {10, 5}, {15, 5}});
    const auto two = pointSketch(*doc, {{5, 20}, {10, 20}});
    Feature suppressed = holeOn(13, two, "M6", HoleStyle::counterbore);
    suppressed.suppressed = true;
    addFeatures(*doc, {holeOn(10, three, "M6", HoleStyle::counterbore), holeOn(11, two, "M3", HoleStyle::tapped),
                       holeOn(12, two, "M6", HoleStyle::counterbore), suppressed,
                       holeOn(14, two, std::nullopt, HoleStyle::counterbore), holeOn(15, two, "M6", std::nullopt),
                       holeOn(16, std::nullopt, "M4", HoleStyle::clearance)});
    EXPECT_EQ(doc->partsListRows(), (Rows{{"1", "1", upperName(*doc), "steel"},
                                          {"2", "5", "M6 SOCKET HEAD CAP SCREW", ""},
                                          {"3", "2", "M3 SCREW", ""},
                                          {"4", "1", "M4 SCREW, NUT AND WASHER", ""}}));
}

TEST(PartsList, AnAssemblyListsItsBillWithMissingComponentsMarked) {
    test::ScratchFolder scratch;
    auto doc = test::syncDocument();
    AssemblyModel model;
    Occurrence gone;
    gone.id = 1;
    gone.name = "Gone:1";
    gone.path = (scratch / "Gone bolt.morvo").string();
    model.occurrences.push_back(gone);
    doc->assembly.set(model);
    EXPECT_EQ(doc->partsListRows(), (Rows{{"1", "1", "GONE BOLT (MISSING)", ""}}));
}

TEST(SheetThreads, OnePerPointOfATappedHoleOfAKnownSize) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    const auto sketch = pointSketch(*doc, {{10, 10}, {30, 20}});
    addFeatures(*doc, {holeOn(10, sketch, "M6", HoleStyle::tapped, 8), holeOn(11, sketch, "M6", HoleStyle::clearance),
                       holeOn(12, sketch, "Nonesuch", HoleStyle::tapped), holeOn(13, 999, "M6", HoleStyle::tapped),
                       holeOn(14, sketch, "M6", HoleStyle::tapped, -3)});
    const auto m6 = doc->fastenerSize("M6");
    ASSERT_TRUE(m6);
    const auto threads = doc->sheetThreads();
    ASSERT_EQ(threads.size(), 4u);
    EXPECT_EQ(threads[0], (SheetThread{{10, 10, 10}, {0, 0, -1}, 6, m6->tapDrill, 8}));
    EXPECT_EQ(threads[1].centre, (SheetVector{30, 20, 10}));
    EXPECT_EQ(threads[3].depth, 0);

    auto bare = test::syncDocument();
    addFeatures(*bare, {holeOn(10, std::nullopt, "M6", HoleStyle::tapped)});
    EXPECT_TRUE(bare->sheetThreads().empty());
}

// A view whose projection holds the given edges, its box from 0 to 100.
ProjectedView viewOf(const std::vector<MKProjectedEdge>& edges) {
    auto projection = std::make_shared<MKTypedProjection>();
    projection->edges.resize(edges.size() * sizeof(MKProjectedEdge));
    std::memcpy(projection->edges.data(), edges.data(), projection->edges.size());
    ProjectedView view;
    view.projection = projection;
    view.plane = MKPlane{};
    view.modelMin = {-5, -5};
    view.modelMax = {100, 100};
    return view;
}

MKProjectedEdge circle(double x, double y, double r, bool hidden = false, bool full = true) {
    MKProjectedEdge edge;
    edge.kind = MKProjectedEdge::circle;
    edge.cx = x;
    edge.cy = y;
    edge.r = r;
    edge.hidden = hidden ? 1 : 0;
    edge.full = full ? 1 : 0;
    return edge;
}

MKCircularEdge kernelCircle(double x, double y, double r, int hole = 1) {
    MKCircularEdge c;
    c.x = x;
    c.y = y;
    c.radius = r;
    c.hole = hole;
    c.whole = 1;
    return c;
}

TEST(HoleRows, TaggedBySizeThenTopToBottomLeftToRight) {
    std::vector<MKProjectedEdge> edges{circle(30, 10, 3), circle(10, 40.005, 3), circle(20, 40, 3),
                                       circle(50, 50, 10),  // the bore
                                       circle(70, 70, 6),   // a boss, not a hole
                                       circle(80, 80, 2, true), circle(90, 90, 2, false, false),
                                       // a counterbore: listed at its through hole only
                                       circle(60, 20, 5.5), circle(60.01, 20, 3.3)};
    std::vector<MKCircularEdge> kernel;
    for (const auto& e : edges) kernel.push_back(kernelCircle(e.cx, e.cy, e.r, e.r == 6 ? 0 : 1));
    const auto rows = SheetTables::holeRows(viewOf(edges), kernel, [](double d) { return d == 6 ? "6 mm" : ""; });
    std::vector<std::string> tags;
    for (const auto& row : rows) tags.push_back(row.tag + "@" + std::to_string(static_cast<int>(row.centre.x)));
    EXPECT_EQ(tags, (std::vector<std::string>{"A1@10", "A2@20", "A3@30", "B1@60", "C1@50"}));
    EXPECT_EQ(rows[0].diameter, 6);
    EXPECT_EQ(rows[0].note, "6 mm");
    EXPECT_EQ(rows[3].diameter, 6.6);
    EXPECT_EQ(rows[4].note, "");
    EXPECT_EQ(rows[2].x, 35);
    EXPECT_EQ(rows[2].y, 15);
    // Without the kernel's word that a circle is a hole, nothing is listed.
    EXPECT_TRUE(SheetTables::holeRows(viewOf(edges), {}, nullptr).empty());
}

TEST(HoleRows, TheFifteenthSizeIsZ14) {
    std::vector<MKProjectedEdge> edges;
    std::vector<MKCircularEdge> kernel;
    for (int i = 0; i < 15; ++i) {
        edges.push_back(circle(10.0 * i, 0, 1 + 0.5 * i));
        kernel.push_back(kernelCircle(10.0 * i, 0, 1 + 0.5 * i));
    }
    const auto rows = SheetTables::holeRows(viewOf(edges), kernel, nullptr);
    std::string tags;
    for (const auto& row : rows) tags += row.tag + " ";
    EXPECT_EQ(tags, "A1 B1 C1 D1 E1 F1 G1 H1 J1 K1 L1 M1 N1 P1 Z141 ");
}

TEST(HoleRows, TheDocumentsHolesWithTheirCallouts) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    sketch->addPoint(10, 15);
    sketch->addPoint(30, 15);
    doc->exitSketch();
    doc->addHoles(sketch, "M3", HoleStyle::clearance);
    ASSERT_FALSE(doc->messages.errorMessage->has_value()) << doc->messages.errorMessage->value_or("");
    const double through = doc->fastenerSize("M3")->holeGeometry(HoleStyle::clearance).diameter;
    const std::string depth = doc->part().features->back().value > 0 ? " \u21A7 " : " THRU";
    EXPECT_EQ(holeCallout(2, *doc, LengthTextUnit::millimetres, through).value_or("").rfind("2\u00D7 \u2300", 0), 0u);
    EXPECT_FALSE(holeCallout(1, *doc, LengthTextUnit::millimetres, 17));

    ASSERT_TRUE(doc->addStandardViewSet());
    std::vector<SheetTables::HoleRow> topRows, frontRows;
    for (const auto& view : doc->projectedViews(std::nullopt, true)) {
        if (view.view.label == "Top") topRows = SheetTables::holeRows(view, *doc);
        if (view.view.label == "Front") frontRows = SheetTables::holeRows(view, *doc);
    }
    ASSERT_EQ(topRows.size(), 2u);
    EXPECT_EQ(topRows[0].tag, "A1");
    EXPECT_EQ(topRows[1].tag, "A2");
    EXPECT_NEAR(topRows[0].diameter, through, 0.01);
    EXPECT_NEAR(topRows[1].x - topRows[0].x, 20, 1e-6);
    EXPECT_EQ(topRows[0].note.rfind("\u2300", 0), 0u) << topRows[0].note;
    EXPECT_NE(topRows[0].note.find(depth), std::string::npos) << topRows[0].note;
    EXPECT_TRUE(frontRows.empty());

    ProjectedView planeless;
    EXPECT_TRUE(SheetTables::holeRows(planeless, *doc).empty());
}

TEST(DimensionGrammar, CalloutNumbersAndLengths) {
    using namespace DimensionGrammar;
    EXPECT_EQ(trimmedNumber(2, 40), "40");
    EXPECT_EQ(trimmedNumber(2, 12.5), "12.5");
    EXPECT_EQ(trimmedNumber(1, -0.04), "0");
    EXPECT_EQ(calloutNumber(LengthTextUnit::millimetres, 3.4), "3.4");
    EXPECT_EQ(calloutNumber(LengthTextUnit::millimetres, 12), "12");
    EXPECT_EQ(lengthText(LengthTextUnit::inches, 2, 38.1), "1 1/2\"");
    EXPECT_EQ(lengthText(LengthTextUnit::inches, 2, 9.525), "3/8\"");
    EXPECT_EQ(lengthText(LengthTextUnit::inches, 2, 50.8), "2\"");
    EXPECT_EQ(lengthText(LengthTextUnit::inches, 2, 33.02), "1.300\"");
    EXPECT_EQ(lengthText(LengthTextUnit::inches, 2, 0), "0.000\"");
    EXPECT_EQ(lengthText(LengthTextUnit::inches, 2, -38.1), "-1 1/2\"");
}

}  // namespace
}  // namespace morvo
