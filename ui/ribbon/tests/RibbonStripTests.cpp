#include <gtest/gtest.h>

#include <set>

#include "model/document/Document.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandStrip.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonStrips.h"

using namespace morvo;
using Mode = Document::Mode;

namespace {

std::string joined(const std::vector<std::string>& captions) {
    std::string text;
    for (const auto& c : captions) text += (text.empty() ? "" : " ") + c;
    return text;
}

std::vector<std::string> captionsOf(const std::vector<StripGroup>& groups) {
    std::vector<std::string> captions;
    for (const auto& g : groups) captions.push_back(g.name);
    return captions;
}

}  // namespace

TEST(RibbonStrips, TheStripFollowsTheDocumentsKindAndWorkspace) {
    const Json electrical{{"disciplineStored", "electrical"}};
    const Json house{{"walls", Json::array()}};
    const Json board{{"outline", Json::array()}};
    struct Case {
        std::optional<Json> board, plan;
        Mode mode;
        const char* captions;
    } cases[] = {
        // A board comes first, with or without a plan.
        {board, std::nullopt, Mode::sketching, "BOARD PARTS NETS COPPER CHECK FAB"},
        {board, std::nullopt, Mode::drawing, "BOARD PARTS NETS COPPER CHECK FAB"},
        {board, house, Mode::printing, "BOARD PARTS NETS COPPER CHECK FAB"},
        {board, house, Mode::modeling, "BOARD OUTPUT UNITS"},
        // A part, by workspace.
        {std::nullopt, std::nullopt, Mode::modeling, "SKETCH CREATE HOLES MODIFY SECTION MEASURE PART VIEW UNITS"},
        {std::nullopt, std::nullopt, Mode::sketching, "DRAW SNAP MODIFY DERIVE CONSTRAIN HOLES SOLVER FINISH UNITS"},
        {std::nullopt, std::nullopt, Mode::drawing, "SHEET VIEWS DIMENSION ANNOTATE DRAFT OUTPUT UNITS"},
        {std::nullopt, std::nullopt, Mode::home, "SPACES OUTPUT MODEL UNITS"},
        {std::nullopt, std::nullopt, Mode::plan,
         "WALLS FIXTURES MODIFY SKETCH POLAR OPENINGS SPACES OUTPUT MODEL UNITS"},
        {std::nullopt, std::nullopt, Mode::manufacture, "SETUP OPERATIONS OUTPUT UNITS"},
        {std::nullopt, std::nullopt, Mode::board, "BOARD PARTS NETS COPPER CHECK FAB"},
        {std::nullopt, std::nullopt, Mode::printing, "CHECK ON THE BED MAKE PRINTABLE COLOUR TEST PRINTS SEND"},
        {std::nullopt, std::nullopt, Mode::assembly, "PLACE OUTPUT"},
        // A plan shows the plan strip in every workspace; an electrical plan
        // its own strip in the plan workspace only.
        {std::nullopt, house, Mode::modeling, "SPACES OUTPUT MODEL UNITS"},
        {std::nullopt, house, Mode::manufacture, "SPACES OUTPUT MODEL UNITS"},
        {std::nullopt, electrical, Mode::plan,
         "WALLS OPENINGS SPACES DEVICES CIRCUITS SCHEDULES FUSE BOX CHECK UNITS"},
        {std::nullopt, electrical, Mode::drawing, "VIEWS DIMENSION ANNOTATE SHEET OUTPUT MODEL UNITS"},
    };
    for (const Case& c : cases) {
        auto doc = Document::make(nullptr);
        doc->board.set(c.board);
        doc->plan.set(c.plan);
        doc->setMode(c.mode);
        Ribbon ribbon(doc, nullptr);
        EXPECT_EQ(joined(captionsOf(ribbon.stripGroups())), c.captions)
            << storedName(c.mode) << (c.board ? " board" : "") << (c.plan ? " plan" : "");
    }
}

TEST(RibbonStrips, EveryBuildGivesEveryGroupANewId) {
    auto doc = Document::make(nullptr);
    Ribbon ribbon(doc, nullptr);
    std::set<std::string> ids;
    for (int build = 0; build < 2; ++build)
        for (const StripGroup& g : ribbon.stripGroups()) ids.insert(g.id);
    EXPECT_EQ(ids.size(), 18u);
}

TEST(RibbonStrips, TheDrawingStripMakesTheSheetControllerOnce) {
    auto doc = Document::make(nullptr);
    Ribbon ribbon(doc, nullptr);
    ribbon.stripGroups();
    EXPECT_FALSE(doc->sheets.sheetControllerStorage.get());
    doc->setMode(Mode::drawing);
    ribbon.stripGroups();
    auto made = doc->sheets.sheetControllerStorage.get();
    ASSERT_TRUE(made);
    ribbon.stripGroups();
    EXPECT_EQ(doc->sheets.sheetControllerStorage.get(), made);
}

TEST(RibbonStrips, TheFinishSketchButtonFollowsTheLightSketchStrip) {
    auto doc = Document::make(nullptr);
    doc->setMode(Mode::sketching);
    Ribbon light(doc, nullptr, MorvoTheme::Appearance::light);
    Ribbon dark(doc, nullptr, MorvoTheme::Appearance::dark);
    EXPECT_TRUE(light.showsFinishSketch());
    EXPECT_FALSE(dark.showsFinishSketch());
    doc->setMode(Mode::modeling);
    EXPECT_FALSE(light.showsFinishSketch());
    // A board's strip in the sketching workspace has none.
    doc->setMode(Mode::sketching);
    doc->board.set(Json::object());
    EXPECT_FALSE(light.showsFinishSketch());
}

// The band drawn: built groups show their controls, the others their one
// disabled entry; an installed builder takes a group's place.
TEST(RibbonStrips, TheBandDrawsBuiltGroupsAndMarksTheOthers) {
    auto doc = Document::make(nullptr);
    auto defaults = makeMemoryUserDefaults();
    Ribbon ribbon(doc, nullptr, MorvoTheme::Appearance::light, nullptr, defaults.get());
    installRibbonGroup("model/HOLES", [](Ribbon&) { return ui::Text("Hole").accessibilityLabel("Installed Hole"); });
    ui::UiDriver driver([&ribbon] { return ribbon.view(); }, ui::Size{3000, 120});
    mainQueue().drain();
    driver.window().update();
    EXPECT_TRUE(driver.find("New"));
    EXPECT_TRUE(driver.find("Extrude"));
    EXPECT_TRUE(driver.find("Installed Hole"));
    EXPECT_TRUE(driver.find(kGroupNotBuilt));
    EXPECT_TRUE(hasRibbonGroup("model/HOLES"));
    installRibbonGroup("model/HOLES", nullptr);
    EXPECT_FALSE(hasRibbonGroup("model/HOLES"));
    EXPECT_TRUE(hasRibbonGroup("model/CREATE"));
    EXPECT_FALSE(driver.find("Finish Sketch"));

    // Sketching in the light appearance: the Finish Sketch button, which leaves the sketch.
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    mainQueue().drain();
    driver.window().update();
    EXPECT_TRUE(driver.find("Line"));
    ASSERT_TRUE(driver.click("Finish Sketch"));
    mainQueue().drain();
    EXPECT_EQ(doc->mode(), Mode::modeling);
}
