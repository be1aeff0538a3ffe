#include "sheets/scene/SceneBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "sheets/scene/TitleTexts.h"

namespace morvo {
namespace {

SceneBuilder builderFor(PaperSize size, PaperOrientation orientation = PaperOrientation::landscape) {
    SceneBuilder builder;
    builder.sheetSet = SheetSet::init(size);
    builder.sheet = builder.sheetSet.sheets.front();
    builder.sheet.orientation = orientation;
    builder.partName = "Untitled";
    return builder;
}

std::vector<SceneItem> ownedBy(const SheetDisplayList& list, SceneOwner::Case which) {
    return list.itemsOwned(SceneOwner::of(which));
}

// The first text run of the list whose text is `text`.
const SceneText* findText(const SheetDisplayList& list, const std::string& text) {
    for (const auto& item : list.items)
        for (const auto& run : item.texts)
            if (run.text == text) return &run;
    return nullptr;
}

void expectAt(const SceneText* run, Vec2 at) {
    ASSERT_TRUE(run);
    EXPECT_NEAR(run->at.x, at.x, 1e-9) << run->text;
    EXPECT_NEAR(run->at.y, at.y, 1e-9) << run->text;
}

TEST(SceneBuilder, AnEmptySheetIsBorderZonesAndTitleBlockNumberedFromOne) {
    SceneBuilder builder = builderFor(PaperSize::ansiB);
    const SheetDisplayList list = builder.build();
    EXPECT_EQ(list.page, (Vec2{431.8, 279.4}));
    EXPECT_EQ(list.paperStyle, PaperStyle::minimal);
    ASSERT_EQ(list.items.size(), 5u);
    std::vector<SceneOwner::Case> owners;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        EXPECT_EQ(list.items[i].id, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(list.items[i].z, 0);
        owners.push_back(list.items[i].owner.which);
    }
    using C = SceneOwner::Case;
    EXPECT_EQ(owners, (std::vector<C>{C::frame, C::zones, C::titleBlock, C::titleBlock, C::titleBlock}));
    EXPECT_EQ(list.items[0].pen, PenClass::border);
    EXPECT_EQ(list.items[0].paths, std::vector<ScenePath>{ScenePath::rectangle({10, 6}, {425.8, 273.4})});
    EXPECT_EQ(builder.nextItemId, 6);
    EXPECT_TRUE(list.notDrawn.empty());

    builder = builderFor(PaperSize::ansiB);
    builder.sheet.showZones = false;
    builder.sheet.paperStyle = PaperStyle::vellum;
    const SheetDisplayList plain = builder.build();
    EXPECT_EQ(plain.items.size(), 4u);
    EXPECT_TRUE(ownedBy(plain, SceneOwner::Case::zones).empty());
    EXPECT_EQ(plain.paperStyle, PaperStyle::vellum);
}

TEST(SceneBuilder, ZonesNumberFromTheRightAndLetterFromTheBottom) {
    SceneBuilder builder = builderFor(PaperSize::ansiB);
    const SheetDisplayList list = builder.build();
    const auto zones = ownedBy(list, SceneOwner::Case::zones);
    ASSERT_EQ(zones.size(), 1u);
    const SceneItem& zone = zones[0];
    EXPECT_EQ(zone.pen, PenClass::zone);
    EXPECT_EQ(zone.paths.front(), ScenePath::rectangle({16, 12}, {419.8, 267.4}));
    EXPECT_EQ(zone.paths.size(), 1u + 3 * 2 + 1 * 2);  // frame, column ticks, row ticks

    std::vector<std::string> bottomNumbers;
    for (const auto& run : zone.texts) {
        EXPECT_EQ(run.height, 2.5);
        if (std::abs(run.at.y - 9) < 1e-9) bottomNumbers.push_back(run.text);
    }
    EXPECT_EQ(bottomNumbers, (std::vector<std::string>{"4", "3", "2", "1"}));
    expectAt(&zone.texts[0], {66.475, 9});
    expectAt(&zone.texts[1], {66.475, 270.4});
    // Rows 127.7 high: "A" at the bottom, "B" above, on both sides.
    const auto& a = zone.texts[8];
    EXPECT_EQ(a.text, "A");
    expectAt(&a, {13, 12 + 127.7 / 2});
    EXPECT_EQ(zone.texts[10].text, "B");

    struct Case {
        PaperSize size;
        PaperOrientation orientation;
        std::size_t texts;  // two per column and per row
    };
    for (const Case& c : std::vector<Case>{{PaperSize::a4, PaperOrientation::landscape, 0},
                                           {PaperSize::archA, PaperOrientation::landscape, 0},
                                           {PaperSize::a3, PaperOrientation::portrait, 12},
                                           {PaperSize::ansiD, PaperOrientation::landscape, 24},
                                           {PaperSize::a0, PaperOrientation::landscape, 32}}) {
        SceneBuilder sized = builderFor(c.size, c.orientation);
        const auto made = ownedBy(sized.build(), SceneOwner::Case::zones);
        EXPECT_EQ(made.empty() ? 0u : made[0].texts.size(), c.texts) << shortName(c.size);
    }
    // Eight rows run out of letters at "H".
    SceneBuilder e = builderFor(PaperSize::ansiE);
    const auto eZones = ownedBy(e.build(), SceneOwner::Case::zones)[0];
    EXPECT_EQ(eZones.texts.back().text, "H");
}

TEST(SceneBuilder, TitleBlockCellsAndNoteBoxOnAnsiB) {
    SceneBuilder builder = builderFor(PaperSize::ansiB);
    const SheetDisplayList list = builder.build();
    const auto block = ownedBy(list, SceneOwner::Case::titleBlock);
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0].pen, PenClass::titleThick);
    EXPECT_EQ(block[0].paths, (std::vector<ScenePath>{ScenePath::rectangle({260.8, 12}, {419.8, 53}),
                                                      ScenePath::line({308.5, 12}, {308.5, 53})}));
    EXPECT_EQ(block[1].pen, PenClass::titleThin);
    EXPECT_EQ(block[2].pen, PenClass::titleThin);

    expectAt(findText(list, "UNTITLED"), {(308.5 + 419.8) / 2, 53 - 0.2 * 41 - 0.5});
    EXPECT_TRUE(findText(list, "UNTITLED")->bold);
    expectAt(findText(list, "THIRD ANGLE PROJECTION"), {405.8, 55.5});
    expectAt(findText(list, "DRAWN"), {261.8, 51.2});
    EXPECT_NEAR(findText(list, "DATE")->at.x, 289.42 + 1, 1e-9);
    std::vector<std::string> values;
    for (const auto& run : block[1].texts)
        if (run.height == 3.0) values.push_back(run.text);
    EXPECT_EQ(values, (std::vector<std::string>{"B", "1", "A", "1:1", "1 OF 1"}));  // size, drawing number, rev

    // The symbol: circles of radius 2 and 4 about (x1 − 22, y1 + 10).
    const auto& note = block[2].paths;
    ASSERT_EQ(note.size(), 5u);
    EXPECT_EQ(note[0], ScenePath::rectangle({260.8, 53}, {419.8, 71}));
    EXPECT_EQ(note[2], ScenePath::circle({397.8, 63}, 2));
    EXPECT_EQ(note[3], ScenePath::circle({397.8, 63}, 4));
    EXPECT_EQ(note[4], ScenePath::polyline({{403.8, 61}, {411.8, 59}, {411.8, 67}, {403.8, 65}}, true));

    // The default note wraps into two lines at 88 characters.
    std::vector<std::string> noteLines;
    for (const auto& run : block[2].texts)
        if (run.height == 1.8) noteLines.push_back(run.text);
    ASSERT_EQ(noteLines.size(), 2u);
    EXPECT_TRUE(noteLines[0].ends_with(".XX \xC2\xB1" "0.25"));
    EXPECT_EQ(noteLines[1], ".XXX \xC2\xB1" "0.13 ANGULAR \xC2\xB1" "0.5\xC2\xB0");
}

TEST(SceneBuilder, TitleValuesTakeTypedFieldsFirstThenComputedOnes) {
    SceneBuilder builder = builderFor(PaperSize::archD);
    builder.sheetIndex = 1;
    builder.sheetCount = 3;
    builder.massGrams = 12500;
    builder.drawnBy = "Ada";
    builder.partName = "Bracket";
    builder.sheet.number = "";
    EXPECT_EQ(builder.titleValue("title"), "BRACKET");
    EXPECT_EQ(builder.titleValue("sheet"), "2 OF 3");
    EXPECT_EQ(builder.titleValue("size"), "D");
    EXPECT_EQ(builder.titleValue("weight"), "12.50 kg");
    EXPECT_EQ(builder.titleValue("drawn"), "Ada");
    EXPECT_EQ(builder.titleValue("dwgNo"), "");
    EXPECT_EQ(builder.titleValue("material"), "");
    EXPECT_EQ(builder.titleValue("drawnDate"), "");
    EXPECT_EQ(builder.titleValue("no such field"), "");
    EXPECT_EQ(builder.titleValue("checked"), "");
    for (auto& field : builder.sheetSet.titleTemplate.fields)
        if (field.id == "checked" || field.id == "rev") field.placeholder = "J. DOE";
    EXPECT_EQ(builder.titleValue("checked"), "J. DOE");
    EXPECT_EQ(builder.titleValue("rev"), "A");  // computed before any placeholder

    builder.sheet.titleFields = {{"sheet", "9 OF 9"}, {"scale", "NTS"}, {"title", ""}};
    EXPECT_EQ(builder.titleValue("sheet"), "9 OF 9");
    EXPECT_EQ(builder.titleValue("scale"), "NTS");
    EXPECT_EQ(builder.titleValue("title"), "BRACKET");  // an empty typed field does not count

    // The scale cell follows the first base view.
    builder.sheet.titleFields.clear();
    ModelView base;
    base.kind = ViewKind{ViewKind::Base{ViewDirection::Case::front}};
    ModelView projected;
    projected.kind = ViewKind{ViewKind::Projected{1, ViewDirection::Case::top}};
    builder.views = {ProjectedView::bare(projected, 3), ProjectedView::bare(base, 0.5)};
    EXPECT_EQ(builder.titleValue("scale"), "1:2");
}

TEST(SceneBuilder, MaterialLineAndLongNotes) {
    struct Case {
        std::optional<std::string> material;
        std::string finish;
        std::optional<std::string> line;
    };
    for (const Case& c : std::vector<Case>{{"PLA", "", "MATERIAL: PLA"},
                                           {std::nullopt, "ANODISED", "MATERIAL:    FINISH: ANODISED"},
                                           {"PLA", "ANODISED", "MATERIAL: PLA   FINISH: ANODISED"},
                                           {std::nullopt, "", std::nullopt}}) {
        SceneBuilder builder = builderFor(PaperSize::a4);
        builder.partMaterialName = c.material;
        builder.sheet.titleFields["finish"] = c.finish;
        for (auto& field : builder.sheetSet.titleTemplate.fields)
            if (field.id == "finish") field.placeholder.reset();
        const auto note = ownedBy(builder.build(), SceneOwner::Case::titleBlock)[2];
        const auto& last = note.texts.back();
        if (c.line) {
            EXPECT_EQ(last.text, *c.line);
            EXPECT_EQ(last.at, (Vec2{128 + 1.5, 51 + 2.2}));
        } else {
            EXPECT_EQ(last.text, "THIRD ANGLE PROJECTION");
        }
    }

    SceneBuilder builder = builderFor(PaperSize::a4);
    std::string many;
    for (int i = 0; i < 80; ++i) many += "WORDS ARE WRAPPED ";
    builder.sheetSet.titleTemplate.toleranceNote = many;
    const auto note = ownedBy(builder.build(), SceneOwner::Case::titleBlock)[2];
    int lines = 0;
    for (const auto& run : note.texts) lines += run.height == 1.8 ? 1 : 0;
    EXPECT_EQ(lines, 5);

    builder.sheetSet.titleTemplate.toleranceNote = "";
    const auto bare = ownedBy(builder.build(), SceneOwner::Case::titleBlock)[2];
    EXPECT_EQ(bare.texts.size(), 1u);
}

TEST(SceneBuilder, TitleTextFormats) {
    struct ScaleCase {
        double scale;
        const char* text;
    };
    for (const auto& c : std::vector<ScaleCase>{{1, "1:1"},
                                                {1.0000000001, "1:1"},
                                                {2, "2:1"},
                                                {0.5, "1:2"},
                                                {0.4, "1:2.5"},
                                                {1.0 / 3, "1:3"},
                                                {1.5, "1.5:1"}})
        EXPECT_EQ(scaleLabel(c.scale), c.text) << c.scale;
    EXPECT_EQ(massText(950), "950 g");
    EXPECT_EQ(massText(1000), "1.00 kg");
    EXPECT_EQ(massText(12500), "12.50 kg");

    // Noon UTC on 2024-03-05 is that day in every time zone within ±11 hours.
    const double noon = 1709640000.0 - 978307200.0;
    EXPECT_EQ(sheetDateText(noon), "2024-03-05");
    EXPECT_EQ(sheetDateText(std::nan("")), "");
    EXPECT_EQ(sheetDateText(1e300), "");

    // Words: runs of spaces collapse, a long word stands alone, ± counts once.
    EXPECT_EQ(wrapWords("aaa  bbb ccc", 100, 1), (std::vector<std::string>{"aaa bbb ccc"}));
    EXPECT_EQ(wrapWords("aaaa bbbb cccc", 1, 1), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
    EXPECT_EQ(wrapWords("abcdefghijkl x", 10 * 0.62, 1), (std::vector<std::string>{"abcdefghijkl", "x"}));
    EXPECT_EQ(wrapWords("\xC2\xB1\xC2\xB1\xC2\xB1\xC2\xB1 \xC2\xB1\xC2\xB1\xC2\xB1\xC2\xB1", 9.5 * 0.62, 1),
              (std::vector<std::string>{"\xC2\xB1\xC2\xB1\xC2\xB1\xC2\xB1 \xC2\xB1\xC2\xB1\xC2\xB1\xC2\xB1"}));
    EXPECT_TRUE(wrapWords("   ", 50, 1).empty());
}

TEST(SceneBuilder, LabelBoxesExtendAwayFromTheAnchor) {
    EXPECT_EQ(SceneBuilder::circleLabelBox({10, 10}, {9, 9}, 3), (HitBox{{16, 16}, {22, 22}}));
    EXPECT_EQ(SceneBuilder::textLabelBox({10, 10}, {5, 2}, 20, 4), (HitBox{{15, 10}, {35, 14}}));
    EXPECT_EQ(SceneBuilder::textLabelBox({10, 10}, {-5, 2}, 20, 4), (HitBox{{-15, 10}, {5, 14}}));

    struct Kind {
        int group;
        std::string name;
    };
    std::vector<Kind> kinds = {{2, "Switch"}, {0, "Receptacle"}, {2, "Dimmer"}, {1, "Light"}, {0, "GFCI"}};
    sortFixtureKinds(kinds, [](const Kind& k) { return FixtureLegendKey{k.group, k.name}; });
    std::vector<std::string> names;
    for (const auto& k : kinds) names.push_back(k.name);
    EXPECT_EQ(names, (std::vector<std::string>{"GFCI", "Receptacle", "Light", "Dimmer", "Switch"}));
}

}  // namespace
}  // namespace morvo
