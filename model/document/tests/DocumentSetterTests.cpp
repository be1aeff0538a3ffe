#include <gtest/gtest.h>

#include <functional>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::makeFeature;

FastenerSize librarySize(std::string name) {
    return {std::move(name), 3, 3.6, 3.4, 2.5, 0.5, 6.8, 3.4, 6.4, {}, {}, {}};
}

// Rebuilds are counted; the fastener library lives in memory only.
struct Setters : ::testing::Test {
    int rebuilds = 0;
    std::shared_ptr<FastenerLibrary> library = std::make_shared<FastenerLibrary>();
    std::shared_ptr<Document> doc;

    // Called again for each case of a table: a fresh document and counts.
    void SetUp() override {
        rebuilds = 0;
        DocumentServices services;
        services.window.rebuild = [this](Document&) { ++rebuilds; };
        doc = Document::make(nullptr, std::move(services));
        doc->fastenerLibrary.set(library);
        Feature hole = makeFeature(1, Feature::Kind::hole);
        hole.holeSize = "M3";
        hole.holeStyle = HoleStyle::clearance;
        Feature extrude = makeFeature(2, Feature::Kind::extrude);
        extrude.value = 4;
        extrude.valueExpression = "width / 2";
        Feature loft = makeFeature(3, Feature::Kind::loft);
        doc->part().features.set(
            {hole, extrude, loft, makeFeature(4, Feature::Kind::shell), makeFeature(5, Feature::Kind::fillet)});
    }

    const Feature& feature(int id) const {
        for (const Feature& f : doc->part().features.get())
            if (f.id == id) return f;
        throw std::out_of_range("no feature");
    }
    int undoSteps() const { return static_cast<int>(doc->history.undoStack->size()); }
};

}  // namespace

TEST_F(Setters, ATypedValueReplacesTheExpression) {
    doc->part().variables.set({{"width", 10}});
    doc->setFeatureValue(2, true, 7);
    EXPECT_EQ(feature(2).value, 7);
    EXPECT_EQ(feature(2).valueExpression, std::nullopt);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rebuilds, 1);

    // The variable no longer moves it.
    doc->part().variables.set({{"width", 30}});
    doc->resolveExpressions();
    EXPECT_EQ(feature(2).value, 7);

    // Without its own step the change joins the caller's; an equal value
    // still rebuilds.
    doc->setFeatureValue(2, false, 7);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rebuilds, 2);
    doc->setFeatureValue(42, true, 1);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(Setters, HoleOptionsChangeOnceAndOnlyOnHoles) {
    struct Case {
        const char* what;
        std::function<void(Document&, int id)> set;
        std::function<bool(const Feature&)> changed;
    };
    const Case cases[] = {
        {"teardrop", [](Document& d, int id) { d.setHoleTeardrop(id, true); },
         [](const Feature& f) { return f.holeTeardrop; }},
        {"bridge layer", [](Document& d, int id) { d.setHoleBridgeLayer(id, true, 0.2); },
         [](const Feature& f) { return f.holeBridgeLayer == 0.2; }},
        {"style", [](Document& d, int id) { d.setHoleStyle(id, HoleStyle::counterbore); },
         [](const Feature& f) { return f.holeStyle == HoleStyle::counterbore; }},
        {"shipped size", [](Document& d, int id) { d.setHoleSize(id, "M5"); },
         [](const Feature& f) { return f.holeSize == "M5"; }},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        c.set(*doc, 2);  // not a hole
        c.set(*doc, 9);  // not there
        EXPECT_EQ(undoSteps(), 0);
        c.set(*doc, 1);
        c.set(*doc, 1);
        EXPECT_TRUE(c.changed(feature(1)));
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(rebuilds, 1);
        EXPECT_TRUE(doc->customFastenerSizes->empty());  // shipped sizes are not copied
    }
}

TEST_F(Setters, TurningTheBridgeOffStoresNoLayer) {
    doc->setHoleBridgeLayer(1, true, 0.3);
    doc->setHoleBridgeLayer(1, false, 0.3);
    doc->setHoleBridgeLayer(1, false, 0.25);
    EXPECT_EQ(feature(1).holeBridgeLayer, 0);
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(Setters, HoleSizesComeFromTheTablesAndLibrarySizesAreAdopted) {
    doc->setHoleSize(1, "M77 unheard of");
    EXPECT_EQ(feature(1).holeSize, "M3");
    EXPECT_EQ(undoSteps(), 0);

    ASSERT_EQ(library->add(librarySize("Shop M3")), std::nullopt);
    doc->setHoleSize(1, "Shop M3");
    EXPECT_EQ(feature(1).holeSize, "Shop M3");
    EXPECT_EQ(doc->customFastenerSizes.get(), (std::vector<FastenerSize>{librarySize("Shop M3")}));
    EXPECT_EQ(undoSteps(), 1);

    // One undo takes back both the size and its copy.
    doc->undo();
    EXPECT_EQ(feature(1).holeSize, "M3");
    EXPECT_TRUE(doc->customFastenerSizes->empty());
}

TEST_F(Setters, LoftRulingAndItsRefusals) {
    struct Case {
        int id;
        bool ruled;
        std::vector<int> sections;
        std::optional<std::string> error;
        bool ruledAfter;
        int undoSteps;
    };
    const Case cases[] = {
        {2, false, {}, "That is not a loft", true, 0},
        {9, false, {}, "That is not a loft", true, 0},
        {3,
         false,
         {},
         "A smooth loft needs a section in between to curve through — two profiles can only be joined straight",
         true,
         0},
        {3, true, {}, std::nullopt, true, 0},
        {3, false, {7}, std::nullopt, false, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        doc->part().features.edit([&](auto& features) { features[2].loftSectionIds = c.sections; });
        doc->setLoftRuled(c.ruled, c.id);
        EXPECT_EQ(doc->messages.errorMessage.get(), c.error);
        EXPECT_EQ(feature(3).loftIsRuled, c.ruledAfter);
        EXPECT_EQ(undoSteps(), c.undoSteps);
        EXPECT_EQ(rebuilds, c.undoSteps);
    }
}

TEST_F(Setters, AShellRowPutsItsThicknessOnTheModel) {
    int focused = 0;
    doc->services().window.focusViewport = [&](Document&) { ++focused; };
    doc->selection.selectedFaceNames.set({"F2|end"});
    doc->selection.selectedEdgeNames.set({"F2|e1"});

    doc->showShellParameters(5);  // a fillet
    EXPECT_EQ(doc->selection.treeParameterFeatureId.get(), std::nullopt);
    EXPECT_EQ(doc->selection.selectedFaceNames->size(), 1u);
    EXPECT_EQ(focused, 0);

    doc->showShellParameters(4);
    EXPECT_EQ(doc->selection.treeParameterFeatureId.get(), 4);
    EXPECT_TRUE(doc->selection.selectedFaceNames->empty());
    EXPECT_TRUE(doc->selection.selectedEdgeNames->empty());
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(undoSteps(), 0);
}

}  // namespace morvo
