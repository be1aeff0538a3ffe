// The pre-release notice: when it is due, what acknowledging stores, and the
// sheet's and the badge's layout in both appearances.
#include <gtest/gtest.h>

#include "platform/defaults/UserDefaults.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Sheet.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/app/BetaNotice.h"
#include "ui/app/BetaSheet.h"

namespace morvo {
namespace {

using MorvoTheme::Appearance;

TEST(BetaNotice, DueBelowTheGenerationAndAfterAnUnreadableValue) {
    const struct {
        std::optional<Json> stored;
        bool due;
    } cases[] = {
        {std::nullopt, true}, {Json(0), true},  {Json(1), false},         {Json(2), false},
        {Json(-3), true},     {Json("1"), true}, {Json("nonsense"), true}, {Json(true), true},
        {Json(1.5), true},
    };
    for (const auto& c : cases) {
        auto defaults = makeMemoryUserDefaults();
        if (c.stored) defaults->setValue(kBetaAcknowledgedKey, *c.stored);
        EXPECT_EQ(betaNoticeDue(*defaults), c.due) << (c.stored ? c.stored->dump() : "missing");
    }
    auto defaults = makeMemoryUserDefaults();
    defaults->set(kBetaAcknowledgedKey, std::string("nonsense"));
    acknowledgeBetaNotice(*defaults);
    EXPECT_EQ(defaults->value(kBetaAcknowledgedKey), Json(1));
    EXPECT_FALSE(betaNoticeDue(*defaults));
}

TEST(BetaNotice, TheSheetIs420WideAndOnlyTheLightOneHasTheIllustration) {
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        int dismissed = 0;
        ui::UiDriver d([&] { return BetaSheet{a, [&] { ++dismissed; }}.view(); }, {600, 600});
        d.settle();
        auto sheet = d.frameOf("betaSheet");
        ASSERT_TRUE(sheet);
        EXPECT_DOUBLE_EQ(sheet->width, kBetaSheetWidth);
        auto heading = d.frameOf("heading");
        ASSERT_TRUE(heading);
        auto art = d.frameOf("illustration");
        if (a == Appearance::light) {
            ASSERT_TRUE(art);
            EXPECT_DOUBLE_EQ(art->height, kBetaSheetArtHeight);
            EXPECT_DOUBLE_EQ(art->width, kBetaSheetWidth - 48);
            EXPECT_DOUBLE_EQ(heading->y, art->maxY() + 18);
        } else {
            EXPECT_FALSE(art);
            EXPECT_DOUBLE_EQ(heading->y, sheet->y + 24);
        }
        // The bullets stand on the first baseline of their sentences.
        std::vector<ui::Node*> bullets;
        d.window().find([&](const ui::Node& n) {
            if (ui::textOf(n) == "•") bullets.push_back(const_cast<ui::Node*>(&n));
            return false;
        });
        ASSERT_EQ(bullets.size(), 3u);
        for (ui::Node* b : bullets) {
            auto sentence = d.viewAt({b->frame.maxX() + 12, b->frame.midY()});
            ASSERT_TRUE(sentence);
            EXPECT_NEAR(*ui::firstTextBaseline(*b), *ui::firstTextBaseline(*sentence), 0.5);
        }
        ASSERT_TRUE(d.click("I understand"));
        EXPECT_EQ(dismissed, 1);
    }
}

TEST(BetaNotice, ReturnChoosesIUnderstandWhenShownAsASheet) {
    int dismissed = 0;
    ui::UiDriver d([] { return ui::EmptyView().frame(800, 600); }, {800, 600});
    d.settle();
    ui::presentSheet(d.window(), [&] { return BetaSheet{Appearance::dark, [&] { ++dismissed; }}.view(); });
    d.settle();
    d.press(ui::Key::returnKey);
    EXPECT_EQ(dismissed, 1);
}

TEST(BetaNotice, TheBadgeIsOrangeOnATint) {
    EXPECT_EQ(betaNoticeOrange(Appearance::light), (ui::Color{255, 149, 0, 1}));
    EXPECT_EQ(betaNoticeOrange(Appearance::dark), (ui::Color{255, 159, 10, 1}));
    ui::UiDriver d([] { return BetaBadge{Appearance::light}.view(); }, {100, 40});
    d.settle();
    ui::Node* badge = d.find("betaBadge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->help, kBetaBadgeHelp);
    ui::Node* text = d.findKind("Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(ui::textOf(*text), "BETA");
    EXPECT_EQ(ui::drawnFontOf(*text)->family, "JetBrains Mono");
    EXPECT_EQ(*ui::drawnInkOf(*text), betaNoticeOrange(Appearance::light));
    EXPECT_DOUBLE_EQ(text->frame.x - badge->frame.x, 5);
    EXPECT_DOUBLE_EQ(text->frame.y - badge->frame.y, 2);
}

}  // namespace
}  // namespace morvo
