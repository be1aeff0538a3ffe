#include "sheets/model/LegacyDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "sheets/model/SheetSet.h"

namespace morvo {
namespace {

DrawingView viewAt(std::int64_t id, const char* label, DrawingView::Direction direction, Vec2 centre,
                   double scale = 1) {
    DrawingView view;
    view.id = id;
    view.label = label;
    view.direction = direction;
    view.centre = centre;
    view.scale = scale;
    return view;
}

TEST(LegacyDrawing, NewDrawingWritesOnlyRequiredKeysAndReadsBack) {
    const Drawing drawing;
    const Json json = drawing.toJson();
    EXPECT_EQ(json.size(), 15u);
    EXPECT_EQ(json["sheet"], "a3");
    EXPECT_EQ(json["orientation"], "landscape");
    EXPECT_EQ(json["nextViewId"], 1);
    EXPECT_EQ(json["title"]["partName"], "Untitled");
    const Drawing read = Drawing::fromJson(json);
    EXPECT_EQ(read, drawing);
    EXPECT_FALSE(read.imperialStored || read.tablesStored || read.holeTableViewId);
}

TEST(LegacyDrawing, StrictReadRefusesMissingKeysAndUnknownNames) {
    Json noZones = Drawing{}.toJson();
    noZones.erase("showZones");
    EXPECT_THROW(Drawing::fromJson(noZones), JsonError);

    Json badSheet = Drawing{}.toJson();
    badSheet["sheet"] = "b5";
    EXPECT_THROW(Drawing::fromJson(badSheet), JsonError);

    DrawingDimension dimension;
    Json chamfer = dimension.toJson();
    EXPECT_FALSE(DrawingDimension::fromJson(chamfer).textOverride);
    chamfer["kind"] = "chamfer";
    EXPECT_THROW(DrawingDimension::fromJson(chamfer), JsonError);

    Json wrongType = Drawing{}.toJson();
    wrongType["nextGdtId"] = "1";
    EXPECT_THROW(Drawing::fromJson(wrongType), JsonError);
}

TEST(LegacyDrawing, RevisionUuidRoundTripsAndTakesPartInEquality) {
    const RevisionEntry entry = RevisionEntry::make();
    EXPECT_EQ(entry.id.size(), 36u);
    EXPECT_EQ(RevisionEntry::fromJson(entry.toJson()), entry);
    RevisionEntry other = entry;
    other.id = RevisionEntry::make().id;
    EXPECT_NE(other, entry);
}

TEST(LegacyDrawing, MeasuredValues) {
    DrawingDimension d;
    d.a = {10, 0};
    d.b = {0, 10};
    d.kind = DrawingDimension::Kind::angle;
    EXPECT_DOUBLE_EQ(d.measuredValue(), 0);
    d.vertex = Vec2{0, 0};
    EXPECT_NEAR(d.measuredValue(), 90, 1e-12);
    d.kind = DrawingDimension::Kind::arcLength;
    EXPECT_NEAR(d.measuredValue(), 5 * std::numbers::pi, 1e-12);
    d.kind = DrawingDimension::Kind::diameter;
    d.a = {0, 0};
    d.b = {3, 4};
    EXPECT_DOUBLE_EQ(d.measuredValue(), 10);
}

TEST(LegacyDrawing, NewItemsTakeNextSettings) {
    Drawing drawing;
    drawing.nextDimensionPrecisionStored = 3;
    drawing.nextViewShowsHiddenStored = false;
    DrawingDimension two, four;
    two.id = 1;
    four.id = 2;
    four.precision = 4;
    drawing.dimensions = {two, four};
    drawing.applyNewDimensionDefaults({});
    EXPECT_EQ(drawing.dimensions[0].precision, 3);
    EXPECT_EQ(drawing.dimensions[1].precision, 4);

    DrawingView old = viewAt(1, "Old", DrawingView::Direction::front, {0, 0});
    old.showHidden = true;
    DrawingView fresh = old;
    fresh.id = 2;
    drawing.views = {old, fresh};
    drawing.applyNewViewDefaults({old});
    EXPECT_TRUE(drawing.views[0].showHidden);
    EXPECT_FALSE(drawing.views[1].showHidden);
}

TEST(LegacyDimensionText, NumberAndLengthTexts) {
    struct Case {
        bool imperial;
        std::int64_t precision;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {false, 2, 3327.5, "3327.5"},  {false, 2, 12, "12"},          {false, 0, 3328, "3328"},
        {false, 9, 1.23456, "1.2346"}, {false, -1, 2.6, "3"},         {false, 0, 100, "100"},
        {false, 2, 10.004, "10"},      {false, 2, -0.001, "0"},       {true, 2, 25.4, "1\""},
        {true, 2, 34.925, "1 3/8\""},  {true, 2, 0.396875, "1/64\""}, {true, 2, 0.01, "0\""},
        {true, 2, 10, "0.394\""},      {true, 2, -38.1, "-1 1/2\""},  {true, 2, -1.190625, "-3/64\""},
        {true, 2, -0.001, "0\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawingDimension::lengthText(c.imperial, c.precision, c.value), c.text) << c.value;
}

TEST(LegacyDimensionText, HugeAndNonFiniteLengthsGiveText) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double value : {nan, inf, -inf, 1e300}) {
        for (bool imperial : {false, true}) EXPECT_FALSE(DrawingDimension::lengthText(imperial, 2, value).empty());
        EXPECT_FALSE(DrawingDimension::numberText(2, value).empty());
    }
    EXPECT_EQ(DrawingDimension::numberText(2, inf), "inf");
    EXPECT_EQ(DrawingDimension::numberText(2, nan), "nan");
}

TEST(LegacyDimensionText, DisplayText) {
    DrawingDimension d;
    d.kind = DrawingDimension::Kind::horizontal;
    d.b = {3327.5, 0};
    EXPECT_EQ(d.displayText(false, true), "3328");
    EXPECT_EQ(d.displayText(false, false), "3327.5");
    d.textOverride = "";
    EXPECT_EQ(d.displayText(false, false), "3327.5");
    d.textOverride = "REF";
    EXPECT_EQ(d.displayText(false, false), "REF");

    DrawingDimension hole;
    hole.kind = DrawingDimension::Kind::diameter;
    hole.b = {5, 0};
    hole.countPrefix = 4;
    hole.tolerance = "H7";
    EXPECT_EQ(hole.displayText(false, false), "4\u00D7 \u230010 H7");
    hole.countPrefix = 1;
    EXPECT_EQ(hole.displayText(false, false), "\u230010 H7");

    DrawingDimension angle;
    angle.kind = DrawingDimension::Kind::angle;
    angle.a = {10, 0};
    angle.b = {0, 10};
    angle.vertex = Vec2{0, 0};
    angle.precision = 1;
    EXPECT_EQ(angle.displayText(true, false), "90\u00B0");
}

// Front, Top above it and Right beside it, an isometric, and items on a
// view that does not exist.
Drawing threeViewDrawing() {
    using D = DrawingView::Direction;
    Drawing drawing;
    drawing.title.partName = "Bracket";
    drawing.views = {viewAt(10, "Front", D::front, {100, 100}), viewAt(11, "Top", D::top, {100, 200}),
                     viewAt(12, "Right", D::right, {250, 100}), viewAt(13, "Iso", D::isometric, {300, 250}),
                     viewAt(14, "Far right", D::right, {400, 100}, 2), viewAt(15, "Back", D::back, {100, 100})};
    DrawingDimension dimension;
    dimension.id = 1;
    dimension.viewId = 10;
    dimension.b = {20, 0};
    dimension.tolerance = "±0.05";
    DrawingDimension noted = dimension;
    noted.id = 2;
    noted.tolerance = "see note";
    drawing.dimensions = {dimension, noted};
    GdtNote lost;
    lost.viewId = 99;
    GdtNote note;
    note.viewId = 10;
    note.isNote = true;
    note.noteText = "Deburr";
    drawing.gdtNotes = {lost, note};
    BalloonNote balloon;
    balloon.viewId = 99;
    drawing.balloons = {balloon};
    drawing.hatchesStored = std::vector<DrawingHatch>{DrawingHatch{1, 11, {1, 1}, MaterialHatch::steel}};
    drawing.revisions = {RevisionEntry::make()};
    return drawing;
}

TEST(LegacyMigration, ConvertsOneDrawing) {
    const auto [set, viewIds] = SheetSet::fromLegacyDrawing(threeViewDrawing(), {}, 0, 0);
    ASSERT_EQ(set.sheets.size(), 1u);
    const Sheet& sheet = set.sheets[0];
    EXPECT_EQ(sheet.id, 1);
    EXPECT_EQ(sheet.name, "Bracket");
    EXPECT_EQ(sheet.number, "1");
    EXPECT_EQ(sheet.size, PaperSize::a3);
    EXPECT_EQ(set.activeSheetId, 1);
    EXPECT_EQ(set.style, SheetStyle{});
    EXPECT_EQ(sheet.titleFields, (std::map<std::string, std::string>{
                                     {"title", "Bracket"}, {"rev", "A"}, {"scale", "1:1"}}));
    EXPECT_EQ(viewIds, (std::map<std::int64_t, std::int64_t>{{10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 7}}));

    ASSERT_EQ(sheet.views.size(), 6u);
    EXPECT_TRUE(std::holds_alternative<ViewKind::Base>(sheet.views[0].kind.value));
    const auto* top = std::get_if<ViewKind::Projected>(&sheet.views[1].kind.value);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->parent, 2);
    EXPECT_EQ(sheet.views[1].alongParent, 100);
    const auto* right = std::get_if<ViewKind::Projected>(&sheet.views[2].kind.value);
    ASSERT_TRUE(right);
    EXPECT_EQ(sheet.views[2].alongParent, 150);
    for (std::size_t i : {3u, 4u, 5u})
        EXPECT_TRUE(std::holds_alternative<ViewKind::Base>(sheet.views[i].kind.value)) << i;
    EXPECT_TRUE(sheet.views[0].showThreads);

    ASSERT_EQ(sheet.dimensions.size(), 2u);
    EXPECT_EQ(sheet.dimensions[0].id, 8);
    EXPECT_EQ(sheet.dimensions[0].viewId, 2);
    EXPECT_EQ(sheet.dimensions[0].tolerance, Tolerance{Tolerance::Symmetric{0.05}});
    EXPECT_EQ(sheet.dimensions[0].b.pointModel, (Vec2{20, 0}));
    EXPECT_EQ(sheet.dimensions[1].textOverride, "see note");
    // The note on a missing view is dropped and takes no id.
    ASSERT_EQ(sheet.notes.size(), 1u);
    EXPECT_EQ(sheet.notes[0].id, 10);
    EXPECT_EQ(sheet.notes[0].text, "Deburr");
    EXPECT_TRUE(sheet.gdt.empty() && sheet.balloons.empty());
    ASSERT_EQ(sheet.hatches.size(), 1u);
    EXPECT_EQ(sheet.hatches[0].id, 11);
    EXPECT_EQ(sheet.hatches[0].viewId, 3);
    ASSERT_EQ(sheet.revisions.size(), 1u);
    EXPECT_EQ(sheet.revisions[0].id, 12);
    EXPECT_EQ(set.nextId, 13);
}

TEST(LegacyMigration, SectionsPaperAndSeveralDrawings) {
    using D = DrawingView::Direction;
    Drawing first;
    first.sheet = Drawing::SheetSize::letter;
    DrawingView front = viewAt(1, "Front", D::front, {0, 0});
    DrawingView section = viewAt(2, "A-A", D::front, {50, 0});
    section.sectionSourceId = 1;
    section.sectionVertical = true;
    section.sectionPosition = 7;
    first.views = {front, section};
    Drawing second;
    second.title.partName = "";
    second.sheet = Drawing::SheetSize::tabloid;
    second.views = {viewAt(1, "Again", D::front, {0, 0})};

    const auto [set, viewIds] = SheetSet::fromLegacyDrawing(first, {second}, 1, 4);
    ASSERT_EQ(set.sheets.size(), 2u);
    EXPECT_EQ(set.sheets[0].size, PaperSize::ansiA);
    EXPECT_EQ(set.sheets[1].size, PaperSize::ansiB);
    EXPECT_EQ(set.sheets[1].name, "Sheet 2");
    EXPECT_EQ(set.sheets[1].number, "2");
    EXPECT_EQ(set.activeSheetId, set.sheets[1].id);
    const auto* cut = std::get_if<ViewKind::Section>(&set.sheets[0].views[1].kind.value);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->parent, set.sheets[0].views[0].id);
    EXPECT_EQ(cut->line, (std::vector<Vec2>{{7, -1000}, {7, 1000}}));
    // The later drawing wins the shared legacy id.
    EXPECT_EQ(viewIds.at(1), set.sheets[1].views[0].id);

    std::set<std::int64_t> ids;
    for (const auto& sheet : set.sheets) {
        ids.insert(sheet.id);
        for (const auto& view : sheet.views) ids.insert(view.id);
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_LT(*ids.rbegin(), set.nextId);
    EXPECT_EQ(SheetSet::fromLegacyDrawing(first, {second}, 1, 4).first, set);
}

}  // namespace
}  // namespace morvo
