#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/HelpTag.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/look/MorvoTheme.h"
#include "ui/look/ToolIllustration.h"
#include "ui/look/TooltipHost.h"
#include "ui/look/TooltipLayer.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonHelp.h"

using namespace morvo;
using ui::View;
using Tip = TooltipHost::Tip;

namespace {

const gfx::Rect kExtrude{100, 40, 50, 60};
const gfx::Rect kLoft{150, 40, 50, 60};

// A host without a window, timed by a driver's virtual clock.
struct Timed {
    ui::UiDriver driver{[] { return ui::EmptyView(); }, {400, 300}};
    std::shared_ptr<TooltipHost> host = TooltipHost::make(nullptr);
    std::optional<std::string> shown() const {
        return host->tip.get() ? std::optional(host->tip.get()->title) : std::nullopt;
    }
};

// Two ribbon buttons in a window that carries its tooltips, in the given appearance.
struct Ribbonette {
    MorvoTheme::Appearance appearance;
    int pressed = 0;
    std::unique_ptr<ui::UiDriver> driver;
    explicit Ribbonette(MorvoTheme::Appearance a = MorvoTheme::Appearance::light) : appearance(a) {
        driver = std::make_unique<ui::UiDriver>(
            [this] {
                return withTooltips(
                           ui::HStack({Ribbon::commandButton("Extrude", "cube", [this] { ++pressed; }),
                                       Ribbon::commandButton("Loft", "cube", [this] { ++pressed; }), ui::Spacer()})
                               .padding(20)
                               .frame({.maxWidth = ui::infinity,
                                       .maxHeight = ui::infinity,
                                       .alignment = ui::Alignment::top()}))
                    .environment(MorvoTheme::AppearanceKey, appearance);
            },
            gfx::Size{700, 400});
        driver->advance(0);
    }
    bool cardShown() { return driver->find("Tooltip card") != nullptr; }
    bool hinted(const std::string& title) {
        std::string hint = RibbonHelp::tooltip(title);
        return driver->window().find([&hint](const ui::Node& n) { return n.accessibilityHint == hint; });
    }
};

TEST(TooltipHost, FollowsItsStateTable) {
    Timed t;
    // Leaving before the wait ends shows nothing: the hide has no tip to take.
    t.host->show("Extrude", kExtrude);
    t.driver.advance(0.3);
    t.host->hide("Extrude");
    EXPECT_FALSE(t.host->pending());
    t.driver.advance(1);
    EXPECT_EQ(t.shown(), std::nullopt);

    // Each show restarts the wait; the tip comes 0.55 s after the last.
    t.host->show("Extrude", kExtrude);
    t.driver.advance(0.3);
    t.host->show("Extrude", kExtrude);
    t.driver.advance(0.5);
    EXPECT_EQ(t.shown(), std::nullopt);
    t.driver.advance(0.1);
    EXPECT_EQ(t.host->tip.get(), (Tip{"Extrude", kExtrude}));
    EXPECT_FALSE(t.host->pending());

    // Straight to the neighbour: its tip at once, and the old hide never lands.
    t.host->hide("Extrude");
    EXPECT_TRUE(t.host->pending());
    t.host->show("Loft", kLoft);
    EXPECT_EQ(t.host->tip.get(), (Tip{"Loft", kLoft}));
    EXPECT_FALSE(t.host->pending());
    t.driver.advance(1);
    EXPECT_EQ(t.shown(), "Loft");

    // Only the owner hides; another title still cancels what was pending.
    t.host->hide("Loft");
    t.host->hide("Extrude");
    EXPECT_FALSE(t.host->pending());
    t.driver.advance(1);
    EXPECT_EQ(t.shown(), "Loft");

    // The owner's hide lands 0.12 s later.
    t.host->hide("Loft");
    t.driver.advance(0.1);
    EXPECT_EQ(t.shown(), "Loft");
    t.driver.advance(0.03);
    EXPECT_EQ(t.shown(), std::nullopt);

    // Dismiss takes a pending show away too.
    t.host->show("Extrude", kExtrude);
    t.host->dismiss();
    EXPECT_FALSE(t.host->pending());
    t.driver.advance(1);
    EXPECT_EQ(t.shown(), std::nullopt);
}

TEST(TooltipHost, TellsObserversOnlyOfRealChanges) {
    Timed t;
    int told = 0;
    Subscription s = t.host->tip.observe([&told] { ++told; });
    t.host->tip.set(Tip{"Extrude", kExtrude});
    t.host->tip.set(Tip{"Extrude", kExtrude});
    EXPECT_EQ(told, 1);
    t.host->show("Extrude", kExtrude);  // on screen already: set at once, to an equal tip
    EXPECT_EQ(told, 1);
    t.host->tip.set(Tip{"Extrude", kLoft});
    EXPECT_EQ(told, 2);
}

TEST(TooltipHost, OutlivesItsWindowAndLetsGoOfItsWatch) {
    std::shared_ptr<TooltipHost> host;
    {
        ui::UiDriver d([] { return ui::EmptyView(); }, {100, 100});
        host = TooltipHost::make(&d.window());
        host->tip.set(Tip{"Extrude", kExtrude});
        d.window().pointerDown({10, 10});
        EXPECT_EQ(host->tip.get(), std::nullopt);
        host->tip.set(Tip{"Extrude", kExtrude});
        d.press(ui::Key::escape);
        EXPECT_EQ(host->tip.get(), std::nullopt);
    }
    host.reset();  // the window is gone: nothing to remove the watch from
    ui::UiDriver d([] { return ui::EmptyView(); }, {100, 100});
    auto second = TooltipHost::make(&d.window());
    second.reset();
    d.window().pointerDown({10, 10});  // the removed watch is not called
}

TEST(TooltipLayer, KeepsTheCardInsideTheLayer) {
    struct Case {
        gfx::Rect anchor, layer;
        gfx::Point origin;
    };
    const Case cases[] = {
        {{2, 30, 40, 50}, {0, 0, 700, 400}, {8, 86}},          // near the left edge
        {{660, 30, 40, 50}, {0, 0, 700, 400}, {412, 86}},      // right edge 8 inside
        {{300, 30, 40, 50}, {0, 0, 700, 400}, {300, 86}},      // under the control
        {{120, 130, 40, 50}, {100, 100, 700, 400}, {20, 86}},  // a layer away from the window's corner
        {{50, 30, 40, 50}, {0, 0, 250, 400}, {-38, 86}},       // too narrow: the right margin wins
        {{300, 370, 40, 20}, {0, 0, 700, 400}, {300, 396}},    // never flipped above the control
    };
    for (const Case& c : cases) {
        gfx::Point o = TooltipLayer::cardOrigin(c.anchor, c.layer);
        EXPECT_EQ(o, c.origin) << c.anchor.x << " " << c.layer.width;
    }
}

TEST(TooltipCard, ShowsTheGlossaryEntryWithItsKeyAndFlows) {
    ui::UiDriver d(
        [] {
            return TooltipCard{"Extrude", MorvoTheme::Palette::light()}.view().frame(280, std::nullopt);
        },
        {400, 400});
    d.advance(0);
    EXPECT_TRUE(d.find("Key E"));
    EXPECT_TRUE(d.find("Pull the sketch into a solid, or push/pull a face"));
    EXPECT_TRUE(d.find("Needs a sketch with a closed outline, or a selected flat face"));
    EXPECT_TRUE(
        d.find("Then the sheet asks the height and Join or Cut; Return builds it, and the number stays "
               "editable in the tree"));
    EXPECT_FALSE(d.find("Tooltip illustration"));
    // The key cap sits at the card's trailing edge, on the title's baseline.
    auto card = d.frameOf("Tooltip card"), cap = d.frameOf("Key E");
    ASSERT_TRUE(card && cap);
    EXPECT_NEAR(card->maxX() - cap->maxX(), 12, 1.5);

    EXPECT_EQ(TooltipCard::keyOf("Extrude"), "E");
    EXPECT_EQ(TooltipCard::keyOf("Wire"), std::nullopt);  // its extra names what it acts on
    EXPECT_EQ(TooltipCard::keyOf("Loft"), std::nullopt);
    EXPECT_EQ(TooltipCard::capitalisedFirst("pull it"), "Pull it");
    EXPECT_EQ(TooltipCard::capitalisedFirst(""), "");
}

TEST(TooltipCard, AnUnknownTitleShowsItsHeaderAlone) {
    ui::UiDriver d(
        [] {
            return TooltipCard{"Frobnicate", MorvoTheme::Palette::light()}.view().frame(280, std::nullopt);
        },
        {400, 400});
    d.advance(0);
    auto card = d.frameOf("Tooltip card");
    ASSERT_TRUE(card);
    EXPECT_LT(card->height, 45);
    int labelled = 0;
    for (const auto& e : d.layout())
        if (!e["label"].get<std::string>().empty()) ++labelled;
    EXPECT_EQ(labelled, 0);
}

TEST(TooltipCard, DrawsAnInstalledIllustrationAboveTheText) {
    std::vector<std::string> asked;
    installToolIllustrations([&asked](const std::string& upper) -> std::optional<View> {
        asked.push_back(upper);
        if (upper != "SNAP-FIT HOOK") return std::nullopt;
        return ui::ColorFill({0, 0, 255, 1});
    });
    auto show = [](const char* title) {
        return std::make_unique<ui::UiDriver>(
            [title] {
                return TooltipCard{title, MorvoTheme::Palette::light()}.view().frame(280, std::nullopt);
            },
            gfx::Size{400, 400});
    };
    auto hook = show("Snap-Fit Hook");
    hook->advance(0);
    auto band = hook->frameOf("Tooltip illustration");
    ASSERT_TRUE(band);
    EXPECT_EQ(band->height, 84);
    EXPECT_EQ(band->width, 280);
    auto loft = show("Loft");
    loft->advance(0);
    EXPECT_FALSE(loft->find("Tooltip illustration"));
    installToolIllustrations(nullptr);
    EXPECT_EQ(asked.front(), "SNAP-FIT HOOK");
    EXPECT_EQ(toolIllustration("EXTRUDE"), std::nullopt);
}

TEST(RibbonTooltips, RestingShowsTheCardAndNeighboursSwapAtOnce) {
    Ribbonette r;
    EXPECT_TRUE(r.hinted("Extrude"));
    ASSERT_TRUE(r.driver->hover("Extrude"));
    r.driver->advance(0.3);
    r.driver->window().pointerMove({690, 390});  // away before the wait ends
    r.driver->advance(1);
    EXPECT_FALSE(r.cardShown());

    ASSERT_TRUE(r.driver->hover("Extrude"));
    r.driver->advance(0.6);
    r.driver->settle();
    ASSERT_TRUE(r.cardShown());
    EXPECT_TRUE(r.driver->find("Key E"));
    // The custom card replaces the plain help tag.
    r.driver->advance(1);
    EXPECT_EQ(ui::shownHelpTag(r.driver->window()), "");

    // Under the control, drawn where the layer puts it.
    auto button = r.driver->frameOf("Extrude");
    ASSERT_TRUE(button);
    bool seen = false;
    for (const auto& e : r.driver->layout())
        if (e["id"] == "Tooltip card") {
            seen = true;
            EXPECT_NEAR(e["frame"][0].get<double>(), std::max(button->x, 8.0), 0.5);
            EXPECT_NEAR(e["frame"][1].get<double>(), button->maxY() + 6, 0.5);
            EXPECT_EQ(e["frame"][2].get<double>(), 280);
        }
    EXPECT_TRUE(seen);

    ASSERT_TRUE(r.driver->hover("Loft"));
    r.driver->advance(0);
    EXPECT_FALSE(r.driver->find("Key E"));
    EXPECT_TRUE(r.driver->find("Skin a solid between two or more sketches"));
    r.driver->advance(1);
    EXPECT_TRUE(r.driver->find("Skin a solid between two or more sketches"));

    // Leaving the owner takes the card away.
    r.driver->window().pointerMove({690, 390});
    r.driver->advance(0.2);
    r.driver->settle();
    EXPECT_FALSE(r.cardShown());
}

TEST(RibbonTooltips, APressOrKeyRemovesTheCardAndStillReachesItsTarget) {
    Ribbonette r;
    ASSERT_TRUE(r.driver->hover("Extrude"));
    r.driver->advance(0.6);
    ASSERT_TRUE(r.cardShown());
    ASSERT_TRUE(r.driver->click("Extrude"));
    EXPECT_EQ(r.pressed, 1);
    r.driver->settle();
    EXPECT_FALSE(r.cardShown());

    // Straight from one waiting control to the one before it: the wait
    // carries on for the new one.
    ASSERT_TRUE(r.driver->hover("Loft"));
    r.driver->advance(0.3);
    ASSERT_TRUE(r.driver->hover("Extrude"));
    r.driver->advance(0.6);
    EXPECT_TRUE(r.driver->find("Key E"));
    r.driver->press(ui::Key::escape);
    r.driver->settle();

    // A press while the show waits cancels it.
    ASSERT_TRUE(r.driver->hover("Loft"));
    r.driver->advance(0.3);
    r.driver->window().pointerDown({690, 390});
    r.driver->window().pointerUp({690, 390});
    r.driver->advance(1);
    EXPECT_FALSE(r.cardShown());

    ASSERT_TRUE(r.driver->hover("Extrude"));
    r.driver->advance(0.6);
    ASSERT_TRUE(r.cardShown());
    r.driver->press(ui::Key::escape);
    r.driver->settle();
    EXPECT_FALSE(r.cardShown());
}

TEST(RibbonTooltips, TheDarkAppearanceShowsThePlainFullHelp) {
    Ribbonette r(MorvoTheme::Appearance::dark);
    ASSERT_TRUE(r.driver->hover("Extrude"));
    r.driver->advance(1);
    EXPECT_FALSE(r.cardShown());
    EXPECT_EQ(ui::shownHelpTag(r.driver->window()), RibbonHelp::fullText("Extrude"));
    EXPECT_NE(RibbonHelp::fullText("Extrude").find("\nNeeds: "), std::string::npos);
    EXPECT_FALSE(r.hinted("Extrude"));
}

}  // namespace
