#include <gtest/gtest.h>

#include "exchange/threemf/Export3MF.h"
#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using Kind = LayerChange::Kind;

TEST(DocumentLayerChanges, ColourChangesSnapUpToTheNextLayerBoundaryInHeightOrder) {
    auto doc = test::blockDocument(10);
    ASSERT_EQ(doc->addColourChange("#c8102e", 2.05), 1);
    ASSERT_EQ(doc->addColourChange("C8102E", 2.0), 2);
    ASSERT_EQ(doc->addColourChange("#0057B8", 1.99), 3);
    const auto& list = doc->layerChanges.get();
    EXPECT_EQ(list[0], (LayerChange{1, Kind::colour, std::nullopt, 2.05, "#C8102E", "load the red filament"}));
    // Without its "#" the text matches no named colour and is named as typed.
    EXPECT_EQ(list[1].colour, "C8102E");
    EXPECT_EQ(list[1].note, "load the C8102E filament");
    EXPECT_EQ(list[2].note, "load the blue filament");

    const auto placed = doc->layerChangeHeights(0.2);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].change.id, 3);
    EXPECT_NEAR(placed[0].z, 2.0, 1e-9);
    // Equal heights keep the order they were added in.
    EXPECT_EQ(placed[1].change.id, 1);
    EXPECT_EQ(placed[2].change.id, 2);
    EXPECT_NEAR(placed[1].z, 2.2, 1e-9);
    EXPECT_NEAR(placed[2].z, 2.2, 1e-9);

    const auto events = doc->layerEvents(0.2);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].isColourChange);
    EXPECT_EQ(events[0].colour, "#0057B8");
    EXPECT_EQ(events[0].note, "load the blue filament");

    EXPECT_TRUE(doc->layerChangeHeights(0).empty());
    EXPECT_TRUE(doc->layerChangeHeights(-0.2).empty());
}

TEST(DocumentLayerChanges, RefusalsLeaveTheirSentenceAndChangeNothing) {
    auto empty = test::syncDocument();
    EXPECT_FALSE(empty->addColourChange("#C8102E", 2));
    EXPECT_EQ(empty->messages.errorMessage.get(), "There is no part");

    auto doc = test::blockDocument(10);
    const auto depth = doc->undoDepth();
    for (double height : {0.0, 10.0, -1.0, 12.0}) {
        EXPECT_FALSE(doc->addColourChange("#C8102E", height));
        EXPECT_EQ(doc->messages.errorMessage.get(), "A change has to be part way up \u2014 between 0 and 10.00 mm");
    }
    for (const char* text : {"red", "#C8102", "##C8102E", "#C8102EE", "#G8102E"}) {
        EXPECT_FALSE(doc->addColourChange(text, 5));
        EXPECT_EQ(doc->messages.errorMessage.get(), std::string(text) + " is not a colour");
    }
    EXPECT_TRUE(doc->layerChanges->empty());
    EXPECT_EQ(doc->undoDepth(), depth);

    // A later success clears the old sentence.
    EXPECT_TRUE(doc->addColourChange("#43b02a", 5));
    EXPECT_FALSE(doc->messages.errorMessage.get());
}

TEST(DocumentLayerChanges, StoredEntriesThatCannotBePlacedAreLeftOutAndPausesFollowTheirFeature) {
    auto doc = test::blockDocument(10);
    doc->layerChanges.set({
        {1, Kind::colour, std::nullopt, 10.0, "#C8102E", "at the top"},
        {2, Kind::colour, 2, std::nullopt, "#C8102E", "no height"},
        {3, Kind::pause, std::nullopt, 4.0, std::nullopt, "no feature"},
        {4, Kind::pause, 99, std::nullopt, std::nullopt, "gone"},
        {5, Kind::pause, 2, 1.0, std::nullopt, "drop the magnet in"},
        {6, Kind::colour, 2, 3.0, "#0057B8", "placed by height"},
    });
    const auto placed = doc->layerChangeHeights(0.2);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].change.id, 6);
    EXPECT_NEAR(placed[0].z, 3.2, 1e-9);
    // The extrude's top face is at 10: a pause there lands one layer up.
    EXPECT_EQ(placed[1].change.id, 5);
    EXPECT_NEAR(placed[1].z, 10.2, 1e-9);
    EXPECT_EQ(doc->pausedFeatureIds(), (std::set<int>{2, 99}));
    const auto events = doc->layerEvents(0.2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].isColourChange);
    EXPECT_EQ(events[1].colour, "");
    EXPECT_EQ(events[1].note, "drop the magnet in");
}

TEST(DocumentLayerChanges, RemovingTakesOneUndoStepAndAnUnknownIdNone) {
    auto doc = test::blockDocument(10);
    doc->layerChanges.set({{1, Kind::colour, std::nullopt, 2.0, "#C8102E", "a"},
                           {4, Kind::colour, std::nullopt, 3.0, "#C8102E", "b"},
                           {1, Kind::colour, std::nullopt, 4.0, "#C8102E", "c"}});
    EXPECT_EQ(doc->addColourChange("#FFC72C", 5), 5);
    const auto depth = doc->undoDepth();
    doc->removeLayerChange(7);
    EXPECT_EQ(doc->undoDepth(), depth);
    EXPECT_EQ(doc->layerChanges->size(), 4u);
    doc->removeLayerChange(1);
    EXPECT_EQ(doc->undoDepth(), depth + 1);
    ASSERT_EQ(doc->layerChanges->size(), 2u);
    EXPECT_EQ(doc->layerChanges.get()[0].id, 4);
    EXPECT_EQ(doc->layerChanges.get()[1].id, 5);
    doc->undo();
    EXPECT_EQ(doc->layerChanges->size(), 4u);
}

TEST(DocumentPrintCheck, RunsAfterEachRebuildWhileShownTintsTheFindingsAndClearsWhenSwitchedOff) {
    auto doc = test::syncDocument();
    doc->printing.showsPrintCheck.set(true);
    doc->refreshPrintCheck();
    EXPECT_FALSE(doc->printing.printCheck.get());

    // A 0.5 mm plate standing on the bed: the rebuild runs the check, and
    // the plate's two big sides are thin.
    test::addBlock(*doc, 10, {test::Corners{0, 0, 20, 0.5}});
    const auto& check = doc->printing.printCheck.get();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->overhang, 45);
    EXPECT_EQ(check->minimumWall, 0.8);
    EXPECT_EQ(check->thinWalls().size(), 2u);
    const auto& flagged = doc->renderer().flaggedFaces;
    ASSERT_EQ(flagged.size(), check->findings.size());
    for (std::size_t i = 0; i < flagged.size(); ++i) {
        EXPECT_EQ(flagged[i].faceId, check->findings[i].faceId);
        EXPECT_EQ(flagged[i].rgba, (std::array<float, 4>{0.95f, 0.62f, 0.22f, 1.0f}));
    }

    // Unchanged: no second notice. A new threshold waits for the next refresh.
    const auto notices = doc->printing.printCheck.notifications();
    doc->refreshPrintCheck();
    EXPECT_EQ(doc->printing.printCheck.notifications(), notices);
    doc->printing.printCheckWall.set(0.4);
    EXPECT_EQ(doc->printing.printCheck.get()->minimumWall, 0.8);
    doc->refreshPrintCheck();
    EXPECT_EQ(doc->printing.printCheck.get()->minimumWall, 0.4);
    EXPECT_TRUE(doc->printing.printCheck.get()->findings.empty());
    EXPECT_TRUE(doc->renderer().flaggedFaces.empty());

    doc->printing.printCheckWall.set(0.8);
    doc->refreshPrintCheck();
    EXPECT_FALSE(doc->renderer().flaggedFaces.empty());
    doc->printing.showsPrintCheck.set(false);
    doc->refreshPrintCheck();
    EXPECT_FALSE(doc->printing.printCheck.get());
    EXPECT_TRUE(doc->renderer().flaggedFaces.empty());
}

}  // namespace
}  // namespace morvo
