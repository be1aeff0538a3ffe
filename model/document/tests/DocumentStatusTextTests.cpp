#include <gtest/gtest.h>

#include <set>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/StatusLines.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::makeFeature;

std::shared_ptr<Document> quietDocument() {
    DocumentServices services;
    services.window.rebuild = [](Document&) {};
    return Document::make(nullptr, std::move(services));
}

Document::ArmedText text(std::string words, bool emboss) {
    Document::ArmedText armed;
    armed.text = std::move(words);
    armed.emboss = emboss;
    return armed;
}

Document::ArmedLattice lattice(LatticeStyle style) {
    Document::ArmedLattice armed;
    armed.style = style;
    return armed;
}

Json planWith(int walls, int rooms) {
    Json plan{{"walls", Json::array()}, {"rooms", Json::array()}};
    for (int i = 0; i < walls; ++i) plan["walls"].push_back(Json{{"id", i + 1}});
    for (int i = 0; i < rooms; ++i) plan["rooms"].push_back(Json{{"id", i + 1}});
    return plan;
}

}  // namespace

TEST(StatusText, ArmedToolsPromptWithLinuxKeyNames) {
    struct Case {
        std::function<void(Document&)> arm;
        std::string status;
    };
    const Case cases[] = {
        {[](Document& d) {
             d.tools.armedHole.set(Document::ArmedHole{"M4", HoleStyle::closeFit});
         },
         "Hole M4 close fit — click a flat face for each hole · on the grid, Alt free · Esc puts it down"},
        {[](Document& d) {
             d.tools.armedHole.set(Document::ArmedHole{"#8", HoleStyle::heatSet});
         },
         "Hole #8 heat-set insert — click a flat face for each hole · on the grid, Alt free · Esc puts it down"},
        {[](Document& d) { d.tools.armedText.set(text("V2", true)); },
         "Emboss “V2” — click a flat face to place it · on the grid, Alt free · Esc puts it down"},
        {[](Document& d) { d.tools.armedText.set(text("Lot 7", false)); },
         "Engrave “Lot 7” — click a flat face to place it · on the grid, Alt free · Esc puts it down"},
        {[](Document& d) { d.tools.armedLattice.set(lattice(LatticeStyle::dimples)); },
         "Dimples — hover a flat face to see the balls, click to cut them · sized from the wall · Esc puts it down"},
        {[](Document& d) { d.tools.armedLattice.set(lattice(LatticeStyle::lattice)); },
         "Lattice — hover a flat face to see the balls, click to cut them · sized from the wall · Esc puts it down"},
        {[](Document& d) { d.tools.armedLattice.set(lattice(LatticeStyle::perforated)); },
         "Perforated — hover a flat face to see the holes, click to cut them · sized from the wall · Esc puts it down"},
        {[](Document& d) { d.tools.armedLattice.set(lattice(LatticeStyle::honeycomb)); },
         "Honeycomb — hover a flat face to see the cells, click to cut them · sized from the wall · Esc puts it down"},
    };
    for (const Case& c : cases) {
        auto doc = quietDocument();
        // The armed tool wins over the workspace's line, even in a plan.
        doc->plan.set(planWith(3, 1));
        c.arm(*doc);
        EXPECT_EQ(doc->statusText(), c.status);
    }

    // Move Body speaks before any other armed tool.
    auto doc = quietDocument();
    doc->tools.armedHole.set(Document::ArmedHole{"M4", HoleStyle::closeFit});
    ArmedBodyMove moving;
    moving.lumpCount = 2;
    doc->tools.armedBodyMove.set(moving);
    EXPECT_EQ(doc->statusText(), "Move Body — click the body to move (2 bodies) · Esc puts it down");
}

TEST(StatusText, APlanCountsWallsAndRoomsAndAsksForA3DBuild) {
    struct Case {
        Json plan;
        bool built;
        std::string status;
    };
    const Case cases[] = {
        {planWith(1, 0), true, "1 wall"},
        {planWith(3, 1), false, "3 walls · 1 room · Build 3D to see it as a solid"},
        {planWith(2, 2), true, "2 walls · 2 rooms"},
        {planWith(0, 2), false, "Draw walls to begin"},
    };
    for (const Case& c : cases) {
        auto doc = quietDocument();
        doc->plan.set(c.plan);
        if (c.built) doc->planSolidSource.set(c.plan);
        EXPECT_EQ(doc->statusText(), c.status);
    }

    // A plan changed since its last build needs building again.
    auto doc = quietDocument();
    doc->planSolidSource.set(planWith(1, 0));
    doc->plan.set(planWith(2, 0));
    EXPECT_EQ(doc->statusText(), "2 walls · Build 3D to see it as a solid");
}

TEST(StatusText, WorkspacesOfUnbuiltSubsystemsSaySoInsteadOfFigures) {
    auto doc = quietDocument();
    doc->board.set(Json::object());
    doc->setMode(Document::Mode::board);
    EXPECT_EQ(doc->statusText(), kCircuitBoardsNotBuilt);

    doc = quietDocument();
    doc->plan.set(Json{{"disciplineStored", "electrical"}, {"walls", Json::array({Json{{"id", 1}}})}});
    EXPECT_EQ(doc->statusText(), kElectricalNotBuilt);

    // A part without a plan reads the part's own line.
    doc = quietDocument();
    EXPECT_EQ(doc->statusText(), "Create a sketch to begin");
    doc->board.set(Json::object());
    EXPECT_EQ(doc->statusText(), "Create a sketch to begin");  // the board line waits outside modelling
}

TEST(FeatureIssues, OneMessagePerFeatureInHistoryOrderFailuresFirst) {
    auto doc = quietDocument();
    std::vector<Feature> features;
    for (int id : {4, 1, 3, 2, 5}) features.push_back(makeFeature(id, Feature::Kind::extrude));
    doc->part().features.set(features);
    doc->messages.failedFeatures.set({{1, "no closed profile"}});
    doc->messages.featureWarnings.set({{1, "thin floor"}, {2, "removed nothing"}});
    doc->messages.unbuiltFeatures.set({{3, "after a failed feature"}});
    doc->machining.camWarnings.set({{3, "cam"}, {4, "tool too large"}});
    doc->machining.toolpathErrors.set({{4, "no path"}});
    const std::vector<std::pair<int, std::string>> expected = {{4, "tool too large"},
                                                               {1, "Failed — no closed profile"},
                                                               {3, "after a failed feature"},
                                                               {2, "removed nothing"}};
    EXPECT_EQ(doc->featureIssues(), expected);
}

TEST(SketchPlaneLabel, NamesTheSketchAndItsPlane) {
    auto doc = quietDocument();
    auto face = Sketch::onFace(7, "F2|end");
    face->referenceLost.set(true);
    doc->part().sketches.set({std::make_shared<Sketch>(4, SketchPlane::datum(SketchPlane::Base::xz, 12.5)),
                              std::make_shared<Sketch>(5, SketchPlane::datum(SketchPlane::Base::yz, 0)), face});
    EXPECT_EQ(doc->sketchPlaneLabel(4), "Sketch 4 · Front (XZ) +12.5");
    EXPECT_EQ(doc->sketchPlaneLabel(5), "Sketch 5 · Right (YZ)");
    EXPECT_EQ(doc->sketchPlaneLabel(7), "Sketch 7 · On face ⚠︎");
    EXPECT_EQ(doc->sketchPlaneLabel(6), std::nullopt);
    EXPECT_EQ(doc->sketchPlaneLabel(std::nullopt), std::nullopt);
}

TEST(FeatureSymbols, EveryKindHasItsOwnSymbol) {
    std::set<std::string_view> names;
    for (int k = 0; k < Feature::kindCount; ++k) {
        names.insert(makeFeature(k, static_cast<Feature::Kind>(k)).symbolName());
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Feature::kindCount));
    EXPECT_EQ(makeFeature(1, Feature::Kind::sketch).symbolName(), "square.and.pencil");
    EXPECT_EQ(makeFeature(1, Feature::Kind::camSurface).symbolName(), "mountain.2");
}

TEST(GhostDimensions, TheArmedHoleThenTheWorkspaceChooses) {
    auto doc = quietDocument();
    const Document::GhostDimension hole{{0, 0, 0}, {5, 0, 0}, 5, {1, 0, 0}};
    const Document::GhostDimension clearance{{0, 0, 0}, {0, 3, 0}, 3, {0, 1, 0}};
    auto setGhosts = [&] {
        doc->tools.holeGhostDimensions.set({hole});
        doc->tools.holeGhostAngle.set(30.0);
        doc->tools.cursorClearances.set({clearance});
        doc->tools.cursorClearanceAngle.set(45.0);
    };
    setGhosts();

    EXPECT_TRUE(doc->shownGhostDimensions().first.empty());  // modelling, nothing hovered
    doc->setMode(Document::Mode::sketching);
    EXPECT_TRUE(doc->shownGhostDimensions().first.empty()) << "a new workspace clears the ghosts";
    setGhosts();
    EXPECT_EQ(doc->shownGhostDimensions(), std::make_pair(std::vector{clearance}, std::optional<double>(45.0)));
    doc->tools.armedHole.set(Document::ArmedHole{"M3", HoleStyle::clearance});
    EXPECT_EQ(doc->shownGhostDimensions(), std::make_pair(std::vector{hole}, std::optional<double>(30.0)));
}

}  // namespace morvo
