#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/defaults/UserDefaults.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/window/FakeStatusBarDocument.h"
#include "ui/window/StatusBar.h"

using namespace morvo;
using Mode = Document::Mode;
using MorvoTheme::Appearance;

namespace {

struct Bar {
    std::shared_ptr<FakeStatusBarDocument> doc = std::make_shared<FakeStatusBarDocument>();
    std::shared_ptr<UserDefaults> settings = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Appearance appearance = Appearance::light;

    StatusBar bar() {
        StatusBar b;
        b.document = doc;
        b.showToast = [this](const std::string& t) { toasts.push_back(t); };
        b.appearance = appearance;
        b.settings = settings;
        return b;
    }
    ui::UiDriver driver(double width = 1400) {
        return ui::UiDriver([this] { return bar().view(); }, {width, kStatusBarHeight});
    }
    // The bar along the bottom of a taller window, with room for its menu.
    ui::UiDriver windowDriver() {
        return ui::UiDriver(
            [this] { return bar().view().frame({.maxHeight = ui::infinity, .alignment = ui::Alignment::bottom()}); },
            {1400, 300});
    }
};

// Every text drawn under the view found by `key`, joined by spaces.
std::string textUnder(ui::UiDriver& d, const std::string& key) {
    ui::Node* node = d.find(key);
    if (!node) return "<absent>";
    std::string out;
    std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
        if (std::string s = ui::textOf(n); !s.empty()) out += (out.empty() ? "" : " ") + s;
        for (auto& c : n.children) walk(*c);
    };
    walk(*node);
    return out;
}

// The font of the first text under the view found by `key`.
std::optional<gfx::FontSpec> fontUnder(ui::UiDriver& d, const std::string& key) {
    std::optional<gfx::FontSpec> font;
    std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
        if (!font && !ui::textOf(n).empty()) font = ui::drawnFontOf(n);
        for (auto& c : n.children) walk(*c);
    };
    if (ui::Node* node = d.find(key)) walk(*node);
    return font;
}

bool has(const std::vector<StatusItem>& items, StatusItem item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

TEST(StatusBar, TheNavigationSchemeIsReadAsTheViewportReadsIt) {
    struct Case {
        std::optional<std::string> stored;
        const char* label;
        const char* ticked;
    } cases[] = {
        {"modeller", "2 fingers orbit · Shift pan", "Modeller navigation ✓"},
        {std::nullopt, "2 fingers orbit · Shift pan", "Modeller navigation ✓"},
        {"banana", "2 fingers orbit · Shift pan", "Modeller navigation ✓"},
        {"cad", "2 fingers pan · Shift orbit", "CAD navigation ✓"},
    };
    for (const auto& c : cases) {
        Bar b;
        if (c.stored) b.settings->set(kNavigationKey, *c.stored);
        auto d = b.driver();
        EXPECT_EQ(textUnder(d, "status.navigation.label"), c.label);
        NavigationPreset preset = currentNavigationPreset(*b.settings);
        std::vector<std::string> titles;
        for (const auto& item : navigationMenu(preset, nullptr)) titles.push_back(item.title);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string(c.ticked)), 1) << c.ticked;
        EXPECT_EQ(titles.size(), 2u);
    }
    EXPECT_EQ(navigationTooltip(NavigationPreset::cad),
              "Two fingers pan; Shift and two fingers orbit; Ctrl or a pinch zooms. Click to switch.");
    EXPECT_EQ(navigationTooltip(NavigationPreset::modeller),
              "Two fingers orbit; Shift and two fingers pan; Ctrl or a pinch zooms. Click to switch.");
    EXPECT_EQ(navigationMenuTooltip(), "What two fingers do in the viewport; three always do the other. Alt always "
                                       "pans and Ctrl always zooms, whichever is chosen.");
}

TEST(StatusBar, ChoosingASchemeInTheMenuStoresItAndRelabelsTheBar) {
    Bar b;
    auto d = b.windowDriver();
    ASSERT_TRUE(d.click("Navigation"));
    ASSERT_TRUE(d.click("CAD navigation"));
    d.settle();
    EXPECT_EQ(b.settings->get<std::string>(kNavigationKey), "cad");
    EXPECT_EQ(textUnder(d, "status.navigation.label"), "2 fingers pan · Shift orbit");
    EXPECT_EQ(d.find("status.navigation.label")->help, navigationTooltip(NavigationPreset::cad));
    ASSERT_TRUE(d.click("Navigation"));
    ASSERT_TRUE(d.click("Modeller navigation"));
    EXPECT_FALSE(d.find("CAD navigation ✓"));
    d.settle();
    EXPECT_EQ(b.settings->get<std::string>(kNavigationKey), "modeller");
    EXPECT_EQ(textUnder(d, "status.navigation.label"), "2 fingers orbit · Shift pan");
}

TEST(StatusBar, FixedTextsAndTheFrame) {
    Bar b;
    auto d = b.driver();
    EXPECT_NEAR(d.frameOf("statusBar")->height, 28, 1e-9);
    EXPECT_EQ(textUnder(d, "status.palette"), "Ctrl+K");
    EXPECT_EQ(d.find("status.palette")->help, "Command palette — every action, searchable");
    EXPECT_EQ(textUnder(d, "status.text"), "Ready");
    struct Face {
        const char* key;
        gfx::FontSpec font;
    } faces[] = {
        {"status.text", {"JetBrains Mono", 11, gfx::FontWeight::regular}},
        {"status.kernel", {"JetBrains Mono", 10, gfx::FontWeight::regular}},
        {"status.palette", {"JetBrains Mono", 9, gfx::FontWeight::medium}},
        {"status.navigation.label", {"Inter", 10, gfx::FontWeight::regular}},
    };
    for (const auto& f : faces) EXPECT_EQ(fontUnder(d, f.key), f.font) << f.key;
    // The version is the linked kernel's own, not a fixed text.
    EXPECT_TRUE(std::regex_match(textUnder(d, "status.kernel"), std::regex("OCCT [0-9]+\\.[0-9]+\\.[0-9]+.*")))
        << textUnder(d, "status.kernel");
    EXPECT_FALSE(d.find("status.spinner"));
    b.doc->rebuilding = true;
    b.doc->signal.notify();
    d.advance(0.1);
    auto spinner = d.find("status.spinner");
    ASSERT_TRUE(spinner);
    EXPECT_NEAR(spinner->ownTransform().a, 0.6, 1e-9);
}

TEST(StatusBar, OutOfSquareText) {
    EXPECT_EQ(outOfSquareText(true, {{1, 4.2}, {2, 11.6}, {3, 7}}), "3 walls out of square (max 12 mm)");
    EXPECT_EQ(outOfSquareText(true, {{4, 2}}), "1 wall out of square (max 2 mm)");
    EXPECT_EQ(outOfSquareText(true, {{4, -2.6}}), "1 wall out of square (max 3 mm)");
    EXPECT_EQ(outOfSquareText(true, {}), "");
    EXPECT_EQ(outOfSquareText(false, {{4, 2}}), "");
    Bar b;
    b.doc->walls = {{4, 2}};  // a part document: whatever the query says, no item
    EXPECT_FALSE(has(statusItems(*b.doc), StatusItem::outOfSquare));
    b.doc->plan = true;
    auto d = b.driver();
    EXPECT_EQ(textUnder(d, "status.outOfSquare"), "1 wall out of square (max 2 mm)");
    EXPECT_EQ(d.find("status.outOfSquare")->help, "Square Up (plan ribbon) levels or plumbs them");
}

TEST(StatusBar, SelectionText) {
    EXPECT_EQ(selectionText(std::nullopt, 1, 0), std::nullopt);
    EXPECT_EQ(selectionText(std::nullopt, 2, 0), "2 faces");
    EXPECT_EQ(selectionText(std::nullopt, 1, 1), "1 edge(s)");
    EXPECT_EQ(selectionText(std::nullopt, 0, 3), "3 edge(s)");
    EXPECT_EQ(selectionText(std::string("Distance 12 mm"), 2, 0), "Distance 12 mm");
}

TEST(StatusBar, WhichItemsEachWorkspaceShows) {
    Bar b;
    b.doc->faces = 2;
    b.doc->grid = "Grid 5 mm";
    b.doc->issues = {{3, "Fillet 1 failed"}};
    struct Case {
        Mode mode;
        bool selection, navigation, grid, issues, sketch;
    } cases[] = {
        {Mode::modeling, true, true, true, true, false},
        {Mode::sketching, true, true, true, false, true},
        {Mode::drawing, false, false, false, false, false},
        {Mode::plan, true, true, false, false, false},
        {Mode::board, true, true, false, false, false},
        {Mode::printing, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        b.doc->workspace = c.mode;
        auto items = statusItems(*b.doc);
        SCOPED_TRACE(std::string(storedName(c.mode)));
        EXPECT_EQ(has(items, StatusItem::selection), c.selection);
        EXPECT_EQ(has(items, StatusItem::navigation), c.navigation);
        EXPECT_EQ(has(items, StatusItem::gridStep), c.grid);
        EXPECT_EQ(has(items, StatusItem::issues), c.issues);
        EXPECT_EQ(has(items, StatusItem::sketchHint), c.sketch);
        EXPECT_EQ(has(items, StatusItem::snapSummary), c.sketch);
        EXPECT_TRUE(has(items, StatusItem::paletteHint));
        EXPECT_TRUE(has(items, StatusItem::kernel));
    }
}

TEST(StatusBar, TheSketchGroup) {
    Bar b;
    b.doc->workspace = Mode::sketching;
    b.doc->sketch.snapSummary = "Grid · Ends";
    b.doc->sketch.toolHint = "Click to place the first corner";
    auto d = b.driver();
    EXPECT_FALSE(d.find("status.cursor"));
    EXPECT_EQ(textUnder(d, "status.hint"), "Click to place the first corner");
    EXPECT_EQ(d.find("status.snaps")->help, "Change these in Snap, on the Sketch ribbon");
    b.doc->sketch.snappedCursor = std::make_pair(12.5, -3.0);
    b.doc->sketch.statusHint = "Drag to move the point";
    b.doc->signal.notify();
    d.settle();
    EXPECT_EQ(textUnder(d, "status.cursor"), "X 12.5  Y -3.00");
    EXPECT_EQ(textUnder(d, "status.hint"), "Drag to move the point");
    EXPECT_EQ(sketchCursorText(25.4, 50.8, "inches"), "X 1  Y 2");
    // A new hint fades in over the old one on the chrome's curve.
    b.doc->sketch.statusHint = "Release to place it";
    b.doc->signal.notify();
    d.advance(0.05);
    EXPECT_TRUE(d.window().isAnimating());
    d.settle();
    EXPECT_EQ(textUnder(d, "status.hint"), "Release to place it");
}

TEST(StatusBar, TheIssuesButtonSelectsTheFirstFeatureAndShowsItsText) {
    EXPECT_EQ(featureWarningsLabel(1), "1 warning");
    EXPECT_EQ(featureWarningsLabel(3), "3 warnings");
    Bar b;
    b.doc->issues = {{7, "Extrude 2 cuts nothing"}, {9, "Fillet 3 failed"}, {12, "Shell 4 is too thin"}};
    auto d = b.driver();
    EXPECT_EQ(textUnder(d, "3 warnings"), "3 warnings");
    EXPECT_EQ(d.find("status.issues")->help, "Extrude 2 cuts nothing\nFillet 3 failed\nShell 4 is too thin");
    d.click("3 warnings");
    EXPECT_EQ(b.doc->selectedFaceFeatures, (std::vector<int>{7}));
    EXPECT_EQ(b.toasts, (std::vector<std::string>{"Extrude 2 cuts nothing"}));
}

TEST(StatusBar, WhyShowsTheExplanationAndSaysWhenTheEdgesAreGone) {
    Bar b;
    b.doc->rejectedFillet = true;
    b.doc->filletMessage = "Radius 8 mm is too large; 3.5 mm works.";
    b.doc->rejectedEdgesLeft = 2;
    auto d = b.driver();
    EXPECT_EQ(d.find("Why?")->help, "Highlight the edges that were refused and suggest a radius");
    d.click("Why?");
    b.doc->rejectedEdgesLeft = 0;
    d.click("Why?");
    b.doc->filletMessage.reset();
    d.click("Why?");
    EXPECT_EQ(b.toasts, (std::vector<std::string>{
                            "Radius 8 mm is too large; 3.5 mm works.",
                            "Radius 8 mm is too large; 3.5 mm works. (those edges no longer exist to show)",
                        }));
}

TEST(StatusBar, MessagesShowWithTheirTooltips) {
    Bar b;
    b.doc->expression = "Unknown name: wdth";
    b.doc->error = "Pick a face first.";
    b.doc->note = "Drag the arrow to change the depth.";
    auto d = b.driver();
    EXPECT_EQ(textUnder(d, "status.expression"), "Unknown name: wdth");
    EXPECT_EQ(d.find("status.error")->help, "Pick a face first.");
    EXPECT_EQ(d.find("status.note")->help, "Drag the arrow to change the depth.");
    EXPECT_LE(d.frameOf("status.error")->width, 320);
}

TEST(StatusBar, EverySymbolOfTheBarIsRegistered) {
    for (const char* s : {"gearshape.2", "exclamationmark.triangle", "cursorarrow.rays", "hand.draw", "function",
                          "exclamationmark.triangle.fill", "info.circle"})
        EXPECT_TRUE(ui::findSymbol(s)) << s;
}
