#include <gtest/gtest.h>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandHeader.h"
#include "ui/look/MorvoTheme.h"

using namespace morvo;
using MorvoTheme::Appearance;

namespace {

// The text drawn at or below `node`.
const ui::Node* textNode(const ui::Node* node) {
    while (node && ui::textOf(*node).empty() && node->children.size() == 1) node = node->children[0].get();
    return node;
}

ui::View headerIn(const std::string& title, Appearance a) {
    return CommandHeader{title}
        .view()
        .padding(14)
        .frame(280, std::nullopt)
        .frame(300, 300, ui::Alignment::top())
        .environment(MorvoTheme::AppearanceKey, a);
}

struct ArtFor {
    explicit ArtFor(std::string title) {
        installHeaderArt([title](const std::string& asked) -> std::optional<ui::View> {
            if (asked != title) return std::nullopt;
            return ui::ColorFill({40, 120, 200, 1}).testId("the art");
        });
    }
    ~ArtFor() { installHeaderArt(nullptr); }
};

}  // namespace

TEST(CommandHeader, LightTitleWithoutArtIsTitleAndRuleEightApart) {
    for (std::string title : {"BOX WITH LID", "Box with lid"}) {
        ui::UiDriver d([title] { return headerIn(title, Appearance::light); }, {300, 300});
        const ui::Node* text = textNode(d.find("header title"));
        ASSERT_TRUE(text);
        EXPECT_EQ(ui::textOf(*text), title);  // never recased
        EXPECT_EQ(ui::drawnFontOf(*text), (gfx::FontSpec{"Inter", 12.5, gfx::FontWeight::semibold}));
        EXPECT_EQ(ui::drawnInkOf(*text), MorvoTheme::Palette::light().fg1);
        EXPECT_FALSE(d.find("header art"));
        ui::Rect header = *d.frameOf("header"), titleFrame = *d.frameOf("header title"),
                 rule = *d.frameOf("header rule");
        EXPECT_DOUBLE_EQ(rule.minY() - titleFrame.maxY(), 8);
        EXPECT_DOUBLE_EQ(rule.height, 1);
        EXPECT_DOUBLE_EQ(rule.minX(), header.minX() - 14);
        EXPECT_DOUBLE_EQ(rule.maxX(), header.maxX() + 14);
        EXPECT_DOUBLE_EQ(header.width, 252);
    }
}

TEST(CommandHeader, TheIllustrationShowsInLightOnly) {
    ArtFor art("BOX WITH LID");
    ui::UiDriver light([] { return headerIn("BOX WITH LID", Appearance::light); }, {300, 300});
    ui::Rect title = *light.frameOf("header title"), pic = *light.frameOf("header art"),
             rule = *light.frameOf("header rule"), header = *light.frameOf("header");
    EXPECT_DOUBLE_EQ(pic.height, 110);
    EXPECT_DOUBLE_EQ(pic.width, header.width);
    EXPECT_DOUBLE_EQ(pic.minY() - title.maxY(), 8);
    EXPECT_DOUBLE_EQ(rule.minY() - pic.maxY(), 8);

    ui::UiDriver other([] { return headerIn("KNOB", Appearance::light); }, {300, 300});
    EXPECT_FALSE(other.find("header art"));

    ui::UiDriver dark([] { return headerIn("BOX WITH LID", Appearance::dark); }, {300, 300});
    EXPECT_FALSE(dark.find("header art"));
    EXPECT_FALSE(dark.find("header rule"));
    const ui::Node* text = textNode(dark.find("header title"));
    ASSERT_TRUE(text);
    EXPECT_EQ(ui::textOf(*text), "BOX WITH LID");
    EXPECT_EQ(ui::drawnFontOf(*text), (gfx::FontSpec{"JetBrains Mono", 10, gfx::FontWeight::semibold}));
}
