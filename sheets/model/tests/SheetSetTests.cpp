#include "sheets/model/SheetSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

#include "sheets/model/tests/SheetFixtures.h"

namespace morvo {
namespace {

TEST(SheetSet, InitMakesOneLandscapeSheet) {
    const SheetSet set = SheetSet::init(PaperSize::a3);
    ASSERT_EQ(set.sheets.size(), 1u);
    const Sheet& sheet = set.sheets.front();
    EXPECT_EQ(sheet.id, 1);
    EXPECT_EQ(sheet.number, "1");
    EXPECT_EQ(sheet.name, "Sheet 1");
    EXPECT_EQ(sheet.size, PaperSize::a3);
    EXPECT_EQ(sheet.orientation, PaperOrientation::landscape);
    EXPECT_FALSE(sheet.created);
    EXPECT_TRUE(sheet.showZones && sheet.print);
    EXPECT_TRUE(sheet.views.empty() && sheet.dimensions.empty() && sheet.notes.empty() && sheet.draft.empty());
    EXPECT_EQ(sheet.wallFill, WallFill::solid);
    EXPECT_EQ(set.activeSheetId, 1);
    EXPECT_EQ(set.nextId, 2);
    EXPECT_EQ(set.style, SheetStyle{});
    EXPECT_EQ(set.titleTemplate, TitleBlockTemplate{});
    EXPECT_EQ(set.units, SheetUnits{});

    const Json json = SheetSet::init(PaperSize::ansiB).toJson();
    EXPECT_EQ(json["sheets"][0]["size"], "ansiB");
    EXPECT_EQ(json["sheets"][0]["orientation"], "landscape");
    EXPECT_EQ(json["sheets"][0]["titleFields"], Json::object());
    EXPECT_EQ(json["sheets"][0]["views"], Json::array());
    for (const char* key : {"created", "paperStyle", "statusStamp", "northArrowAt", "northAngle", "scaleBarAt"})
        EXPECT_FALSE(json["sheets"][0].contains(key)) << key;
}

TEST(SheetSet, ActiveSheetAndPageSize) {
    SheetSet set = SheetSet::init(PaperSize::ansiB);
    Sheet second;
    second.id = 2;
    set.sheets.push_back(second);
    set.activeSheetId = 7;
    EXPECT_FALSE(set.activeSheet());
    set.sheets[0].id = 3;
    set.sheets[1].id = 3;
    set.sheets[1].name = "Later";
    set.activeSheetId = 3;
    EXPECT_EQ(set.activeSheet()->name, "Sheet 1");
    set.sheets.clear();
    EXPECT_FALSE(set.activeSheet());

    Sheet sheet;
    EXPECT_EQ(sheet.pageSize(), (PaperExtent{431.8, 279.4}));
    sheet.orientation = PaperOrientation::portrait;
    EXPECT_EQ(sheet.pageSize(), (PaperExtent{279.4, 431.8}));
}

TEST(SheetSet, EveryKindOfContentRoundTrips) {
    const SheetSet set = testing::everyKindSheetSet();
    const Json json = set.toJson();
    const SheetSet back = SheetSet::fromJson(readJson(writeJson(json)));
    EXPECT_EQ(back, set);
    EXPECT_EQ(back.toJson(), json);
    // The second sheet leaves every optional key out.
    EXPECT_EQ(json["sheets"][1].size(), 23u);
    EXPECT_EQ(json["sheets"][0].size(), 29u);
    EXPECT_EQ(json["sheets"][0]["created"], 787654321.125);
}

TEST(SheetSet, MissingRequiredKeysFailWithTheirPlace) {
    const Json json = testing::everyKindSheetSet().toJson();
    struct Case {
        const char* name;
        std::function<void(Json&)> damage;
        const char* mentions;
    };
    const Case cases[] = {
        {"print", [](Json& j) { j["sheets"][1].erase("print"); }, "/sheets/1"},
        {"wallFill", [](Json& j) { j["sheets"][0].erase("wallFill"); }, "wallFill"},
        {"unknown size", [](Json& j) { j["sheets"][0]["size"] = "A4"; }, "/sheets/0/size"},
        {"units", [](Json& j) { j.erase("units"); }, "units"},
        {"two view kinds",
         [](Json& j) { j["sheets"][0]["views"][0]["kind"]["projected"] = Json::parse(R"({"parent":1})"); },
         "Invalid number of keys found, expected one."},
    };
    for (const auto& c : cases) {
        Json damaged = json;
        c.damage(damaged);
        try {
            SheetSet::fromJson(damaged, "/sheetSet");
            ADD_FAILURE() << c.name << " read";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << c.name << ": " << error.what();
        }
    }
    // Unknown keys are ignored; nothing is repaired.
    Json odd = json;
    odd["comment"] = "kept out";
    odd["sheets"][0]["extra"] = 1;
    odd["activeSheetId"] = 99;
    odd["sheets"][1]["id"] = odd["sheets"][0]["id"];
    const SheetSet read = SheetSet::fromJson(odd);
    EXPECT_EQ(read.activeSheetId, 99);
    EXPECT_EQ(read.sheets[0].id, read.sheets[1].id);
    Json empty = json;
    empty["sheets"] = Json::array();
    EXPECT_TRUE(SheetSet::fromJson(empty).sheets.empty());
}

TEST(SheetSet, TakeIdNeverReusesAnId) {
    SheetSet set = SheetSet::init(PaperSize::ansiB);
    set.nextId = 3;
    set.sheets[0].views.push_back({});
    set.sheets[0].views[0].id = 2;
    set.sheets[0].views[0].draft = {DraftEntity{DraftEntity::Point{6, {0, 0}}}};
    const SheetSet stored = SheetSet::fromJson(set.toJson());
    EXPECT_EQ(stored.toJson()["nextId"], 3);  // read and written exactly

    SheetSet taking = stored;
    EXPECT_EQ(taking.takeId(), 7);
    EXPECT_EQ(taking.takeId(), 8);
    EXPECT_EQ(taking.nextId, 9);

    SheetSet sound = SheetSet::init(PaperSize::ansiB);
    EXPECT_EQ(sound.takeId(), 2);
    EXPECT_EQ(sound.nextId, 3);
    sound.sheets.clear();
    sound.nextId = 0;
    EXPECT_EQ(sound.takeId(), 0);

    SheetSet full = SheetSet::init(PaperSize::ansiB);
    full.sheets[0].id = std::numeric_limits<std::int64_t>::max();
    EXPECT_THROW(full.takeId(), std::overflow_error);
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

TEST(SheetPage, BorderAndTitleBlockFollowThePaperSizeNotItsOrientation) {
    struct Case {
        PaperSize size;
        PaperOrientation orientation;
        PageRect border;
        PageRect titleBlock;
    };
    const auto portrait = PaperOrientation::portrait, landscape = PaperOrientation::landscape;
    const std::vector<Case> cases = {
        {PaperSize::a4, landscape, {{20, 10}, {287, 200}}, {{128, 10}, {287, 51}}},
        {PaperSize::ansiB, landscape, {{10, 6}, {425.8, 273.4}}, {{260.8, 12}, {419.8, 53}}},
        {PaperSize::a3, portrait, {{20, 10}, {287, 410}}, {{122, 16}, {281, 57}}},
        {PaperSize::archD, landscape, {{12.7, 12.7}, {901.7, 596.9}}, {{695.7, 18.7}, {895.7, 59.7}}},
        {PaperSize::a0, landscape, {{20, 10}, {1179, 831}}, {{973, 16}, {1173, 57}}},
        {PaperSize::ansiA, portrait, {{10, 6}, {209.9, 273.4}}, {{50.9, 6}, {209.9, 47}}},
    };
    for (const auto& c : cases) {
        Sheet sheet;
        sheet.size = c.size;
        sheet.orientation = c.orientation;
        const PageRect border = sheet.borderRect(), block = sheet.titleBlockRect();
        const std::string name = shortName(c.size);
        for (auto [got, want] : {std::pair{border.min, c.border.min}, std::pair{border.max, c.border.max},
                                 std::pair{block.min, c.titleBlock.min}, std::pair{block.max, c.titleBlock.max}}) {
            EXPECT_NEAR(got.x, want.x, 1e-9) << name;
            EXPECT_NEAR(got.y, want.y, 1e-9) << name;
        }
    }
}

}  // namespace
}  // namespace morvo
