#include <gtest/gtest.h>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/HelpTag.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/ChromeSurface.h"
#include "ui/commands/CommandStrip.h"
#include "ui/commands/FixtureStripGroups.h"

using namespace morvo;

namespace {
std::vector<StripGroup> namedGroups(std::initializer_list<const char*> names) {
    std::vector<StripGroup> out;
    for (const char* n : names) out.push_back(fixtureStripGroup({n, 100, 80}));
    return out;
}

std::vector<std::string> namesOf(const std::vector<StripGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.name);
    return out;
}

// The table's groups in a strip of `width` points.
struct StripFixture {
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::vector<StripGroup> groups{fixtureStripGroup({"A", 200, 150}), fixtureStripGroup({"B", 200, 120}),
                                   fixtureStripGroup({"C", 200, 130})};
    ui::View view() const {
        return CommandStrip{groups, appearance}.view().frame({.maxWidth = ui::infinity,
                                                             .maxHeight = ui::infinity,
                                                             .alignment = ui::Alignment::top()});
    }
};

bool shownInStrip(ui::UiDriver& d, const std::string& key) {
    auto f = d.frameOf(key);
    return f && f->x >= 0;
}
}  // namespace

TEST(CommandStrip, HiddenGroupsFollowTheFit) {
    auto seven = namedGroups({"SKETCH", "CREATE", "HOLES", "MODIFY", "SECTION", "MEASURE", "PART"});
    struct Case {
        StripFit fit;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {{3, true}, {"MODIFY", "SECTION", "MEASURE", "PART"}},
        {{3, false}, {}},    // not overflowing: nothing hidden, whatever the count
        {{7, true}, {}},     // a count past the groups hides nothing
        {{40, true}, {}},
        {StripFit{}, {}},    // the strip's first fit
    };
    for (const auto& c : cases) EXPECT_EQ(namesOf(hiddenGroups(seven, c.fit)), c.hidden) << c.fit.count;
    EXPECT_EQ(moreHelpText(hiddenGroups(seven, {3, true})), "4 more: MODIFY, SECTION, MEASURE, PART");
    EXPECT_EQ(moreHelpText({}), "");
    EXPECT_NE(seven[0].id, namedGroups({"SKETCH"})[0].id);
}

TEST(CommandStrip, RenderingsTellTheirDensity) {
    for (auto a : {MorvoTheme::Appearance::light, MorvoTheme::Appearance::dark}) {
        StripFixture f;
        f.appearance = a;
        ui::UiDriver d([&] { return f.view(); }, {716, 300});
        std::string compact = a == MorvoTheme::Appearance::dark ? "icons" : "tight";
        EXPECT_TRUE(d.find("fixture A full"));
        EXPECT_TRUE(d.find("fixture A " + compact));
        EXPECT_FALSE(d.find("fixture A dense"));
    }
}

TEST(CommandStrip, FitsTheTableAndShowsMore) {
    struct Case {
        double width;
        std::vector<std::string> shown;
        std::string more;
    };
    const Case cases[] = {
        {716, {"strip.full"}, ""},
        {516, {"strip.compact"}, ""},
        {366, {"strip.group A", "strip.group B"}, "1"},
        {316, {"strip.group A"}, "2"},
        {116, {"strip.group A"}, "2"},
    };
    const char* all[] = {"strip.full", "strip.compact", "strip.group A", "strip.group B", "strip.group C"};
    for (const auto& c : cases) {
        StripFixture f;
        ui::UiDriver d([&] { return f.view(); }, {c.width, 300});
        // One update shows the settled state: the ladder's choice and the More button that follows it.
        d.window().update();
        for (const char* key : all) {
            bool expected = std::find(c.shown.begin(), c.shown.end(), key) != c.shown.end();
            EXPECT_EQ(shownInStrip(d, key), expected) << c.width << " " << key;
        }
        ui::Node* more = d.find("More");
        ASSERT_TRUE(more);
        EXPECT_EQ(d.isEnabled("More"), !c.more.empty()) << c.width;
        EXPECT_EQ(more->help.empty(), c.more.empty()) << c.width;
        if (!c.more.empty()) EXPECT_EQ(ui::textOf(*d.find("more.count")), c.more);
    }
    StripFixture f;
    ui::UiDriver d([&] { return f.view(); }, {366, 300});
    EXPECT_EQ(d.frameOf("strip.group A")->x, 8);
    EXPECT_EQ(d.frameOf("strip.group B")->x, 158);
    EXPECT_EQ(d.find("More")->help, "1 more: C");
}

TEST(CommandStrip, MoreShowsItsHelpTagAndOpensThePopover) {
    StripFixture f;
    ui::UiDriver d([&] { return f.view(); }, {366, 300});
    ASSERT_TRUE(d.hover("More"));
    d.advance(0.5);
    EXPECT_EQ(ui::shownHelpTag(d.window()), "");
    d.advance(0.5);
    EXPECT_EQ(ui::shownHelpTag(d.window()), "1 more: C");
    ASSERT_TRUE(d.find("help tag"));

    ASSERT_TRUE(d.click("More"));
    EXPECT_EQ(ui::shownHelpTag(d.window()), "");  // the press took the tag away
    ASSERT_TRUE(d.find("strip.more"));
    ui::Rect button = *d.frameOf("More");
    ui::Rect arrow = *d.frameOf("strip.more arrow");
    EXPECT_DOUBLE_EQ(arrow.minY(), button.maxY());
    EXPECT_NEAR(arrow.midX(), button.midX(), 1e-9);
    EXPECT_TRUE(d.find("fixture C full"));
    EXPECT_TRUE(d.find("more group C"));

    // A press outside closes it and reaches nothing else.
    d.clickAt({20, 250});
    EXPECT_FALSE(d.find("strip.more"));
    ASSERT_TRUE(d.click("More"));
    EXPECT_TRUE(d.find("strip.more"));
    d.press(ui::Key::escape);
    EXPECT_FALSE(d.find("strip.more"));
}

TEST(ChromeSurface, LightIsOpaquePanelDarkIsFlatGlassOverBackground) {
    for (auto a : {MorvoTheme::Appearance::light, MorvoTheme::Appearance::dark}) {
        ui::UiDriver d([a] { return chromeSurface(ui::EmptyView().frame(40, 20), a); }, {40, 20});
        auto img = d.render(1);
        ASSERT_TRUE(img);
        const auto& p = MorvoTheme::palette(a);
        gfx::Color expected = p.panel;
        if (a == MorvoTheme::Appearance::dark) {
            // The glass ink composed over the background ink.
            double t = p.glass.alpha;
            expected = {p.glass.red * t + p.background.red * (1 - t), p.glass.green * t + p.background.green * (1 - t),
                        p.glass.blue * t + p.background.blue * (1 - t), 1};
        }
        auto px = img->pixel(20, 10);
        EXPECT_NEAR(px.red, expected.red, 1.5) << int(a);
        EXPECT_NEAR(px.green, expected.green, 1.5) << int(a);
        EXPECT_NEAR(px.blue, expected.blue, 1.5) << int(a);
        EXPECT_NEAR(px.alpha, 1, 0.01) << int(a);
    }
}

TEST(CommandStrip, WithNoGroupsIsAnEmptyBandWithAHiddenMore) {
    ui::UiDriver d([] { return CommandStrip{{}, MorvoTheme::Appearance::dark}.view(); }, {400, 200});
    auto strip = d.frameOf("strip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->height, kStripHeight);
    EXPECT_FALSE(d.isEnabled("More"));
    EXPECT_EQ(d.find("More")->help, "");
    EXPECT_EQ(d.window().publicationsLastPass(), 0);
}
