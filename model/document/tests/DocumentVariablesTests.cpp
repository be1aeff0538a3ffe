#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::makeFeature;
using test::syncDocument;
using Kind = Feature::Kind;

}  // namespace

TEST(DocumentVariables, TheFirstOfTwoEqualNamesStands) {
    auto doc = syncDocument();
    doc->part().variables.set({{"w", 10}, {"h", 3}, {"w", 99}});
    auto values = doc->variableValues();
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values["w"], 10);
    EXPECT_EQ(values["h"], 3);
}

TEST(DocumentVariables, SettingAppendsThenChangesInPlaceWithOneUndoStepEach) {
    auto doc = syncDocument();
    doc->part().variables.set({{"a", 1}});
    doc->setVariable("w", 40);
    EXPECT_EQ(doc->part().variables.get(), (std::vector<PartVariable>{{"a", 1}, {"w", 40}}));
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), 1);

    doc->setVariable("w", 5);
    EXPECT_EQ(doc->part().variables.get(), (std::vector<PartVariable>{{"a", 1}, {"w", 5}}));
    EXPECT_EQ(doc->history.undoStack->size(), 2u);
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), 2);

    // Names are taken exactly: case and blanks make another variable.
    doc->setVariable("W ", 7);
    EXPECT_EQ(doc->part().variables->size(), 3u);
}

TEST(DocumentVariables, RemovingTakesEveryEntryOfTheNameAndNothingWhenAbsent) {
    auto doc = syncDocument();
    doc->part().variables.set({{"w", 1}, {"h", 2}, {"w", 3}});
    doc->removeVariable("q");
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), 0);

    doc->removeVariable("w");
    EXPECT_EQ(doc->part().variables.get(), (std::vector<PartVariable>{{"h", 2}}));
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(doc->rebuildState.rebuildGeneration.get(), 1);
}

TEST(DocumentVariables, ExpressionsFollowVariablesAndEarlierFeatures) {
    auto doc = syncDocument();
    // Rows with no sketch build nothing: only their values and expressions count.
    doc->part().features.set({makeFeature(2, Kind::extrude, {}, 1).withExpression("Extrude3 + 1"),
                              makeFeature(3, Kind::extrude).withExpression("w*2"),
                              makeFeature(5, Kind::extrude).withExpression("Extrude3 + 1")});
    doc->setVariable("w", 40);
    const auto& features = doc->part().features.get();
    EXPECT_EQ(features[1].value, 80);
    EXPECT_EQ(features[2].value, 81);
    // A feature standing before Extrude3 cannot see it, and keeps its value.
    EXPECT_EQ(features[0].value, 1);
    EXPECT_EQ(doc->rebuildState.expressionWarning.get(), "Cannot resolve Extrude2 = Extrude3 + 1");

    doc->setVariable("w", 50);
    EXPECT_EQ(doc->part().features.get()[1].value, 100);
    EXPECT_EQ(doc->part().features.get()[2].value, 101);

    EXPECT_EQ(doc->expressionNames(), (std::vector<std::pair<std::string, double>>{
                                          {"w", 50}, {"Extrude2", 1}, {"Extrude3", 100}, {"Extrude5", 101}}));
}

TEST(DocumentVariables, TheWarningNamesEveryFailureAndClearsOnceAllResolve) {
    auto doc = syncDocument();
    doc->part().features.set({makeFeature(3, Kind::extrude, {}, 4).withExpression("q+1"),
                              makeFeature(4, Kind::extrude, {}, 6).withExpression("   "),
                              makeFeature(6, Kind::extrude, {}, 9).withExpression(""),
                              makeFeature(7, Kind::extrude, {}, 2)});
    doc->resolveExpressions();
    EXPECT_EQ(doc->rebuildState.expressionWarning.get(),
              "2 expressions cannot be resolved: Extrude3 = q+1, Extrude4 =    ");
    // Unresolved values stay; an empty expression counts as none.
    EXPECT_EQ(doc->part().features.get()[0].value, 4);
    EXPECT_EQ(doc->part().features.get()[2].value, 9);

    doc->part().features.edit([](auto& features) { features[1].valueExpression = "2"; });
    doc->resolveExpressions();
    EXPECT_EQ(doc->rebuildState.expressionWarning.get(), "Cannot resolve Extrude3 = q+1");

    doc->part().variables.set({{"q", 1}});
    doc->resolveExpressions();
    EXPECT_FALSE(doc->rebuildState.expressionWarning->has_value());
    EXPECT_EQ(doc->part().features.get()[0].value, 2);
}

TEST(DocumentVariables, ExpressionNamesCapitaliseTheStoredKindName) {
    Feature feature;
    feature.id = 12;
    feature.kind = Feature::Kind::mirrorBody;
    EXPECT_EQ(feature.expressionName(), "MirrorBody12");
    feature.id = 4;
    feature.kind = Feature::Kind::camSetup;
    EXPECT_EQ(feature.expressionName(), "CamSetup4");
}

}  // namespace morvo
