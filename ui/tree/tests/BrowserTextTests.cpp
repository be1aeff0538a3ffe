// The tree's texts and orders, read from a document whose maps are set by hand.
#include "ui/tree/BrowserText.h"

#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "ui/tree/DocumentBrowser.h"

namespace morvo {
namespace {

using K = Feature::Kind;

TEST(BrowserText, BoardPartsSortByPrefixThenNumberAndTheSortIsStable) {
    EXPECT_EQ(designatorKey("R1A"), (DesignatorKey{"R", 0}));
    EXPECT_EQ(designatorKey("U"), (DesignatorKey{"U", 0}));
    EXPECT_EQ(designatorKey("C12"), (DesignatorKey{"C", 12}));

    std::vector<BoardListing::Component> parts = {{1, "R10", "10k", false},   {2, "R2", "1k", false},
                                                  {3, "C1", "100n", true},    {4, "U", "MCU", false},
                                                  {5, "R1A", "first", false}, {6, "R", "second", false}};
    std::vector<std::string> shown;
    for (const auto& c : sortedComponents(parts)) shown.push_back(c.refdes);
    // R1A and R both read R 0 and keep their listed order.
    EXPECT_EQ(shown, (std::vector<std::string>{"C1", "R1A", "R", "R2", "R10", "U"}));
}

TEST(BrowserText, CountedRowsTakeAnSExceptForOne) {
    EXPECT_EQ(countedRowText(1, "wall"), "1 wall");
    EXPECT_EQ(countedRowText(0, "wall"), "0 walls");
    EXPECT_EQ(countedRowText(2, "via"), "2 vias");
    EXPECT_EQ(countedRowText(1, "circuit"), "1 circuit");
}

TEST(BrowserText, PlanDevicesCountOnlyElectricalKindsAndShowForElectricalPlansOrCircuits) {
    PlanListing plan;
    EXPECT_FALSE(plan.showsElectrical());
    plan.electrical = true;
    EXPECT_TRUE(plan.showsElectrical());
    EXPECT_EQ(plan.devices(), 0);
    plan.fixtureKinds = {"receptacle", "toilet", "meter", "sink"};
    EXPECT_EQ(plan.devices(), 2);
    plan.electrical = false;
    plan.circuits = 1;
    EXPECT_TRUE(plan.showsElectrical());
}

TEST(BrowserText, RowsSplitIntoModelAndMachiningWithTheirHistoryIndex) {
    std::vector<Feature> features = {test::makeFeature(1, K::sketch), test::makeFeature(2, K::camSetup),
                                     test::makeFeature(3, K::extrude, 1), test::makeFeature(4, K::camPocket)};
    auto model = modelRows(features);
    auto cam = camRows(features);
    ASSERT_EQ(model.size(), 2u);
    ASSERT_EQ(cam.size(), 2u);
    EXPECT_EQ(model[1].index, 2);
    EXPECT_EQ(model[1].feature.id, 3);
    EXPECT_EQ(cam[1].index, 3);

    const Feature plain = test::makeFeature(1, K::extrude);
    EXPECT_TRUE(rowInModel(5, std::nullopt, plain));
    EXPECT_TRUE(rowInModel(1, 2, plain));
    EXPECT_FALSE(rowInModel(2, 2, plain));
    EXPECT_FALSE(rowInModel(0, std::nullopt, test::makeFeature(1, K::extrude).suppress()));
}

TEST(BrowserText, TheWarningIsTheFirstMessageFoundAndRedWhenMachiningNamesTheFeature) {
    auto doc = test::syncDocument();
    EXPECT_FALSE(rowWarning(*doc, 7));
    doc->messages.unbuiltFeatures.set({{7, "did not build"}});
    doc->machining.camWarnings.set({{7, "tool too long"}});
    EXPECT_EQ(rowWarning(*doc, 7), (RowWarning{"did not build", true}));
    doc->messages.unbuiltFeatures.set({});
    doc->machining.camWarnings.set({});
    doc->messages.featureWarnings.set({{7, "thin wall"}});
    EXPECT_EQ(rowWarning(*doc, 7), (RowWarning{"thin wall", false}));
    doc->machining.toolpathErrors.set({{7, "no path"}});
    EXPECT_EQ(rowWarning(*doc, 7), (RowWarning{"no path", true}));
}

TEST(BrowserText, AnOperationWithAnUnknownToolAndNoDiameterShowsTheDrillForm) {
    auto doc = test::syncDocument();
    const Feature op = test::makeFeature(4, K::camDrill);
    EXPECT_FALSE(jobLine(*doc, op));
    Toolpath path;
    path.toolId = 987654;
    doc->machining.toolpaths.set({{4, path}});
    EXPECT_EQ(jobLine(*doc, op), "0:00 · drill ⌀0.00");
    // No setup, so no stock box and no stock line.
    EXPECT_FALSE(stockLine(*doc));
}

TEST(BrowserText, TheStockLineGivesTheBoxAndANamedMaterialInLowerCase) {
    auto doc = test::blockDocument(5);
    doc->setUpStock(CAMOrigin::topFrontLeft, CAMMaterial::mildSteel, std::nullopt, std::nullopt, std::nullopt,
                    {0, 0, 0}, std::nullopt, std::nullopt);
    EXPECT_EQ(stockLine(*doc), "10 × 10 × 5 · mild steel");
    auto features = doc->part().features.get();
    for (Feature& f : features)
        if (f.kind == K::camSetup) f.cam->material = "unobtainium";
    doc->part().features.set(features);
    EXPECT_EQ(stockLine(*doc), "10 × 10 × 5");
}

}  // namespace
}  // namespace morvo
