#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::makeFeature;
using Kind = Feature::Kind;

// A document whose rebuilds are only counted, so the history verbs are seen
// on their own.
struct HistoryEdits : ::testing::Test {
    int rebuilds = 0;
    std::shared_ptr<Document> doc;

    // Called again for each case of a table: a fresh document and counts.
    void SetUp() override {
        rebuilds = 0;
        DocumentServices services;
        services.window.rebuild = [this](Document&) { ++rebuilds; };
        doc = Document::make(nullptr, std::move(services));
    }

    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Feature& feature : doc->part().features.get()) out.push_back(feature.id);
        return out;
    }
    std::vector<std::int64_t> sketchIds() const {
        std::vector<std::int64_t> out;
        for (const auto& sketch : doc->part().sketches.get()) out.push_back(sketch->id);
        return out;
    }
    int undoSteps() const { return static_cast<int>(doc->history.undoStack->size()); }

    // Sketch 1 on the top plane, sketch 2 twelve above it; features:
    // 1 sketch row S1, 2 extrude S1, 3 sketch row S2, 4 extrude S2,
    // 5 pattern of 4, 6 loft from S2 to S1 through S1.
    void twoSketches() {
        doc->part().sketches.set({std::make_shared<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xy, 0)),
                                  std::make_shared<Sketch>(2, SketchPlane::datum(SketchPlane::Base::xy, 12))});
        Feature extrude = makeFeature(2, Kind::extrude, 1);
        extrude.value = 5;
        Feature boss = makeFeature(4, Kind::extrude, 2);
        boss.value = 3;
        boss.op = MKBooleanOp::join;
        Feature loft = makeFeature(6, Kind::loft, 2);
        loft.secondSketchId = 1;
        loft.loftSectionIds = {1};
        Feature pattern = makeFeature(5, Kind::pattern);
        pattern.patternSource = 4;
        doc->part().features.set(
            {makeFeature(1, Kind::sketch, 1), extrude, makeFeature(3, Kind::sketch, 2), boss, pattern, loft});
    }
};

}  // namespace

TEST_F(HistoryEdits, DeletingKeepsTheMarkerUnderTheSameFeature) {
    struct Case {
        std::optional<std::int64_t> marker;
        int deleted;
        std::optional<std::int64_t> markerAfter;
    };
    const Case cases[] = {
        {3, 2, 2},                        // B goes: C stays the last active feature
        {3, 4, 3},                        // D lay below the marker
        {4, 4, 3},                        // the marker at the end follows the shorter list
        {std::nullopt, 2, std::nullopt},  // no marker stays no marker
        {9, 1, 3},                        // a marker past the end (from a file) is brought inside
    };
    for (const Case& c : cases) {
        SetUp();
        doc->part().features.set({makeFeature(1, Kind::fillet), makeFeature(2, Kind::fillet),
                                  makeFeature(3, Kind::fillet), makeFeature(4, Kind::fillet)});
        doc->part().rollbackIndex.set(c.marker);
        doc->deleteFeature(c.deleted);
        EXPECT_EQ(doc->part().rollbackIndex.get(), c.markerAfter) << "deleting " << c.deleted;
        EXPECT_EQ(doc->part().features->size(), 3u);
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(rebuilds, 1);
    }
}

TEST_F(HistoryEdits, DeletingASketchRowTakesItsFeaturesAndSketchAndOneUndoBringsThemBack) {
    twoSketches();
    doc->part().rollbackIndex.set(5);
    const auto before = doc->part().features.get();

    doc->deleteFeature(1);
    // The extrude drawn from sketch 1 goes with it; the loft that only
    // reaches sketch 1 as its second profile and section stays.
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(sketchIds(), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(doc->part().rollbackIndex.get(), 3);
    EXPECT_EQ(undoSteps(), 1);

    doc->undo();
    EXPECT_EQ(doc->part().features.get(), before);
    EXPECT_EQ(sketchIds(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(doc->part().rollbackIndex.get(), 5);
}

TEST_F(HistoryEdits, DeletingWritesThePendingAutosaveFirst) {
    doc->part().features.set({makeFeature(1, Kind::fillet), makeFeature(2, Kind::fillet)});
    std::vector<std::size_t> written;
    doc->files.autoSaver.writer = [&] {
        written.push_back(doc->part().features->size());
        return true;
    };
    doc->files.autoSaver.noteChange();
    doc->deleteFeature(2);
    EXPECT_EQ(written, (std::vector<std::size_t>{2}));  // the state before the deletion

    doc->deleteFeature(7);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(HistoryEdits, SuppressionFlipsAndUnknownIdsChangeNothing) {
    doc->part().features.set({makeFeature(1, Kind::fillet), makeFeature(2, Kind::fillet)});
    doc->toggleSuppressed(2);
    EXPECT_TRUE(doc->part().features.get()[1].suppressed);
    doc->toggleSuppressed(2);
    EXPECT_FALSE(doc->part().features.get()[1].suppressed);
    doc->toggleSuppressed(9);
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(HistoryEdits, TheRollbackMarkerAtTheEndIsNoMarker) {
    doc->part().features.set(
        {makeFeature(1, Kind::fillet), makeFeature(2, Kind::fillet), makeFeature(3, Kind::fillet)});
    doc->setRollbackIndex(3);
    EXPECT_EQ(doc->part().rollbackIndex.get(), std::nullopt);
    EXPECT_EQ(undoSteps(), 0);

    doc->setRollbackIndex(1);
    doc->setRollbackIndex(1);
    EXPECT_EQ(doc->part().rollbackIndex.get(), 1);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rebuilds, 1);

    doc->setRollbackIndex(std::nullopt);
    EXPECT_EQ(doc->part().rollbackIndex.get(), std::nullopt);
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(HistoryEdits, MovingAnswersAndRefusesInOrder) {
    struct Case {
        int id;
        int offset;
        std::string answer;
        std::vector<int> order;  // empty: unchanged
    };
    const Case cases[] = {
        {3, -1, "Moved Sketch 2 · Top (XY) +12", {1, 3, 2, 4, 5, 6}},
        {4, -1, "A sketch has to come before the feature that uses it", {}},
        {1, -1, "That is already first in the history", {}},
        {6, 1, "That is already last in the history", {}},
        {2, -1, "A sketch has to come before the feature that uses it", {}},
        {3, 1, "A sketch has to come before the feature that uses it", {}},
        {5, -1, "A pattern has to come after the feature it repeats", {}},
        {4, 1, "A pattern has to come after the feature it repeats", {}},
        {8, 1, "That feature is no longer here", {}},
        {2, 0, "", {}},
    };
    for (const Case& c : cases) {
        SetUp();
        twoSketches();
        const std::vector<int> before = ids();
        const bool movable = doc->canMoveFeature(c.id, c.offset);
        const std::string answer = doc->moveFeature(c.id, c.offset);
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(answer, c.answer);
        const bool moved = !c.order.empty();
        EXPECT_EQ(movable, moved);
        EXPECT_EQ(ids(), moved ? c.order : before);
        EXPECT_EQ(undoSteps(), moved ? 1 : 0);
        EXPECT_EQ(rebuilds, moved ? 1 : 0);
    }
}

TEST_F(HistoryEdits, MovingNamesTheFeatureByItsLabel) {
    twoSketches();
    EXPECT_EQ(doc->moveFeature(6, -1), "Moved Loft");
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 6, 5}));
    EXPECT_EQ(doc->moveFeature(3, -1), "Moved Sketch 2 · Top (XY) +12");
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 2, 4, 6, 5}));
    // A user name stands for the generated label.
    EXPECT_EQ(doc->renameFeature(2, "Base"), "Renamed to Base");
    EXPECT_EQ(doc->moveFeature(2, -1), "Moved Base");
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 6, 5}));
}

TEST_F(HistoryEdits, RenamingTrimsClearsAndIgnoresTheSameName) {
    doc->part().features.set({makeFeature(1, Kind::fillet)});
    struct Step {
        std::string typed;
        std::string answer;
        std::optional<std::string> stored;
        int undoSteps;
    };
    const Step steps[] = {
        {"  Mounting boss \n", "Renamed to Mounting boss", "Mounting boss", 1},
        {"Mounting boss", "", "Mounting boss", 1},
        {" \t\n", "Name cleared", std::nullopt, 2},
        {"", "", std::nullopt, 2},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(doc->renameFeature(1, step.typed), step.answer);
        EXPECT_EQ(doc->part().features.get()[0].name, step.stored);
        EXPECT_EQ(undoSteps(), step.undoSteps);
    }
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(rebuilds, 0);  // a name changes no geometry
    EXPECT_EQ(doc->renameFeature(5, "x"), "That feature is no longer here");
}

}  // namespace morvo
