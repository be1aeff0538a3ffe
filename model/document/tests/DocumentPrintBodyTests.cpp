#include <gtest/gtest.h>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using Kind = LayerChange::Kind;
using test::Corners;

// A 20 × 10 × 5 block (features 1, 2) with two 4 × 4 pockets 2 deep, each a
// sketch and a cut (features 3, 4 and 5, 6).
std::shared_ptr<Document> pocketedBlock() {
    auto doc = test::blockDocument(5, {Corners{0, 0, 20, 10}});
    for (const Corners& pocket : {Corners{2, 2, 6, 6}, Corners{10, 2, 14, 6}}) {
        test::rectangleSketch(*doc, {pocket}, 3);
        EXPECT_TRUE(doc->addExtrude(2, MKBooleanOp::cut)) << doc->messages.errorMessage->value_or("");
        doc->exitSketch();
    }
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 1000 - 2 * 32, 1e-6);
    return doc;
}

void bindLayerChange(Document& doc, Kind kind, int featureId) {
    LayerChange change;
    change.id = static_cast<int>(doc.layerChanges->size()) + 1;
    change.kind = kind;
    change.featureId = featureId;
    doc.layerChanges.edit([&](std::vector<LayerChange>& list) { list.push_back(change); });
}

TEST(PrintBody, NothingLeftOutPrintsTheCurrentShape) {
    auto doc = pocketedBlock();
    EXPECT_EQ(doc->printBody(), nullptr);
    // A colour change bound to a feature leaves it in.
    bindLayerChange(*doc, Kind::colour, 4);
    EXPECT_EQ(doc->printBody(), nullptr);

    const auto simulation = doc->runPrintCheck(PrintSimulation::Settings{});
    ASSERT_TRUE(simulation) << doc->messages.errorMessage->value_or("");
    EXPECT_EQ(simulation->layers.size(), 25u);
}

TEST(PrintBody, APauseLeavesOutItsFeatureAndReplaysWhatFollows) {
    auto doc = pocketedBlock();
    bindLayerChange(*doc, Kind::pause, 4);
    const MKShapeRef body = doc->printBody();
    ASSERT_TRUE(body);
    EXPECT_NEAR(MKKernel::volumeOf(body), 1000 - 32, 1e-6);
}

TEST(PrintBody, APauseOnTheLastFeatureTakesTheCachedShapeBeforeIt) {
    auto doc = pocketedBlock();
    bindLayerChange(*doc, Kind::pause, 6);
    const auto& cache = doc->rebuildState.replayCache.get();
    ASSERT_EQ(cache.size(), 6u);
    EXPECT_EQ(doc->printBody(), cache[4].shape);
}

TEST(PrintCheck, WithoutASolidThereIsNothingToPrintAndKernelRefusalsPassThrough) {
    auto empty = test::syncDocument();
    EXPECT_FALSE(empty->runPrintCheck(PrintSimulation::Settings{}));
    EXPECT_EQ(empty->messages.errorMessage.get(), "There is no solid to print");

    auto doc = test::blockDocument(5);
    PrintSimulation::Settings tooThin;
    tooThin.layerHeight = 0.001;
    EXPECT_FALSE(doc->runPrintCheck(tooThin));
    EXPECT_EQ(doc->messages.errorMessage.get(), "A layer has to be between 0.01 and 10 mm");
}

}  // namespace
}  // namespace morvo
