#include <gtest/gtest.h>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/ribbon/RibbonLabel.h"
#include "ui/window/WorkspaceTabs.h"

using namespace morvo;
using Mode = Document::Mode;
using MorvoTheme::Appearance;
using MorvoTheme::Side;

namespace {

// A strip for a document of `side` in `mode`, wired the way the window wires
// it: the current tab comes from the mode, picks are recorded.
struct Strip {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    Side side = Side::parts;
    Appearance appearance = Appearance::light;
    bool browser = true;
    int homes = 0;
    std::vector<std::string> picks;
    std::function<bool(const ShellTab&)> isEnabled = [](const ShellTab&) { return true; };
    std::optional<std::string> guideTarget;

    WorkspaceTabs tabs() {
        WorkspaceTabs t;
        t.side = side;
        t.current = ShellTab::current(*doc);
        t.appearance = appearance;
        t.browserShown = {[this] { return browser; }, [this](const bool& v) { browser = v; }};
        t.onGoHome = [this] { ++homes; };
        t.onPick = [this](const ShellTab& tab) { picks.push_back(tab.name); };
        t.isEnabled = isEnabled;
        t.guideTarget = guideTarget;
        return t;
    }
    ui::UiDriver driver(double width = 1000) {
        return ui::UiDriver([this] { return tabs().view(); }, {width, kWorkspaceTabsHeight});
    }
};

// The drawn texts of the tab labels, in order, and the ink of each.
std::vector<std::pair<std::string, std::string>> tabTexts(ui::UiDriver& d, Side side) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& t : ShellTab::tabs(side)) {
        ui::Node* tab = d.find(t.name);
        if (!tab) continue;
        std::pair<std::string, std::string> entry;
        std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
            if (std::string s = ui::textOf(n); !s.empty()) {
                entry.first = s;
                entry.second = ui::drawnInkOf(n)->hex();
            }
            for (auto& c : n.children) walk(*c);
        };
        walk(*tab);
        out.push_back(entry);
    }
    return out;
}

}  // namespace

TEST(WorkspaceTabs, APartInModellingShowsFiveTabsWithModelSelectedAndUnderlined) {
    Strip s;
    s.doc->setMode(Mode::modeling);
    auto d = s.driver();
    d.settle();
    EXPECT_NEAR(d.frameOf("workspaceTabs")->height, 38, 1e-9);
    ASSERT_TRUE(d.find("PARTS"));
    EXPECT_EQ(d.find("PARTS")->help, kSideButtonTooltip);
    auto texts = tabTexts(d, Side::parts);
    std::string accent = MorvoTheme::defaultAccent().base.hex(), fg2 = MorvoTheme::palette(Appearance::light).fg2.hex();
    ASSERT_EQ(texts.size(), 5u);
    const char* names[] = {"SKETCH", "MODEL", "DRAWING", "MANUFACTURE", "PRINT"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i].first, names[i]);
        EXPECT_EQ(texts[i].second, i == 1 ? accent : fg2) << names[i];
    }
    EXPECT_EQ(d.find("Model")->accessibilityValue, "selected");
    EXPECT_EQ(d.find("Sketch")->accessibilityValue, "");
    // One underline, 2 points high, across the bottom of the Model label.
    auto line = d.frameOf("workspaceTabs.underline");
    auto model = d.frameOf("Model");
    ASSERT_TRUE(line && model);
    EXPECT_NEAR(line->height, 2, 1e-9);
    EXPECT_NEAR(line->x, model->x, 1e-9);
    EXPECT_NEAR(line->width, model->width, 1e-9);
    EXPECT_NEAR(line->maxY(), 38, 1e-9);
    d.click("PARTS");
    EXPECT_EQ(s.homes, 1);
    d.click("Drawing");
    EXPECT_EQ(s.picks, (std::vector<std::string>{"Drawing"}));
}

TEST(WorkspaceTabs, EachSideShowsItsTitleAndTabs) {
    struct Case {
        Side side;
        const char* title;
        std::vector<std::string> tabs;
    } cases[] = {
        {Side::electrical, "ELECTRICAL", {"WIRING", "PANEL"}},
        {Side::architecture, "ARCHITECTURE", {"PLAN", "BUILD", "ANNOTATE", "HOUSE"}},
        {Side::board, "BOARD", {"LAYOUT", "MODEL"}},
    };
    for (const auto& c : cases) {
        Strip s;
        s.side = c.side;
        auto d = s.driver();
        EXPECT_TRUE(d.find(c.title)) << c.title;
        std::vector<std::string> shown;
        for (const auto& t : tabTexts(d, c.side)) shown.push_back(t.first);
        EXPECT_EQ(shown, c.tabs);
    }
}

TEST(WorkspaceTabs, ARefusedTabIsFaintIgnoresClicksAndKeepsItsTooltip) {
    Strip s;
    s.isEnabled = [&](const ShellTab& t) { return t.isAvailable(*s.doc); };  // an empty part: no solid
    auto d = s.driver();
    auto layout = d.layout();
    for (const char* name : {"Manufacture", "Print", "Drawing"}) {
        EXPECT_FALSE(d.isEnabled(name)) << name;
        EXPECT_EQ(d.find(name)->help, name);
    }
    double faint = -1;
    for (const auto& e : layout)
        if (e["id"] == "tab.Manufacture") faint = e["opacity"];
    EXPECT_NEAR(faint, kDisabledTabOpacity, 1e-9);
    d.click("Manufacture");
    d.click("Sketch");
    EXPECT_EQ(s.picks, (std::vector<std::string>{"Sketch"}));
}

TEST(WorkspaceTabs, TabRulesWithoutAWindow) {
    ShellTab placeholder{"Site", "map", MorvoTheme::Hue::teal, std::nullopt, "Site design is coming"};
    ShellTab model = ShellTab::tabs(Side::parts)[1];
    EXPECT_FALSE(isEnabledTab(placeholder, [](const ShellTab&) { return true; }));
    EXPECT_TRUE(isEnabledTab(model, nullptr));
    EXPECT_FALSE(isEnabledTab(model, [](const ShellTab&) { return false; }));
    EXPECT_EQ(tabTooltip(placeholder), "Site design is coming");
    EXPECT_EQ(tabTooltip(model), "Model");
    EXPECT_TRUE(carriesGuideRing(model, std::string("Model")));
    EXPECT_FALSE(carriesGuideRing(model, std::string("Extrude")));
    EXPECT_FALSE(carriesGuideRing(model, std::nullopt));
    // The neighbour's entry arrived first: the late exit leaves it alone.
    EXPECT_EQ(hoverAfterExit(std::string("Drawing"), "Model"), "Drawing");
    EXPECT_EQ(hoverAfterExit(std::string("Model"), "Model"), std::nullopt);
    EXPECT_EQ(hoverAfterExit(std::nullopt, "Model"), std::nullopt);
}

TEST(WorkspaceTabs, ALateExitLeavesTheHoverOnTheNeighbourAndBothSymbolsBounce) {
    Strip s;
    auto d = s.driver();
    auto scaleOf = [&](const char* tab) {
        double scale = 1;
        std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
            if (!ui::symbolNameOf(n).empty()) return;
            if (std::string(n.kind()) == "Scale") scale = n.ownTransform().a;
            for (auto& c : n.children) walk(*c);
        };
        walk(*d.find(tab));
        return scale;
    };
    d.find("Model")->hoverAction(true);
    d.find("Drawing")->hoverAction(true);
    d.find("Model")->hoverAction(false);  // arrives after the neighbour's entry
    d.advance(0.05);
    EXPECT_NE(scaleOf("Model"), 1);
    EXPECT_NE(scaleOf("Drawing"), 1);
    d.settle();
    // Drawing is still hovered: leaving it now is a change, and it bounces.
    d.find("Drawing")->hoverAction(false);
    d.advance(0.05);
    EXPECT_NE(scaleOf("Drawing"), 1);
    EXPECT_EQ(scaleOf("Model"), 1);
    // The window's own pointer tracking reaches the tab.
    d.settle();
    d.hover("Print");
    d.advance(0.05);
    EXPECT_NE(scaleOf("Print"), 1);
    EXPECT_EQ(scaleOf("Drawing"), 1);
}

TEST(WorkspaceTabs, TheBrowserToggleFlipsTheHostsFlagAndItsLook) {
    Strip s;
    auto d = s.driver();
    ASSERT_TRUE(d.find("Hide browser"));
    EXPECT_EQ(d.find("Hide browser")->help, "Hide the browser and give the width back to the model");
    d.click("Hide browser");
    EXPECT_FALSE(s.browser);
    d.settle();
    ASSERT_TRUE(d.find("Show browser"));
    EXPECT_EQ(d.find("Show browser")->help, "Show the browser");
    d.click("Show browser");
    EXPECT_TRUE(s.browser);
    EXPECT_EQ(browserToggleLook(true).symbol, "sidebar.squares.left");
    EXPECT_EQ(browserToggleLook(false).symbol, "sidebar.squares.leading");
}

TEST(WorkspaceTabs, EverySymbolOfTheStripIsRegistered) {
    for (Side side : {Side::parts, Side::architecture, Side::electrical, Side::board})
        for (const auto& t : ShellTab::tabs(side)) EXPECT_TRUE(ui::findSymbol(t.symbol)) << t.symbol;
    for (const char* s : {"chevron.down", "sidebar.squares.left", "sidebar.squares.leading"})
        EXPECT_TRUE(ui::findSymbol(s)) << s;
}

TEST(WorkspaceTabs, OnlyTheGuidesTargetTabWearsTheRing) {
    // The ring is asked for once per tab, in order, at each build.
    std::vector<bool> asked;
    installGuideRing([&](ui::View content, bool on, Appearance, const MorvoTheme::Accent&) {
        asked.push_back(on);
        return content;
    });
    Strip s;
    s.guideTarget = "Drawing";
    {
        auto d = s.driver();
        d.window().update();
    }
    ASSERT_GE(asked.size(), 5u);
    EXPECT_EQ(std::vector<bool>(asked.begin(), asked.begin() + 5),
              (std::vector<bool>{false, false, true, false, false}));
    asked.clear();
    s.guideTarget = "Extrude";
    {
        auto d = s.driver();
        d.window().update();
    }
    EXPECT_EQ(std::count(asked.begin(), asked.end(), true), 0);
    EXPECT_FALSE(asked.empty());
    installGuideRing(nullptr);
}

TEST(WorkspaceTabs, TheUnderlineSlidesToTheNewTab) {
    Strip s;
    s.doc->setMode(Mode::sketching);
    auto d = s.driver();
    d.settle();
    double from = d.frameOf("workspaceTabs.underline")->midX();
    double to = d.frameOf("Drawing")->midX();
    s.doc->setMode(Mode::drawing);
    d.window().setNeedsUpdate();
    d.advance(0.05);
    double midway = d.frameOf("workspaceTabs.underline")->midX();
    EXPECT_GT(midway, from + 1);
    EXPECT_LT(midway, to - 1);
    d.settle();
    EXPECT_NEAR(d.frameOf("workspaceTabs.underline")->midX(), to, 1e-9);
}
