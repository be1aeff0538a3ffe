#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandRail.h"

using namespace morvo;
using MorvoTheme::Side;
using Kind = RailRow::Kind;

namespace {

const ShellTab& tabNamed(Side side, const std::string& name) {
    for (const ShellTab& t : ShellTab::tabs(side))
        if (t.name == name) return t;
    throw std::runtime_error("no tab " + name);
}

// A value the rail's caller owns; writing it redraws the window.
struct Owned {
    bool value = false;
    ui::Window* window = nullptr;
    ui::Binding<bool> binding() {
        return {[this] { return value; },
                [this](const bool& v) {
                    value = v;
                    if (window) window->setNeedsUpdate();
                }};
    }
};

// A rail as the root view places it, with every input recorded.
struct RailHost {
    Side side = Side::parts;
    std::string current = "Model";
    bool atHome = false;
    bool withHistory = true;
    Owned expanded, browser, history, hoverOpen;
    std::vector<bool> hoverChanges;
    std::vector<std::string> picked;
    int wentHome = 0;
    std::vector<std::string> refused;

    CommandRail rail() {
        CommandRail r;
        r.side = side;
        r.current = tabNamed(side, current);
        r.expanded = expanded.binding();
        r.browserShown = browser.binding();
        if (withHistory) r.historyShown = history.binding();
        ui::Binding<bool> open = hoverOpen.binding();
        r.hoverOpen = ui::Binding<bool>{open.get, [this, open](const bool& v) {
                                            hoverChanges.push_back(v);
                                            open.set(v);
                                        }};
        r.onGoHome = [this] { ++wentHome; };
        r.onPick = [this](const ShellTab& t) { picked.push_back(t.name); };
        r.isEnabled = [this](const ShellTab& t) {
            return std::find(refused.begin(), refused.end(), t.name) == refused.end();
        };
        r.atHome = atHome;
        return r;
    }
};

struct Driven {
    RailHost host;
    std::unique_ptr<ui::UiDriver> d;
    explicit Driven(std::function<void(RailHost&)> setUp = nullptr) {
        if (setUp) setUp(host);
        d = std::make_unique<ui::UiDriver>(
            [this] {
                return ui::HStack({host.rail().view(), ui::Spacer(0)}, 0)
                    .frame({.maxWidth = ui::infinity, .maxHeight = ui::infinity});
            },
            ui::Size{500, 600});
        for (Owned* o : {&host.expanded, &host.browser, &host.history, &host.hoverOpen}) o->window = &d->window();
        d->window().update();
    }
    double panelWidth() { return d->frameOf("rail panel")->width; }
    double footprint() { return d->frameOf("rail")->width; }
    void rest(double y) { d->window().pointerMove({20, y}); }
};

std::vector<std::string> titles(const std::vector<RailRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.title);
    return out;
}

}  // namespace

TEST(CommandRail, WidthsAndCaptions) {
    EXPECT_EQ(railPanelWidth(true, false), 172);
    EXPECT_EQ(railPanelWidth(false, true), 172);
    EXPECT_EQ(railPanelWidth(false, false), 52);
    EXPECT_EQ(railFootprintWidth(true), 172);
    EXPECT_EQ(railFootprintWidth(false), 52);
    EXPECT_EQ(railCaption(Side::architecture), "ARCHITECTURE");
    EXPECT_EQ(ShellTab::tabs(Side::parts).size() + ShellTab::tabs(Side::architecture).size() +
                  ShellTab::tabs(Side::electrical).size() + ShellTab::tabs(Side::board).size(),
              13u);
}

TEST(CommandRail, RowsTheirTextsSelectionAndEnablement) {
    RailHost host;
    host.current = "Drawing";
    host.refused = {"Drawing", "Print"};
    host.browser.value = true;
    RailRows rows = railRows(host.rail());
    EXPECT_EQ(rows.home.help, "The start screen; your work stays open");
    EXPECT_FALSE(rows.home.selected);
    EXPECT_EQ(titles(rows.tabs), (std::vector<std::string>{"Sketch", "Model", "Drawing", "Manufacture", "Print"}));
    std::vector<bool> enabled, selected;
    for (const auto& r : rows.tabs) {
        enabled.push_back(r.enabled);
        selected.push_back(r.selected);
    }
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(selected, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(rows.tabs[3].symbol, "wrench.and.screwdriver");
    EXPECT_EQ(rows.tabs[3].hue, MorvoTheme::Hue::purple);
    EXPECT_EQ(rows.tabs[3].help, "Manufacture");
    EXPECT_EQ(titles(rows.bottom), (std::vector<std::string>{"Hide tree", "History", "Expand"}));
    EXPECT_EQ(rows.bottom[0].symbol, "sidebar.squares.left");
    EXPECT_EQ(rows.bottom[0].help, "Hide the document's tree and give the width back to the model");
    EXPECT_EQ(rows.bottom[1].help,
              "Show the document's history — every checkpoint and milestone, to restore or compare");
    EXPECT_EQ(rows.bottom[2].symbol, "sidebar.trailing");
    EXPECT_EQ(rows.bottom[2].help, "Expand the rail");

    host.history.value = true;
    host.expanded.value = true;
    host.browser.value = false;
    rows = railRows(host.rail());
    EXPECT_TRUE(rows.bottom[1].selected);
    EXPECT_EQ(rows.bottom[1].help, "Hide the document's history");
    EXPECT_EQ(rows.bottom[0].title, "Show tree");
    EXPECT_EQ(rows.bottom[0].symbol, "sidebar.squares.leading");
    EXPECT_EQ(rows.bottom[2].title, "Collapse");
    EXPECT_EQ(rows.bottom[2].symbol, "sidebar.leading");

    // A placeholder tab opens nothing and says what is to come.
    ShellTab coming{"Wiring", "bolt", MorvoTheme::Hue::red, std::nullopt, "Coming with the wiring tools"};
    host.withHistory = false;
    host.atHome = false;
    CommandRail r = host.rail();
    r.side = Side::electrical;
    r.current = coming;
    rows = railRows(r);
    EXPECT_EQ(titles(rows.bottom), (std::vector<std::string>{"Show tree", "Collapse"}));
    EXPECT_TRUE(rows.tabs[0].selected);

    host.atHome = true;
    rows = railRows(host.rail());
    EXPECT_TRUE(rows.home.selected);
    EXPECT_EQ(rows.home.help, "The start screen — your work is still open");
    EXPECT_TRUE(rows.tabs.empty());
    EXPECT_EQ(titles(rows.bottom), (std::vector<std::string>{"Collapse"}));
}

TEST(CommandRail, HoverOpensOnlyBelowTheBandAfterItsDelay) {
    // Resting in the Home row's band never opens it.
    {
        Driven run;
        run.rest(60);
        run.d->advance(1);
        EXPECT_EQ(run.panelWidth(), 52);
        EXPECT_TRUE(run.host.hoverChanges.empty());
    }
    // Lower, it opens after the delay and not before, over its neighbours.
    {
        Driven run;
        run.rest(100);
        run.d->advance(0.44);
        EXPECT_EQ(run.panelWidth(), 52);
        run.rest(300);  // moving about while the open waits does not restart it
        run.rest(140);
        run.d->advance(0.02);
        run.d->settle();
        EXPECT_EQ(run.panelWidth(), 172);
        EXPECT_EQ(run.footprint(), 52);
        EXPECT_EQ(run.host.hoverChanges, std::vector<bool>{true});
        EXPECT_TRUE(run.d->find("Sketch title"));
        // Back into the band closes it.
        run.rest(30);
        run.d->settle();
        EXPECT_EQ(run.panelWidth(), 52);
        EXPECT_EQ(run.host.hoverChanges, (std::vector<bool>{true, false}));
    }
    // Leaving before the delay opens nothing.
    {
        Driven run;
        run.rest(100);
        run.d->advance(0.3);
        run.d->window().pointerMove({400, 100});
        run.d->advance(1);
        EXPECT_EQ(run.panelWidth(), 52);
        EXPECT_TRUE(run.host.hoverChanges.empty());
    }
    // Expanding while an open waits calls the open off.
    {
        Driven run;
        run.rest(100);
        ASSERT_TRUE(run.d->click("Expand"));
        run.d->advance(1);
        EXPECT_TRUE(run.host.expanded.value);
        EXPECT_TRUE(run.host.hoverChanges.empty());
        ASSERT_TRUE(run.d->click("Collapse"));
        run.d->advance(1);
        EXPECT_EQ(run.panelWidth(), 52);
    }
    // An expanded rail ignores the pointer.
    {
        Driven run([](RailHost& h) { h.expanded.value = true; });
        run.rest(100);
        run.d->advance(1);
        EXPECT_TRUE(run.host.hoverChanges.empty());
    }
}

TEST(CommandRail, CollapsedExpandedAndAtHome) {
    Driven collapsed;
    ui::UiDriver& d = *collapsed.d;
    EXPECT_EQ(collapsed.panelWidth(), 52);
    EXPECT_FALSE(d.find("Model title"));
    EXPECT_EQ(d.find("rail caption")->ownOpacity(), 0);
    ASSERT_TRUE(d.find("Model"));
    EXPECT_EQ(d.find("Model")->accessibilityValue, "selected");

    ASSERT_TRUE(d.click("Expand"));
    d.settle();
    EXPECT_TRUE(collapsed.host.expanded.value);
    EXPECT_EQ(collapsed.panelWidth(), 172);
    EXPECT_EQ(collapsed.footprint(), 172);
    EXPECT_EQ(d.find("rail caption")->ownOpacity(), 1);
    EXPECT_TRUE(d.find("PARTS"));
    EXPECT_TRUE(d.find("Model title"));
    ASSERT_TRUE(d.find("Collapse"));

    Driven home([](RailHost& h) {
        h.atHome = true;
        h.expanded.value = true;
    });
    for (const char* gone : {"Sketch", "Show tree", "History", "rail caption"})
        EXPECT_FALSE(home.d->find(gone)) << gone;
    EXPECT_EQ(home.d->find("Home")->accessibilityValue, "selected");
    EXPECT_EQ(home.d->find("Home")->help, "The start screen — your work is still open");
    ASSERT_TRUE(home.d->click("Home"));
    EXPECT_EQ(home.host.wentHome, 1);
    // Collapse sits at the bottom, below the flexible space.
    EXPECT_DOUBLE_EQ(home.d->frameOf("Collapse")->maxY(), 600 - 10);
}

TEST(CommandRail, RowsActAndRefusedTabsIgnoreClicks) {
    Driven run([](RailHost& h) {
        h.expanded.value = true;
        h.refused = {"Model", "Print"};
    });
    ui::UiDriver& d = *run.d;
    ASSERT_TRUE(d.click("Print"));
    EXPECT_TRUE(run.host.picked.empty());
    EXPECT_FALSE(d.isEnabled("Print"));
    EXPECT_DOUBLE_EQ(d.find("rail row Print")->ownOpacity(), 0.38);
    EXPECT_DOUBLE_EQ(d.find("rail row Sketch")->ownOpacity(), 1);
    // The refused current tab keeps its indicator.
    ui::Rect model = *d.frameOf("Model"), indicator = *d.frameOf("rail indicator");
    EXPECT_DOUBLE_EQ(indicator.height, 17);
    EXPECT_DOUBLE_EQ(indicator.width, 2);
    EXPECT_NEAR(indicator.midY(), model.midY(), 1e-9);

    ASSERT_TRUE(d.click("Drawing"));
    EXPECT_EQ(run.host.picked, std::vector<std::string>{"Drawing"});

    ASSERT_TRUE(d.click("Show tree"));
    ASSERT_TRUE(d.click("History"));
    d.settle();
    EXPECT_TRUE(run.host.browser.value);
    EXPECT_TRUE(run.host.history.value);
    EXPECT_TRUE(d.find("Hide tree"));
    EXPECT_EQ(d.find("History")->accessibilityValue, "selected");
    // With History selected too, the tab's indicator still follows the tab.

    // The indicator follows the current tab, gliding when the change is animated.
    run.host.current = "Drawing";
    d.window().setNeedsUpdate();
    d.settle();
    double drawing = d.frameOf("Drawing")->midY();
    EXPECT_NEAR(d.frameOf("rail indicator")->midY(), drawing, 1e-9);
    ui::withAnimation(&d.window(), ui::Animation::standard(), [&] {
        run.host.current = "Sketch";
        d.window().setNeedsUpdate();
    });
    d.advance(0.03);
    double sketch = d.frameOf("Sketch")->midY(), gliding = d.frameOf("rail indicator")->midY();
    EXPECT_LT(gliding, drawing);
    EXPECT_GT(gliding, sketch);
    d.settle();
    EXPECT_NEAR(d.frameOf("rail indicator")->midY(), sketch, 1e-9);
}

TEST(CommandRail, CollapsedRowsKeepToTheColumn) {
    for (Side side : {Side::parts, Side::architecture}) {
        Driven run([side](RailHost& h) {
            h.side = side;
            h.current = ShellTab::tabs(side)[0].name;
        });
        for (const ShellTab& tab : ShellTab::tabs(side)) {
            ui::Rect row = *run.d->frameOf(tab.name);
            EXPECT_DOUBLE_EQ(row.minX(), 8) << tab.name;
            EXPECT_DOUBLE_EQ(row.width, 37) << tab.name;  // the 17-point symbol and its padding
        }
        // The pointer over a row's centre is over the rail.
        ASSERT_TRUE(run.d->hover(ShellTab::tabs(side)[1].name));
        run.d->advance(0.5);
        EXPECT_EQ(run.host.hoverChanges, std::vector<bool>{true});
    }
}
