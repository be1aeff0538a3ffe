#include "model/cam/CAMTool.h"

#include <gtest/gtest.h>

#include <numbers>

namespace morvo {
namespace {

const CAMTool& builtIn(int id) { return CAMTool::builtIn().at(static_cast<std::size_t>(id - 1)); }

CAMTool plainTool(double rpm, double feed, int flutes, double diameter) {
    CAMTool tool;
    tool.id = 20;
    tool.name = "plain";
    tool.diameter = diameter;
    tool.flutes = flutes;
    tool.length = 20;
    tool.rpm = rpm;
    tool.feed = feed;
    tool.plunge = feed / 2;
    return tool;
}

void expectFeeds(const CAMFeeds& f, double rpm, double feed, double plunge, const char* what) {
    EXPECT_EQ(f.rpm, rpm) << what;
    EXPECT_EQ(f.feed, feed) << what;
    EXPECT_EQ(f.plunge, plunge) << what;
}

TEST(CAMTool, TheBuiltInSet) {
    const struct {
        const char* name;
        CAMTool::Kind kind;
        double diameter, length, rpm, feed, plunge;
    } rows[] = {
        {"6 mm endmill", CAMTool::Kind::endmill, 6, 20, 13263, 796, 265},
        {"3 mm endmill", CAMTool::Kind::endmill, 3, 12, 26526, 796, 265},
        {"1/8\" endmill", CAMTool::Kind::endmill, 3.175, 12, 25064, 796, 265},
        {"3 mm drill", CAMTool::Kind::drill, 3, 30, 10610, 637, 637},
        {"90° chamfer", CAMTool::Kind::chamfer, 6, 6, 13263, 398, 133},
        {"6 mm ball nose", CAMTool::Kind::ballnose, 6, 20, 13263, 557, 186},
    };
    ASSERT_EQ(CAMTool::builtIn().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const CAMTool& tool = CAMTool::builtIn()[static_cast<std::size_t>(i)];
        EXPECT_EQ(tool.id, i + 1);
        EXPECT_EQ(tool.name, rows[i].name);
        EXPECT_EQ(tool.kind, rows[i].kind);
        EXPECT_EQ(tool.diameter, rows[i].diameter);
        EXPECT_EQ(tool.flutes, 2);
        EXPECT_EQ(tool.length, rows[i].length);
        EXPECT_FALSE(tool.stickout || tool.tip);
        ASSERT_TRUE(tool.feeds);
        EXPECT_EQ(tool.feeds->size(), 7u);
        expectFeeds(CAMFeeds{tool.rpm, tool.feed, tool.plunge, {}, {}}, rows[i].rpm, rows[i].feed, rows[i].plunge,
                    rows[i].name);
    }
}

TEST(CAMTool, CuttingDataOfTheBuiltInTools) {
    const CAMFeeds steel = builtIn(1).cuttingData(CAMMaterial::mildSteel, std::nullopt);
    expectFeeds(steel, 4244, 204, 68, "mild steel");
    EXPECT_EQ(steel.vc, 80);
    EXPECT_DOUBLE_EQ(*steel.fz, 0.024);
    expectFeeds(builtIn(1).cuttingData(CAMMaterial::mildSteel, 3000), 3000, 144, 48, "mild steel capped");
    expectFeeds(builtIn(1).cuttingData(CAMMaterial::aluminium, 24000), 13263, 796, 265, "aluminium, cap not binding");
    expectFeeds(builtIn(4).cuttingData(CAMMaterial::mdf, std::nullopt), 19099, 3209, 3209, "drill in mdf");
    expectFeeds(builtIn(1).cuttingData(std::nullopt, std::nullopt), 13263, 796, 265, "no material reads aluminium");
}

TEST(CAMTool, CuttingDataOfAToolWithoutAFeedsTable) {
    const CAMTool tool = plainTool(10000, 1000, 2, 6);
    const CAMFeeds own = tool.cuttingData(std::nullopt, std::nullopt);
    expectFeeds(own, 10000, 1000, 500, "own numbers");
    EXPECT_FALSE(own.vc || own.fz);
    expectFeeds(tool.cuttingData(std::nullopt, 5000), 5000, 500, 250, "scaled by the cap");

    const CAMFeeds ply = tool.cuttingData(CAMMaterial::plywood, std::nullopt);
    expectFeeds(ply, 18000, 4320, 1440, "plywood");
    EXPECT_NEAR(*ply.vc, 339.29, 0.01);
    EXPECT_DOUBLE_EQ(*ply.fz, 0.12);

    // One flute and none give the same numbers.
    EXPECT_EQ(plainTool(10000, 1000, 1, 6).cuttingData(CAMMaterial::brass, 9000),
              plainTool(10000, 1000, 0, 6).cuttingData(CAMMaterial::brass, 9000));
    expectFeeds(plainTool(10000, 1000, 2, 0).cuttingData(CAMMaterial::hardwood, std::nullopt), 0, 0, 0, "no diameter");
}

TEST(CAMTool, AStoredEntryWithoutSurfaceSpeedIsUsedAsStored) {
    CAMTool tool = plainTool(10000, 1000, 2, 6);
    tool.feeds = std::map<std::string, CAMFeeds>{{"brass", CAMFeeds{9000, 700, 200, {}, {}}}};
    expectFeeds(tool.cuttingData(CAMMaterial::brass, std::nullopt), 9000, 700, 200, "as stored");
    expectFeeds(tool.cuttingData(CAMMaterial::brass, 4500), 4500, 350, 100, "capped proportionally");
    // A material the table lacks is scaled from the tool's own numbers.
    expectFeeds(tool.cuttingData(CAMMaterial::plywood, std::nullopt), 18000, 4320, 1440, "scaled");
}

TEST(CAMTool, RoundingIsHalfAwayFromZero) {
    // 36 rpm at 0.125 mm per tooth on one flute: a feed of exactly 4.5.
    CAMTool tool = plainTool(1000, 0, 1, 1);
    tool.feeds = std::map<std::string, CAMFeeds>{{"aluminium", CAMFeeds{0, 0, 0, 0.036 * std::numbers::pi, 0.125}}};
    const CAMFeeds f = tool.cuttingData(std::nullopt, std::nullopt);
    expectFeeds(f, 36, 5, 2, "halves");
}

TEST(CAMTool, JsonFormAndRequiredKeys) {
    CAMTool tool = builtIn(5);
    tool.tip = 0.5;
    tool.stickout = 18;
    EXPECT_EQ(CAMTool::fromJson(readJson(writeJson(tool.toJson()))), tool);
    Json plain = plainTool(1, 2, 2, 3).toJson();
    EXPECT_FALSE(plain.contains("feeds") || plain.contains("tip") || plain.contains("stickout"));
    EXPECT_EQ(plain["kind"], "endmill");
    for (const char* key : {"id", "name", "kind", "diameter", "flutes", "length", "rpm", "feed", "plunge"}) {
        Json missing = plain;
        missing.erase(key);
        EXPECT_THROW(CAMTool::fromJson(missing), JsonError) << key;
    }
    Json badKind = plain;
    badKind["kind"] = "router";
    EXPECT_THROW(CAMTool::fromJson(badKind), JsonError);
}

}  // namespace
}  // namespace morvo
