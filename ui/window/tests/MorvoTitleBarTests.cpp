#include <gtest/gtest.h>

#include <set>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/offscreen/Offscreen.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"

using namespace morvo;
using MorvoTheme::Appearance;

namespace {

struct BarFixture {
    std::shared_ptr<FakeTitleBarDocument> doc = std::make_shared<FakeTitleBarDocument>();
    Appearance appearance = Appearance::light;
    int saves = 0, homes = 0, palettes = 0, toggles = 0;
    std::vector<std::string> renames;
    std::optional<std::string> refusal;

    MorvoTitleBar bar() {
        MorvoTitleBar b;
        b.document = doc;
        b.appearance = appearance;
        b.onGoHome = [this] { ++homes; };
        b.onOpenPalette = [this] { ++palettes; };
        b.onToggleAppearance = [this] { ++toggles; };
        b.onSave = [this] { ++saves; };
        b.onRename = [this](const std::string& n) {
            renames.push_back(n);
            return refusal;
        };
        return b;
    }
    ui::UiDriver driver(double width) {
        return ui::UiDriver([this] { return bar().view(); }, {width, kTitleBarHeight});
    }
};

}  // namespace

TEST(MorvoTitleBar, ChipSitsInTheMiddleWhenThereIsRoom) {
    BarFixture f;
    f.doc->draft = "Plate";
    auto d = f.driver(1440);
    auto chip = d.frameOf("chip");
    ASSERT_TRUE(chip);
    EXPECT_NEAR(chip->midX(), 720, 0.5);
    EXPECT_NEAR(chip->height, 30, 1e-9);
    EXPECT_NEAR(chip->midY(), 22, 1e-9);
    EXPECT_NEAR(d.frameOf("titleBar")->height, 44, 1e-9);
    EXPECT_NEAR(d.frameOf("palette.keycap")->height, 16, 1e-9);
    EXPECT_NEAR(d.frameOf("Search commands")->width, 250, 1e-9);
    EXPECT_NEAR(d.frameOf("Undo")->width, 30, 1e-9);
}

TEST(MorvoTitleBar, LongNameIsShortenedInTheMiddleAndSidesKeepTheirWidths) {
    BarFixture f;
    f.doc->draft = "Plate";
    auto roomy = f.driver(1440);
    double lead = roomy.frameOf("leadingGroup")->width, trail = roomy.frameOf("trailingGroup")->width;
    f.doc->draft = "Bracket for the north wall of the workshop, mounting plate with four slotted holes, revision seven";
    auto d = f.driver(1000);
    EXPECT_NEAR(d.frameOf("leadingGroup")->width, lead, 1e-9);
    EXPECT_NEAR(d.frameOf("trailingGroup")->width, trail, 1e-9);
    EXPECT_NEAR(d.frameOf("leadingGroup")->x, 0, 1e-9);
    EXPECT_NEAR(d.frameOf("trailingGroup")->maxX(), 1000, 1e-9);
    auto name = d.frameOf("chip.name");
    auto natural = gfx::TextLayout(*f.doc->draft, {{"Inter", 12, gfx::FontWeight::semibold}}).size().width;
    EXPECT_LT(name->width, natural);
    gfx::TextLayout shown(*f.doc->draft, {{"Inter", 12, gfx::FontWeight::semibold}, 0, gfx::Truncation::middle},
                          name->width);
    EXPECT_TRUE(shown.isTruncated());
    EXPECT_EQ(shown.shownText().substr(0, 7), "Bracket");
    EXPECT_EQ(shown.shownText().substr(shown.shownText().size() - 5), "seven");
    // The readout is never shortened.
    EXPECT_EQ(d.frameOf("readout")->width, roomy.frameOf("readout")->width);
}

TEST(MorvoTitleBar, SaveDotColoursByPixel) {
    struct Case {
        Appearance appearance;
        bool unsaved;
        const char* hex;
    } cases[] = {
        {Appearance::light, false, "#28cd41"},
        {Appearance::dark, true, "#ff9f0a"},
        {Appearance::light, true, "#ff9500"},
        {Appearance::dark, false, "#30d158"},
    };
    for (const auto& c : cases) {
        BarFixture f;
        f.appearance = c.appearance;
        f.doc->unsaved = c.unsaved;
        auto d = f.driver(1440);
        auto dot = d.frameOf("saveDot");
        auto img = d.render(2);
        ASSERT_TRUE(img);
        auto px = img->pixel(int(dot->midX() * 2), int(dot->midY() * 2));
        EXPECT_EQ(px.hex(), c.hex);
        EXPECT_EQ(px.alpha, 1);
    }
}

TEST(MorvoTitleBar, ButtonsFollowTheDocument) {
    BarFixture f;
    f.doc->file = "/home/ana/Plate.morvodoc";
    f.doc->undoDepth = 1;
    auto d = f.driver(1440);
    EXPECT_FALSE(d.isEnabled("Save"));
    EXPECT_TRUE(d.isEnabled("Undo"));
    EXPECT_FALSE(d.isEnabled("Redo"));
    d.click("Save");
    EXPECT_EQ(f.saves, 0);
    d.click("Undo");
    EXPECT_EQ(f.doc->undoCalls, 1);
    // The document's change signal updated the bar: Undo is spent, Redo offered.
    EXPECT_FALSE(d.isEnabled("Undo"));
    EXPECT_TRUE(d.isEnabled("Redo"));
    d.click("Undo");
    EXPECT_EQ(f.doc->undoCalls, 1);
    d.click("History");
    EXPECT_TRUE(f.doc->history);
    EXPECT_EQ(d.find("History")->help, "Hide history");
    d.click("Morvo");
    d.click("Projects");
    d.click("Search commands");
    d.click("Switch to dark");
    EXPECT_EQ(f.homes, 2);
    EXPECT_EQ(f.palettes, 1);
    EXPECT_EQ(f.toggles, 1);
    f.doc->unsaved = true;
    f.doc->signal.notify();
    d.click("Save");
    EXPECT_EQ(f.saves, 1);
}

TEST(MorvoTitleBar, RenamingThroughTheChip) {
    BarFixture f;
    f.doc->proposed = "Bracket";
    auto d = f.driver(1440);
    EXPECT_EQ(d.find("chip")->help, "Click to name this document");
    EXPECT_EQ(d.find("chip.name")->help, kProposedNameTooltip);
    EXPECT_FALSE(d.find("chip.field"));
    d.click("chip");
    ASSERT_TRUE(d.find("chip.field"));
    EXPECT_TRUE(d.window().focusedNode());
    d.type("  Plate  ");
    f.refusal = "There is already a file called Plate in that folder.";
    d.press(ui::Key::returnKey);
    EXPECT_EQ(f.renames, (std::vector<std::string>{"Plate"}));
    EXPECT_EQ(f.doc->note, "There is already a file called Plate in that folder.");
    ASSERT_TRUE(d.find("chip.field"));  // still open, text kept
    d.type("s");
    f.refusal.reset();
    d.press(ui::Key::returnKey);
    EXPECT_EQ(f.renames.back(), "Plate  s");  // the kept text, trimmed at its ends only
    EXPECT_FALSE(d.find("chip.field"));
    // Escape closes without touching the document.
    f.doc->draft = "Shelf";
    f.doc->signal.notify();
    d.click("chip");
    d.type("Other");
    d.press(ui::Key::escape);
    EXPECT_FALSE(d.find("chip.field"));
    EXPECT_EQ(f.doc->draft, "Shelf");
    EXPECT_EQ(f.renames.size(), 2u);
    // The next beginning fills the field afresh.
    d.click("chip");
    d.press(ui::Key::returnKey);
    EXPECT_EQ(f.renames.back(), "Shelf");
}

TEST(MorvoTitleBar, ReadoutReadsTheInjectedClock) {
    BarFixture f;
    auto d = f.driver(1440);
    auto readout = [&] {
        std::string text;
        d.window().find([&](const ui::Node& n) {
            if (n.testId == "readout.text")
                d.window().find([&](const ui::Node& m) {
                    if (text.empty() && m.identity.rfind(n.identity, 0) == 0) text = ui::textOf(m);
                    return false;
                });
            return false;
        });
        return text;
    };
    d.window().update();
    EXPECT_EQ(readout(), "Not saved yet");
    EXPECT_EQ(d.find("readout")->help, "This document has never been saved");
    f.doc->savedAt = d.clock().now() - 30;
    f.doc->signal.notify();
    d.window().update();
    EXPECT_EQ(readout(), "Saved just now");
    d.advance(95);  // 125 s: the bar runs no timer, a redraw picks the new time up
    EXPECT_EQ(readout(), "Saved 2 min ago");
    f.doc->unsaved = true;
    f.doc->signal.notify();
    d.window().update();
    EXPECT_EQ(readout(), "Edited");
}

TEST(MorvoTitleBar, EverySymbolOfTheBarIsRegistered) {
    std::set<std::string> names;
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        BarFixture f;
        f.appearance = a;
        auto d = f.driver(1440);
        d.window().update();
        d.window().find([&](const ui::Node& n) {
            if (auto s = ui::symbolNameOf(n); !s.empty()) names.insert(s);
            return false;
        });
    }
    EXPECT_EQ(names.size(), 9u);
    for (const auto& n : names) EXPECT_TRUE(ui::findSymbol(n)) << n;
}

TEST(MorvoTitleBar, OffscreenRenderIsTwiceThePointSize) {
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        BarFixture f;
        f.appearance = a;
        auto img =
            ui::renderOffscreen([&] { return f.bar().view(); }, {.width = 1440, .height = kTitleBarHeight, .scale = 2});
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), 2880);
        EXPECT_EQ(img->height(), 88);
        // The hairline runs along the bottom edge in the glass border ink.
        auto border = MorvoTheme::palette(a).glassBorder;
        if (a == Appearance::light) {
            EXPECT_EQ(img->pixel(1200, 87).hex(), border.hex());
        }
    }
}

TEST(MorvoTitleBar, ThePreReleaseBadgeStandsAfterTheBrandButton) {
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        BarFixture f;
        f.appearance = a;
        auto d = f.driver(1440);
        d.settle();
        auto brand = d.frameOf("Morvo");
        auto badge = d.frameOf("betaBadge");
        ASSERT_TRUE(brand && badge);
        EXPECT_NEAR(badge->x, brand->maxX() + 2, 1e-9);
        EXPECT_GT(badge->width, 20);
        EXPECT_NEAR(badge->midY(), brand->midY(), 0.5);
    }
}
