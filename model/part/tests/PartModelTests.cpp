#include "model/part/PartModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace morvo;

TEST(PartModel, StartsEmpty) {
    PartModel part;
    EXPECT_TRUE(part.sketches->empty());
    EXPECT_TRUE(part.features->empty());
    EXPECT_EQ(part.nextSketchId.get(), 1);
    EXPECT_EQ(part.nextFeatureId.get(), 1);
    EXPECT_FALSE(part.rollbackIndex.get());
    EXPECT_TRUE(part.variables->empty());
    EXPECT_FALSE(part.partMaterialId.get());
    EXPECT_TRUE(part.bodyColours->empty() && part.bodyNames->empty() && part.hiddenBodies->empty());
}

TEST(PartModel, NotificationRules) {
    PartModel part;
    int sketchChanges = 0, variableChanges = 0, hiddenChanges = 0, featureChanges = 0;
    auto s1 = part.sketches.observe([&] { ++sketchChanges; });
    auto s2 = part.variables.observe([&] { ++variableChanges; });
    auto s3 = part.hiddenBodies.observe([&] { ++hiddenChanges; });
    auto s4 = part.features.observe([&] { ++featureChanges; });

    part.hiddenBodies.set({"body-1"});
    part.hiddenBodies.set({"body-1"});
    EXPECT_EQ(hiddenChanges, 1);

    // Sketches and variables tell on every assignment, equal or not.
    part.sketches.set({std::shared_ptr<Sketch>()});
    part.sketches.set(part.sketches.get());
    EXPECT_EQ(sketchChanges, 2);
    part.variables.set({{"width", 20}});
    part.variables.set({{"width", 20}});
    EXPECT_EQ(variableChanges, 2);

    Feature extrude;
    extrude.id = 1;
    extrude.kind = Feature::Kind::extrude;
    part.features.set({extrude});
    part.features.set({extrude});
    EXPECT_EQ(featureChanges, 1);
    extrude.value = 5;
    part.features.set({extrude});
    EXPECT_EQ(featureChanges, 2);
}

TEST(PartModel, CountersAreCheckedAndNeverReused) {
    PartModel part;
    EXPECT_EQ(part.takeSketchId(), 1);
    EXPECT_EQ(part.takeSketchId(), 2);
    EXPECT_EQ(part.takeFeatureId(), 1);
    EXPECT_EQ(part.nextSketchId.get(), 3);

    part.nextFeatureId.set(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(part.takeFeatureId(), SketchError);
    EXPECT_EQ(part.nextFeatureId.get(), std::numeric_limits<std::int64_t>::max());
}
