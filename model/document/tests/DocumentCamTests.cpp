#include <gtest/gtest.h>

#include "model/document/DocumentServices.h"
#include "model/document/StatusLines.h"
#include "model/document/tests/CamTestSupport.h"
#include "model/part/PartModel.h"

namespace morvo {
namespace {

using namespace test;
using Kind = Feature::Kind;

void expectBox(const std::optional<CAMStock>& stock, MKVec3 min, MKVec3 max) {
    ASSERT_TRUE(stock);
    const double tolerance = 1e-6;  // the kernel's box may carry its own tolerance
    EXPECT_NEAR(stock->min.x, min.x, tolerance);
    EXPECT_NEAR(stock->min.y, min.y, tolerance);
    EXPECT_NEAR(stock->min.z, min.z, tolerance);
    EXPECT_NEAR(stock->max.x, max.x, tolerance);
    EXPECT_NEAR(stock->max.y, max.y, tolerance);
    EXPECT_NEAR(stock->max.z, max.z, tolerance);
}

Toolpath pathWithTool(int toolId, double length, double feed) {
    Toolpath path;
    path.toolId = toolId;
    Toolpath::Move cut;
    cut.kind = Toolpath::Move::Kind::feed;
    cut.to = {length, 0, 0};
    cut.feed = feed;
    path.moves.push_back(cut);
    return path;
}

TEST(DocumentCam, WithoutASetupTheDefaultsApply) {
    auto doc = camBlock();
    EXPECT_FALSE(doc->camSetupFeature());
    EXPECT_FALSE(doc->camStock());
    EXPECT_FALSE(doc->stockSizeWarning());
    EXPECT_EQ(doc->camClearance(), 5);
    EXPECT_EQ(doc->camSpindleCap(), 24000);
    EXPECT_EQ(doc->camRapidRate(), 3000);
    // The 3 mm endmill wants 26526 rpm in aluminium; the default cap holds it.
    const CAMFeeds feeds = doc->toolCuttingData(CAMTool::builtIn()[1]);
    EXPECT_EQ(feeds.rpm, 24000);
    EXPECT_EQ(feeds.feed, 720);
    EXPECT_FALSE(doc->stockAboveFace(topFace(*doc)));
    EXPECT_EQ(doc->clearanceAboveFace(topFace(*doc)), 5);
}

TEST(DocumentCam, StockBoxes) {
    const struct {
        const char* what;
        MKVec3 margin;
        std::optional<MKVec3> size;
        std::optional<double> rounding;
        MKVec3 min, max;
    } cases[] = {
        {"margin", {2, 2, 1}, {}, {}, {-2, -2, -1}, {52, 32, 11}},
        {"rounded", {2, 2, 1}, {}, 5, {-2.5, -2.5, -4}, {52.5, 32.5, 11}},
        {"fixed size", {2, 2, 1}, MKVec3{60, 40, 15}, 5, {-5, -5, -4}, {55, 35, 11}},
        {"size with a zero side", {2, 2, 1}, MKVec3{60, 40, 0}, {}, {-2, -2, -1}, {52, 32, 11}},
        {"rounding already met", {0, 0, 0}, {}, 10, {0, 0, 0}, {50, 30, 10}},
    };
    auto doc = camBlock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->setUpStock(CAMOrigin::topCentre, std::nullopt, std::nullopt, std::nullopt, std::nullopt, c.margin, c.size,
                        c.rounding);
        expectBox(doc->camStock(), c.min, c.max);
        EXPECT_EQ(doc->camStock()->origin, CAMOrigin::topCentre);
    }
}

TEST(DocumentCam, TooSmallStockIsNamedAxisByAxis) {
    auto doc = camBlock();
    doc->setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {0, 0, 1},
                    MKVec3{40, 40, 10}, std::nullopt);
    EXPECT_EQ(doc->stockSizeWarning(), "The stock is smaller than the part — 10.0 short in X, 1.0 short in Z");
    doc->setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {0, 0, 1},
                    MKVec3{50, 20, 11}, std::nullopt);
    EXPECT_EQ(doc->stockSizeWarning(), "The stock is smaller than the part — 10.0 short in Y");
    setUpMargin(*doc, {1, 1, 1});
    EXPECT_FALSE(doc->stockSizeWarning());
}

TEST(DocumentCam, SettingUpTwiceReplacesTheWholeRecord) {
    auto doc = camBlock();
    const std::size_t before = doc->undoDepth();
    const int id = doc->setUpStock(CAMOrigin::bottomCentre, CAMMaterial::mildSteel, 8, 10000, 6000, {1, 1, 1},
                                   MKVec3{60, 40, 15}, 5);
    EXPECT_EQ(doc->setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              {2, 2, 2}, std::nullopt, std::nullopt),
              id);
    EXPECT_EQ(doc->undoDepth(), before + 2);
    int setups = 0;
    for (const Feature& f : doc->part().features.get()) setups += f.kind == Kind::camSetup;
    EXPECT_EQ(setups, 1);
    CAMParameters expected;
    expected.stockMargin = MKVec3{2, 2, 2};
    expected.origin = CAMOrigin::topFrontLeft;
    EXPECT_EQ(doc->camSetupFeature()->cam, expected);
    EXPECT_EQ(doc->camClearance(), 5);

    doc->undo();
    EXPECT_EQ(doc->camSetupFeature()->cam->material, "mildSteel");
    EXPECT_EQ(doc->camSpindleCap(), 10000);
    EXPECT_EQ(doc->camClearance(), 8);
    EXPECT_EQ(doc->camRapidRate(), 6000);
    // The material and the cap reach the tool's cutting data.
    EXPECT_EQ(doc->toolCuttingData(CAMTool::builtIn()[0]).rpm, 4244);
}

TEST(DocumentCam, ASetupLandsAtTheRollbackMarker) {
    auto doc = camBlock();
    doc->setRollbackIndex(1);
    const int id = setUpMargin(*doc, {0, 0, 0});
    ASSERT_EQ(doc->part().features->size(), 3u);
    EXPECT_EQ(doc->part().features.get()[1].id, id);
    EXPECT_EQ(doc->part().rollbackIndex.get(), 2);
}

TEST(DocumentCam, StockAboveAFace) {
    auto doc = camBlock();
    setUpMargin(*doc, {0, 0, 4});
    const std::string top = topFace(*doc);
    ASSERT_FALSE(top.empty());
    // The kernel's box carries its tolerance of 1e-7.
    EXPECT_NEAR(*doc->stockAboveFace(top), 4, 1e-6);
    EXPECT_NEAR(doc->clearanceAboveFace(top), 9, 1e-6);
    EXPECT_FALSE(doc->stockAboveFace("no such face"));
    EXPECT_EQ(doc->clearanceAboveFace("no such face"), 5);
}

TEST(DocumentCam, JobTotalsAndOperationTimes) {
    auto doc = camBlock();
    doc->setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, std::nullopt, 6000, {0, 0, 0}, std::nullopt,
                    std::nullopt);
    EXPECT_EQ(doc->camJobTotals().toolChanges, 0);
    EXPECT_EQ(doc->camJobTotals().minutes, 0);
    // Features 10 to 13 in history order use tools 1, 1, 2, 1; the map's own
    // order (by id) is not the job's.
    doc->part().features.edit([](std::vector<Feature>& features) {
        for (int id : {13, 11, 12, 10}) features.push_back(makeFeature(id, Kind::camContour));
    });
    doc->machining.toolpaths.set({{13, pathWithTool(1, 500, 1000)},
                                  {11, pathWithTool(1, 1000, 1000)},
                                  {12, pathWithTool(2, 2000, 1000)},
                                  {10, pathWithTool(1, 500, 500)}});
    const CamJobTotals totals = doc->camJobTotals();
    EXPECT_EQ(totals.toolChanges, 2);
    EXPECT_DOUBLE_EQ(totals.minutes, 0.5 + 1 + 2 + 1);
    EXPECT_DOUBLE_EQ(totals.cuttingLength, 4000);
    EXPECT_DOUBLE_EQ(*doc->operationMinutes(12), 2);
    EXPECT_FALSE(doc->operationMinutes(99));
}

TEST(DocumentCam, TheStatusLineAndTheReplayReadTheStock) {
    auto doc = camBlock();
    EXPECT_EQ(doc->camStatusLine(), "Set up the stock to begin");
    setUpMargin(*doc, {1, 1, 1});
    EXPECT_EQ(doc->camStatusLine(), "Stock 52 × 32 × 12 mm · pick a face and add an operation");
    EXPECT_FALSE(doc->machining.plannedWithoutStock.get());
}

TEST(DocumentCam, EveryCamRecordSurvivesTheFile) {
    auto doc = camBlock();
    doc->setUpStock(CAMOrigin::bottomCentre, CAMMaterial::plywood, 7, 18000, std::nullopt, {1, 2, 3}, MKVec3{70, 40, 0},
                    2.5);
    ASSERT_TRUE(doc->addContourOperation(topFace(*doc), 1, 3, 1, true, 2, 0.2, 500, Document::ContourTabs{3, 5, 1}, 4,
                                         "holes"));
    ASSERT_TRUE(doc->addManualOperation("raw", "M8", 0));
    const std::string text = writeJson(doc->makeDocumentFile().toJson());
    auto reopened = syncDocument();
    reopened->applyDocumentFile(DocumentFile::fromJson(readJson(text)));
    EXPECT_EQ(reopened->part().features.get(), doc->part().features.get());
    EXPECT_EQ(reopened->camSetupFeature()->cam->material, "plywood");
}

}  // namespace
}  // namespace morvo
