#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/KeyNames.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandPalette.h"

using namespace morvo;

namespace {

// Twelve commands that all match "box", each recording that it ran.
struct Commands {
    std::vector<std::string> ran;
    std::vector<PaletteCommand> list;
    explicit Commands(int count = 12) {
        for (int i = 1; i <= count; ++i) {
            PaletteCommand c;
            c.id = "box-" + std::to_string(i);
            c.title = "Box " + std::to_string(i);
            c.symbol = "shippingbox";
            c.action = [this, id = c.id] { ran.push_back(id); };
            list.push_back(std::move(c));
        }
    }
};

ui::KeyEvent key(ui::Key k) { return ui::KeyEvent{k}; }

}  // namespace

TEST(PaletteSession, ArrowsClampToTheShownRowsAndReturnRunsTheSelectedOne) {
    Commands commands;
    PaletteSession session;
    int dismissed = 0;
    auto dismiss = [&] { ++dismissed; };
    EXPECT_EQ(session.rows(commands.list).size(), kPaletteRowLimit);

    EXPECT_TRUE(session.key(key(ui::Key::up), commands.list, dismiss));
    EXPECT_EQ(session.selection(), 0u);
    for (int i = 0; i < 11; ++i) session.key(key(ui::Key::down), commands.list, dismiss);
    EXPECT_EQ(session.selection(), 7u);
    EXPECT_TRUE(session.key(key(ui::Key::returnKey), commands.list, dismiss));
    EXPECT_EQ(commands.ran, std::vector<std::string>{"box-8"});
    EXPECT_EQ(dismissed, 0);  // running a command does not close the palette itself

    // Typing resets the selection; the same text again does not.
    session.setQuery("b");
    EXPECT_EQ(session.selection(), 0u);
    session.down(commands.list);
    session.setQuery("b");
    EXPECT_EQ(session.selection(), 1u);
    session.setQuery("bo");
    EXPECT_EQ(session.selection(), 0u);

    EXPECT_TRUE(session.key(key(ui::Key::escape), commands.list, dismiss));
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(session.key(key(ui::Key::left), commands.list, dismiss));
}

TEST(PaletteSession, NothingMatchingShowsNoRowsAndReturnRunsNothing) {
    Commands commands(3);
    PaletteSession session;
    session.setQuery("zzz");
    EXPECT_TRUE(session.rows(commands.list).empty());
    session.down(commands.list);
    EXPECT_EQ(session.selection(), 0u);
    EXPECT_FALSE(session.submit(commands.list));
    EXPECT_TRUE(commands.ran.empty());
    EXPECT_EQ(paletteEmptyText("zzz"), "Nothing matches \u201czzz\u201d");
    EXPECT_EQ(paletteEmptyText(""), "Nothing matches \u201c\u201d");
}

TEST(PaletteSession, ShowingTakesTheInitialQueryAndAsksForFocusTwice) {
    PaletteSession session;
    int focusRequests = 0;
    std::vector<double> delays;
    std::function<void()> later;
    session.shown(
        "box", [&] { ++focusRequests; },
        [&](double seconds, std::function<void()> work) {
            delays.push_back(seconds);
            later = std::move(work);
            return DelayedTask();
        });
    EXPECT_EQ(session.query(), "box");
    EXPECT_EQ(focusRequests, 1);
    ASSERT_EQ(delays, std::vector<double>{0.08});
    later();
    EXPECT_EQ(focusRequests, 2);

    // A query already typed is kept.
    PaletteSession typed;
    typed.setQuery("ext");
    typed.shown("box", [] {}, nullptr);
    EXPECT_EQ(typed.query(), "ext");
}

TEST(PaletteSession, RowsAreLabelledWithTitleAndSubtitle) {
    PaletteCommand c;
    c.title = "Go to Manufacture";
    EXPECT_EQ(paletteAccessibilityLabel(c), "Go to Manufacture");
    c.subtitle = "Where you are";
    EXPECT_EQ(paletteAccessibilityLabel(c), "Go to Manufacture \u2014 Where you are");
    EXPECT_EQ(paletteShortcutText(), ui::platformKeyText("\u2318K"));
    EXPECT_EQ(paletteShortcutText(), "Ctrl+K");

    ui::ShortcutTable table;
    int toggled = 0;
    addPaletteShortcut(table, [&] { ++toggled; });
    ui::KeyEvent ctrlK{ui::Key::character, {}, U'k'};
    ctrlK.modifiers.ctrl = true;
    EXPECT_FALSE(table.handle(ui::KeyEvent{ui::Key::character, {}, U'k'}));
    EXPECT_TRUE(table.handle(ctrlK));
    EXPECT_EQ(toggled, 1);
}

TEST(CommandPaletteView, ShowsTheRankedRowsAndRunsThemByKeyAndClick) {
    Commands commands;
    int dismissed = 0;
    CommandPalette palette{commands.list, [&] { ++dismissed; }, MorvoTheme::Appearance::light, "box"};
    ui::UiDriver d([&] { return palette.view(); }, ui::Size{700, 600});
    d.settle();
    EXPECT_NE(d.find("palette row box-8"), nullptr);
    EXPECT_EQ(d.find("palette row box-9"), nullptr);
    EXPECT_NE(d.find("palette return badge"), nullptr);
    ASSERT_TRUE(d.frameOf("command palette"));
    EXPECT_NEAR(d.frameOf("command palette")->width, kPaletteWidth, 0.5);

    // The field has the focus, so the keys reach the panel.
    d.press(ui::Key::down);
    d.press(ui::Key::down);
    d.press(ui::Key::returnKey);
    EXPECT_EQ(commands.ran, std::vector<std::string>{"box-3"});
    EXPECT_TRUE(d.click("Box 5"));
    EXPECT_EQ(commands.ran, (std::vector<std::string>{"box-3", "box-5"}));
    d.type("z");
    d.settle();
    EXPECT_NE(d.find("palette empty"), nullptr);
    EXPECT_NE(d.find("palette empty art"), nullptr);
    d.press(ui::Key::returnKey);
    EXPECT_EQ(commands.ran.size(), 2u);
    d.press(ui::Key::escape);
    EXPECT_EQ(dismissed, 1);
}

TEST(CommandPaletteView, TheDarkEmptyStateHasOnlyItsText) {
    CommandPalette palette{{}, nullptr, MorvoTheme::Appearance::dark, ""};
    ui::UiDriver d([&] { return palette.view(); }, ui::Size{700, 400});
    d.settle();
    EXPECT_NE(d.find("palette empty"), nullptr);
    EXPECT_EQ(d.find("palette empty art"), nullptr);
}

