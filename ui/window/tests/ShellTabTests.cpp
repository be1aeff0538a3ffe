#include <gtest/gtest.h>

#include "model/document/DocumentServices.h"
#include "model/testing/Builders.h"
#include "ui/window/ShellTab.h"

using namespace morvo;
using Mode = Document::Mode;
using MorvoTheme::Appearance;
using MorvoTheme::Side;

namespace {

// What the tab model is told about: a part, a plan or a board, with or
// without a solid, and a sheet that may already hold a view.
struct Made {
    std::string what;
    std::shared_ptr<Document> doc;
};

Made part(bool solid, bool sheetView = false) {
    if (solid) return {"part with a solid", test::blockDocument(5)};
    DocumentServices services;
    services.sheets.hasSheetViews = [sheetView](const Document&) { return sheetView; };
    return {sheetView ? "part with a sheet view" : "empty part", Document::make(nullptr, std::move(services))};
}

Made plan(int walls, bool solid = false, std::optional<std::string> discipline = std::nullopt) {
    auto doc = solid ? test::blockDocument(5) : Document::make(nullptr);
    Json model{{"walls", Json::array()}, {"rooms", Json::array()}};
    for (int i = 0; i < walls; ++i) model["walls"].push_back({{"id", i + 1}});
    if (discipline) model["disciplineStored"] = *discipline;
    doc->plan.set(model);
    return {"plan with " + std::to_string(walls) + " walls" + (solid ? " and a solid" : ""), doc};
}

Made board(int corners) {
    auto doc = Document::make(nullptr);
    Json outline = Json::array();
    for (int i = 0; i < corners; ++i) outline.push_back({i * 10.0, (i % 2) * 10.0});
    doc->board.set(Json{{"outline", outline}, {"components", Json::array()}});
    return {"board with " + std::to_string(corners) + " corners", doc};
}

ShellTab tabOpening(Mode mode) { return ShellTab{"probe", "cube", MorvoTheme::Hue::blue, mode, std::nullopt}; }

}  // namespace

TEST(ShellTab, AvailabilityFollowsTheDocumentKindAndWhatItHolds) {
    // One letter per workspace, in the order modeling, sketching, drawing,
    // plan, manufacture, board, printing, home, assembly.
    const std::vector<std::pair<Made, std::string>> cases = {
        {part(false), "yynynynny"},
        {part(true), "yyyyyyyny"},
        {part(false, true), "yyyynynny"},
        {plan(0), "nyyyyyyny"},
        {plan(1), "yyyyyyyyy"},
        {plan(0, true), "yyyyyyyny"},
        {board(2), "nnnnnynnn"},
        {board(3), "ynnnnynnn"},
    };
    for (const auto& [made, expected] : cases) {
        std::string got;
        for (int m = 0; m <= static_cast<int>(Mode::assembly); ++m)
            got += tabOpening(static_cast<Mode>(m)).isAvailable(*made.doc) ? 'y' : 'n';
        EXPECT_EQ(got, expected) << made.what;
        ShellTab placeholder{"Soon", "clock", MorvoTheme::Hue::blue, std::nullopt, "Coming later"};
        EXPECT_FALSE(placeholder.isAvailable(*made.doc)) << made.what;
    }
}

TEST(ShellTab, SideCurrentTabAndPositionComeFromTheDocument) {
    struct Case {
        Made made;
        Mode mode;
        Side side;
        const char* current;
        int position;
    };
    Made both = board(3);
    both.doc->plan.set(Json{{"walls", Json::array()}, {"disciplineStored", "electrical"}});
    const std::vector<Case> cases = {
        {part(false), Mode::assembly, Side::parts, "Sketch", 0},
        {part(false), Mode::plan, Side::parts, "Sketch", 0},
        {part(false), Mode::printing, Side::parts, "Print", 4},
        {plan(0), Mode::sketching, Side::architecture, "Plan", 0},
        {plan(0, false, "architecture"), Mode::home, Side::architecture, "House", 3},
        {plan(0, false, "electrical"), Mode::modeling, Side::electrical, "Wiring", 0},
        {plan(0, false, "electrical"), Mode::drawing, Side::electrical, "Panel", 1},
        {board(2), Mode::drawing, Side::board, "Layout", 0},
        {both, Mode::modeling, Side::board, "Model", 1},
    };
    for (const auto& c : cases) {
        c.made.doc->setMode(c.mode);
        EXPECT_EQ(side(*c.made.doc), c.side) << c.made.what;
        EXPECT_EQ(ShellTab::current(*c.made.doc).name, c.current) << c.made.what;
        EXPECT_EQ(currentTabIndex(*c.made.doc), c.position) << c.made.what;
        EXPECT_EQ(tabPosition(*c.made.doc), c.position) << c.made.what;
    }
}

TEST(ShellTab, TheAccentIsTheTabsHueInDarkAndTheBrandBlueInLight) {
    Made made = plan(0, false, "electrical");
    made.doc->setMode(Mode::drawing);
    EXPECT_EQ(workspaceAccent(*made.doc, Appearance::dark), MorvoTheme::accent(Side::electrical, 1, Appearance::dark));
    EXPECT_NE(workspaceAccent(*made.doc, Appearance::dark), MorvoTheme::defaultAccent());

    const MorvoTheme::Accent light = workspaceAccent(*made.doc, Appearance::light);
    EXPECT_EQ(light, MorvoTheme::defaultAccent());
    EXPECT_EQ(light.base, (MorvoTheme::Ink{26, 100, 214, 1}));
    EXPECT_DOUBLE_EQ(light.soft.alpha, 0.09);
    EXPECT_DOUBLE_EQ(light.line.alpha, 0.55);
    EXPECT_DOUBLE_EQ(light.tint.alpha, 0);
}
