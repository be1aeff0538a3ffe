// The document tree in a window: its sections for each kind of document,
// the feature rows' hover card, clicks and keys, the context menu, the
// return to the tip and the rename alert.
#include "ui/tree/DocumentBrowser.h"

#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Alert.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/testing/UiDriver.h"

namespace morvo {
namespace {

using K = Feature::Kind;

struct BrowserFixture : ::testing::Test {
    std::shared_ptr<Document> doc = test::syncDocument();
    std::shared_ptr<BrowserState> state = std::make_shared<BrowserState>();

    void TearDown() override { browserProviders() = {}; }

    void history(std::vector<Feature> features) { doc->part().features.set(std::move(features)); }
    std::unique_ptr<ui::UiDriver> driver() {
        auto d = std::make_unique<ui::UiDriver>(
            [this] {
                return DocumentBrowser{doc, MorvoTheme::Appearance::light, true, state}.view();
            },
            ui::Size{320, 700});
        d->window().update();
        return d;
    }
    static ui::Node* firstText(ui::Node* node) {
        if (!ui::textOf(*node).empty()) return node;
        for (auto& c : node->children)
            if (ui::Node* found = firstText(c.get())) return found;
        return nullptr;
    }
};

TEST_F(BrowserFixture, AnEmptyPartShowsTheBodiesSlotAndTheEmptyTextWithoutHeaders) {
    auto d = driver();
    EXPECT_EQ(ui::textOf(*firstText(d->find("browser title"))), "BROWSER");
    EXPECT_TRUE(d->find("Browser"));
    EXPECT_TRUE(d->find("The bodies list is not available in this build yet."));
    EXPECT_TRUE(d->find(kNothingYet));
    EXPECT_FALSE(d->find("header History"));
    EXPECT_FALSE(d->find("header Manufacture"));
    EXPECT_FALSE(d->find("Back to tip"));
}

TEST_F(BrowserFixture, HistoryAndManufactureListTheirRowsAndOnlyOperationsMeansNoEmptyText) {
    history({test::makeFeature(1, K::camSetup), test::makeFeature(2, K::camPocket)});
    auto d = driver();
    EXPECT_FALSE(d->find("header History"));
    EXPECT_TRUE(d->find("header Manufacture"));
    EXPECT_FALSE(d->find(kNothingYet));
    history({test::makeFeature(3, K::extrude), test::makeFeature(1, K::camSetup)});
    d->window().update();
    EXPECT_TRUE(d->find("header History"));
    EXPECT_TRUE(d->find("feature 3"));
}

TEST_F(BrowserFixture, ABoardAndAPlanShowTheBoardWithoutHistoryOrBodies) {
    history({test::makeFeature(1, K::extrude)});
    doc->plan.set(Json::object());
    doc->board.set(Json::object());
    auto d = driver();
    EXPECT_EQ(ui::textOf(*firstText(d->find("browser title"))), "PROJECT");
    EXPECT_TRUE(d->find("Project"));
    EXPECT_FALSE(d->find("header History"));
    EXPECT_TRUE(d->find("feature 1"));  // the rows stay
    EXPECT_FALSE(d->find("The bodies list is not available in this build yet."));
    EXPECT_TRUE(d->find("The board list is not available in this build yet."));
    EXPECT_FALSE(d->find("The plan list is not available in this build yet."));

    browserProviders().board = [](const Document&) {
        BoardListing board;
        board.components = {{1, "R10", "10k", false}, {2, "C1", "100n", true}};
        board.nets = {"GND"};
        board.vias = 2;
        board.tracks = 1;
        return std::optional<BoardListing>(board);
    };
    doc->boards.boardSelection.set({2});
    d->window().update();
    EXPECT_TRUE(d->find("header Parts"));
    ASSERT_TRUE(d->find("C1 · 100n") && d->find("R10 · 10k"));
    EXPECT_LT(d->frameOf("C1 · 100n")->y, d->frameOf("R10 · 10k")->y);
    EXPECT_EQ(d->find("C1 · 100n")->accessibilityValue, "highlighted");
    EXPECT_EQ(d->find("R10 · 10k")->accessibilityValue, "");
    EXPECT_TRUE(d->find("GND"));
    EXPECT_TRUE(d->find("1 track"));
    EXPECT_TRUE(d->find("2 vias"));
}

TEST_F(BrowserFixture, APlanListsItsLevelsAndDrawnCountsAndElectricalRowsOnlyWhenElectrical) {
    doc->plan.set(Json::object());
    auto d = driver();
    EXPECT_TRUE(d->find("The plan list is not available in this build yet."));
    EXPECT_FALSE(d->find("The bodies list is not available in this build yet."));
    PlanListing plan;
    plan.storeys = {{"g", "Ground"}, {"f", "First"}};
    plan.activeStoreyId = "f";
    plan.walls = 1;
    browserProviders().plan = [&plan](const Document&) { return std::optional<PlanListing>(plan); };
    doc->plan.set(Json::object({{"walls", 1}}));
    d->window().update();
    ASSERT_TRUE(d->find("First"));
    EXPECT_EQ(d->find("First")->accessibilityValue, "highlighted");
    EXPECT_TRUE(d->find("1 wall") && d->find("0 openings") && d->find("0 rooms"));
    EXPECT_FALSE(d->find("0 devices"));
    plan.electrical = true;
    doc->plan.set(Json::object({{"changed", true}}));
    d->window().update();
    EXPECT_TRUE(d->find("0 devices") && d->find("0 circuits"));
}

TEST_F(BrowserFixture, BackToTipShowsWhileThereIsARollbackIndex) {
    history({test::makeFeature(1, K::extrude), test::makeFeature(2, K::extrude)});
    doc->part().rollbackIndex.set(2);
    auto d = driver();
    ASSERT_TRUE(d->click("Back to tip"));
    EXPECT_EQ(doc->part().rollbackIndex.get(), std::nullopt);
    d->window().update();
    EXPECT_FALSE(d->find("Back to tip"));
}

TEST_F(BrowserFixture, TheCardOpensAfterAFullDwellAndAClickClosesIt) {
    history({test::makeFeature(1, K::camSetup), test::makeFeature(2, K::camPocket)});
    auto d = driver();
    ASSERT_TRUE(d->hover("feature 2"));
    EXPECT_EQ(doc->hoveredOperation(), 2);
    d->advance(0.3);
    EXPECT_FALSE(state->cardFeature);
    // Over another row and back: the dwell starts again.
    d->hover("feature 1");
    d->hover("feature 2");
    d->advance(0.3);
    EXPECT_FALSE(state->cardFeature);
    d->advance(0.2);
    EXPECT_EQ(state->cardFeature, 2);
    d->window().update();
    EXPECT_TRUE(d->find("card"));
    // Leaving another row leaves this card open.
    featureRowHover(*doc, state, test::makeFeature(1, K::camSetup), false);
    EXPECT_EQ(state->cardFeature, 2);
    ASSERT_TRUE(d->click("feature 2"));
    EXPECT_FALSE(state->cardFeature);
}

TEST_F(BrowserFixture, AClickTogglesTheOperationAndADoubleClickOnlySelects) {
    history({test::makeFeature(1, K::camSetup), test::makeFeature(2, K::camPocket)});
    auto d = driver();
    ASSERT_TRUE(d->click("feature 2"));
    d->advance(1);
    EXPECT_EQ(doc->selection.selectedOperation.get(), 2);
    ASSERT_TRUE(d->click("feature 2"));
    d->advance(1);
    EXPECT_EQ(doc->selection.selectedOperation.get(), std::nullopt);
    doc->selection.selectedOperation.set(2);
    std::string error;
    ASSERT_TRUE(d->run("doubleclick feature 2", &error)) << error;
    d->advance(1);
    EXPECT_EQ(doc->selection.selectedOperation.get(), 2);
}

TEST_F(BrowserFixture, ClicksByKindOpenSheetsAndAGoneSketchFallsBackToTheFace) {
    history({test::makeFeature(1, K::pattern), test::makeFeature(2, K::sketch, 99), test::makeFeature(3, K::extrude)});
    doc->selection.selectedOperation.set(7);
    featureRowClick(*doc, *state, doc->part().features.get()[0]);
    EXPECT_EQ(doc->tools.patternToEdit.get(), 1);
    EXPECT_EQ(doc->selection.selectedOperation.get(), std::nullopt);
    // No sketch 99: no sketch is opened for editing.
    const auto before = doc->controller().sketch.get();
    featureRowClick(*doc, *state, doc->part().features.get()[1]);
    EXPECT_EQ(doc->controller().sketch.get(), before);
}

TEST_F(BrowserFixture, ASketchRowEditsItsSketchAndAnotherRowSelectsItsFace) {
    test::addBlock(*doc, 5);  // sketch 1, extrude 2
    const auto features = doc->part().features.get();
    ASSERT_EQ(features.size(), 2u);
    featureRowClick(*doc, *state, features[0]);
    EXPECT_EQ(doc->controller().sketch.get(), doc->sketchWithId(features[0].sketchId));
    doc->exitSketch();
    featureRowClick(*doc, *state, features[1]);
    ASSERT_TRUE(doc->selection.activeParameter.get());
    EXPECT_EQ(doc->selection.activeParameter.get()->featureId, 2);
}

TEST_F(BrowserFixture, RowsOutOfTheModelAreDrawnFaintAndAnActiveRowKeepsItsInk) {
    Feature suppressed = test::makeFeature(3, K::extrude);
    suppressed.suppressed = true;
    history({test::makeFeature(1, K::extrude), test::makeFeature(2, K::extrude), suppressed});
    doc->part().rollbackIndex.set(1);
    EditableParameter parameter;
    parameter.featureId = 1;
    doc->selection.activeParameter.set(parameter);
    auto d = driver();
    auto ink = [&](const std::string& row) {
        ui::Node* title = nullptr;
        std::function<void(ui::Node*)> walk = [&](ui::Node* n) {
            if (!title && n->testId == "row title") title = n;
            for (auto& c : n->children) walk(c.get());
        };
        walk(d->find(row));
        ui::Node* text = title ? firstText(title) : nullptr;
        return text ? ui::drawnInkOf(*text) : std::nullopt;
    };
    const auto& palette = MorvoTheme::Palette::light();
    EXPECT_EQ(ink("feature 1"), palette.fg1);
    EXPECT_EQ(ink("feature 2"), palette.fg4);
    EXPECT_EQ(ink("feature 3"), palette.fg4);
}

TEST_F(BrowserFixture, OperationKeysActOnTheSelectedOperationOrPassTheKeyOn) {
    history({test::makeFeature(1, K::camSetup), test::makeFeature(2, K::camPocket), test::makeFeature(3, K::extrude)});
    const ui::KeyEvent up{ui::Key::up}, down{ui::Key::down}, enter{ui::Key::returnKey},
        space{ui::Key::character, {}, U' '}, remove{ui::Key::backspace};
    EXPECT_FALSE(operationRowKey(*doc, space));
    EXPECT_FALSE(operationRowKey(*doc, remove));
    EXPECT_TRUE(operationRowKey(*doc, up));  // nothing selected: the last
    EXPECT_EQ(doc->selection.selectedOperation.get(), 2);
    EXPECT_FALSE(operationRowKey(*doc, down));
    EXPECT_TRUE(operationRowKey(*doc, up));
    EXPECT_FALSE(operationRowKey(*doc, up));
    EXPECT_EQ(doc->selection.selectedOperation.get(), 1);
    EXPECT_FALSE(operationRowKey(*doc, enter));  // no toolpath
    doc->machining.toolpaths.set({{1, Toolpath{}}});
    EXPECT_TRUE(operationRowKey(*doc, enter));
    EXPECT_EQ(doc->messages.noteMessage.get(), "Simulating is not available in this build yet.");

    // Through the window: the pressed row holds the focus and takes the keys.
    auto d = driver();
    ASSERT_TRUE(d->click("feature 2"));
    d->advance(1);
    EXPECT_EQ(doc->selection.selectedOperation.get(), 2);
    d->press(ui::Key::up);
    EXPECT_EQ(doc->selection.selectedOperation.get(), 1);
    d->type(" ");
    d->press(ui::Key::deleteForward);
    ASSERT_EQ(doc->part().features.get().size(), 2u);
    EXPECT_EQ(doc->selection.selectedOperation.get(), std::nullopt);
}

TEST_F(BrowserFixture, ASecondaryPressOpensTheRowsMenu) {
    history({test::makeFeature(1, K::extrude)});
    auto d = driver();
    d->window().pointerDown(d->frameOf("feature 1")->center(), ui::PointerButton::right, 1, {}, 3);
    EXPECT_TRUE(ui::isMenuOpen(d->window()));
    ui::closeMenus(d->window());
}

TEST_F(BrowserFixture, RenamingToBlankClearsTheNameAndCancelKeepsIt) {
    Feature named = test::makeFeature(1, K::extrude);
    named.name = "Base";
    history({named});
    std::vector<ui::Alert> asked;
    {
        ui::ScopedAlertResponder responder([&](const ui::Alert& alert) {
            asked.push_back(alert);
            return alert.cancelAnswer();
        });
        DocumentBrowser::renameFeature(*doc, *state, 1, "Base");
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Rename Feature");
    EXPECT_EQ(asked[0].message, kRenameMessage);
    ASSERT_TRUE(asked[0].field);
    EXPECT_EQ(asked[0].field->placeholder, "Name");
    EXPECT_EQ(asked[0].field->text, "Base");
    EXPECT_EQ(doc->part().features.get()[0].name, "Base");
    EXPECT_FALSE(state->renamingFeature);
    {
        ui::ScopedAlertResponder responder([&](const ui::Alert& alert) {
            ui::AlertAnswer answer = alert.answerTitled("Rename");
            answer.field = "   \n";
            return answer;
        });
        DocumentBrowser::renameFeature(*doc, *state, 1, "Base");
    }
    EXPECT_EQ(doc->part().features.get()[0].name, std::nullopt);
    EXPECT_FALSE(state->renamingFeature);
}

}  // namespace
}  // namespace morvo
