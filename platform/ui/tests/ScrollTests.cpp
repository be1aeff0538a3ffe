#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Scroll.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {
View row(int i, double height = 30) {
    return ColorFill({0, 0, 200, 1}).frame(std::nullopt, height).testId("row " + std::to_string(i));
}

// Twenty rows of 30 points (600 in all) in a 200-point-high scroll view.
View tallList(ScrollViewOptions options = {}) {
    std::vector<View> rows;
    for (int i = 0; i < 20; ++i) rows.push_back(row(i).id(std::to_string(i)));
    return ScrollView(VStack(rows, 0), options).frame(100, 200).testId("scroller");
}

double topOf(UiDriver& d, const std::string& key) { return d.frameOf(key)->y; }
}  // namespace

TEST(ScrollView, WheelStepsAndPreciseDeltasAreClampedAtBothEnds) {
    UiDriver d([] { return tallList(); }, {100, 200});
    Point at{50, 100};
    EXPECT_EQ(topOf(d, "row 0"), 0);
    d.window().scroll(at, {0, -1}, false);  // one wheel step towards the user
    d.window().update();
    EXPECT_EQ(topOf(d, "row 0"), -40);
    d.window().scroll(at, {0, -12.5}, true);
    d.window().update();
    EXPECT_EQ(topOf(d, "row 0"), -52.5);
    d.window().scroll(at, {0, -100}, false);  // far past the end: stops at 600 - 200
    d.window().update();
    EXPECT_EQ(topOf(d, "row 0"), -400);
    d.window().scroll(at, {0, 100}, false);
    d.window().update();
    EXPECT_EQ(topOf(d, "row 0"), 0);
}

TEST(ScrollView, PositionOutlivesRebuildsAndHitsFollowTheContent) {
    auto clicked = std::make_shared<std::string>();
    UiDriver d(
        [clicked] {
            std::vector<View> rows;
            for (int i = 0; i < 20; ++i)
                rows.push_back(Button([clicked, i] { *clicked = std::to_string(i); },
                                      ColorFill({0, 0, 0, 1}).frame(100, 30))
                                   .accessibilityLabel("b" + std::to_string(i)));
            return ScrollView(VStack(rows, 0)).frame(100, 200);
        },
        {100, 200});
    // Scrolling over a button still scrolls the view around it.
    d.window().scroll({50, 15}, {0, -2}, false);
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(d.frameOf("b0")->y, -80);
    ASSERT_TRUE(d.clickAt({50, 5}));  // row 2 now lies at 60 to 90, row 3 at -10..20
    EXPECT_EQ(*clicked, "2");
    // A row scrolled above the view takes no clicks there.
    EXPECT_EQ(d.viewAt({50, -5}), d.window().root());
}

TEST(ScrollView, ProposesNoHeightAndTakesTheIdealHeightWhenOfferedNone) {
    UiDriver d([] { return ScrollView(VStack({row(0), row(1)}, 0)).fixedSize(false, true).testId("s"); },
               {100, 400});
    EXPECT_EQ(d.frameOf("s")->height, 60);
}

TEST(ScrollView, IndicatorIsDrawnOnlyWhenTheContentIsTaller) {
    for (int count : {3, 20}) {
        UiDriver d(
            [count] {
                std::vector<View> rows;
                for (int i = 0; i < count; ++i) rows.push_back(row(i));
                return ScrollView(VStack(rows, 0)).frame(100, 200).background(ColorFill({255, 255, 255, 1}));
            },
            {100, 200});
        auto image = d.render(1);
        ASSERT_TRUE(image);
        // Within the knob's lane near the top: a plain row, or the knob over it.
        bool plainRow = image->pixel(95, 10) == morvo::gfx::Color{0, 0, 200, 1};
        EXPECT_EQ(plainRow, count == 3) << count;
    }
}

TEST(ScrollView, ScrollTargetBringsItsRowIntoViewOnChange) {
    auto target = std::make_shared<std::string>();
    UiDriver d([target] { return tallList({.showsIndicators = false, .scrollTarget = *target}); }, {100, 200});
    *target = "12";  // 360 to 390: scrolled up just far enough to show it
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(topOf(d, "row 12"), 170);
    // The user may scroll away from it while it stays the target.
    d.window().scroll({50, 50}, {0, -1}, false);
    d.window().update();
    EXPECT_EQ(topOf(d, "row 12"), 130);
    *target = "1";
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(topOf(d, "row 1"), 0);
}

TEST(Grid, AdaptiveAndFlexibleTracks) {
    struct Case {
        GridColumns columns;
        double width;
        int count;
        double columnWidth, leading;
    } cases[] = {
        {GridColumns::adaptive(240, std::nullopt, 12), 1000, 4, 241, 0},
        {GridColumns::adaptive(240, std::nullopt, 12), 500, 2, 244, 0},
        {GridColumns::adaptive(240, std::nullopt, 12), 100, 1, 100, 0},  // narrower than one column
        {GridColumns::adaptive(220, 300, 14), 1000, 4, 239.5, 0},
        {GridColumns::adaptive(220, 300, 14), 400, 1, 300, 50},  // clamped and centred
        {GridColumns::flexible(2, 10, 8), 208, 2, 100, 0},
        {GridColumns::flexible(3, 50, 16), 100, 3, 50, 0},
    };
    for (const auto& c : cases) {
        GridTrack t = gridTrack(c.columns, c.width);
        EXPECT_EQ(t.columns, c.count) << c.width;
        EXPECT_DOUBLE_EQ(t.columnWidth, c.columnWidth) << c.width;
        EXPECT_DOUBLE_EQ(t.leading, c.leading) << c.width;
    }
}

TEST(Grid, RowsAreAsTallAsTheirTallestCell) {
    UiDriver d(
        [] {
            std::vector<View> cells;
            double heights[] = {20, 50, 10, 30};
            for (int i = 0; i < 4; ++i)
                cells.push_back(ColorFill({255, 0, 0, 1}).frame(40, heights[i]).testId("c" + std::to_string(i)));
            return Grid(GridColumns::flexible(2, 10, 8), 6, cells).frame(208, 200, Alignment::top()).testId("g");
        },
        {208, 200});
    // Row one is 50 high, so cell 0 (20 high) sits centred in it; row two starts at 56.
    EXPECT_EQ(d.frameOf("c0")->y, 15);
    EXPECT_EQ(d.frameOf("c0")->x, 30);
    EXPECT_EQ(d.frameOf("c1")->x, 138);
    EXPECT_EQ(d.frameOf("c2")->y, 56 + 10);
    EXPECT_EQ(d.frameOf("g")->height, 200);
}

TEST(LazyVStack, BuildsOnlyTheRowsInSightAndScrollsToAnyRow) {
    auto built = std::make_shared<int>(0);
    auto target = std::make_shared<std::string>();
    UiDriver d(
        [built, target] {
            LazyRows rows{10000, [](size_t i) { return "r" + std::to_string(i); },
                          [built](size_t i) {
                              ++*built;
                              return row(int(i), 20);
                          }};
            return ScrollView(LazyVStack(rows, 0), {.scrollTarget = *target}).frame(200, 300);
        },
        {200, 300});
    EXPECT_LT(*built, 60);
    EXPECT_TRUE(d.find("row 0"));
    EXPECT_FALSE(d.find("row 100"));
    *built = 0;
    *target = "r5000";
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(topOf(d, "row 5000"), 280);  // the last row in sight
    EXPECT_LT(*built, 120);
    EXPECT_FALSE(d.find("row 0"));
}

TEST(LazyVGrid, KeepsRowStateByIdAcrossRebuilds) {
    UiDriver d(
        [] {
            LazyRows cells{50, [](size_t i) { return "cell" + std::to_string(i); },
                           [](size_t i) {
                               return Component([i](BuildContext& bc) {
                                   auto taps = bc.state<int>("taps", 0);
                                   return Button([taps] { taps.set(taps.get() + 1); },
                                                 Text(std::to_string(taps.get())).frame(50, 40))
                                       .accessibilityLabel("cell " + std::to_string(i));
                               });
                           }};
            return ScrollView(LazyVGrid(GridColumns::flexible(4, 10, 0), 0, cells)).frame(200, 200);
        },
        {200, 200});
    ASSERT_TRUE(d.click("cell 5"));
    d.window().scroll({100, 100}, {0, -1}, false);
    d.window().update();
    d.window().scroll({100, 100}, {0, 1}, false);
    d.window().update();
    auto lay = d.layout();
    bool found = false;
    for (const auto& n : lay)
        if (n.value("label", "") == "cell 5") found = n.value("text", "") == "1";
    EXPECT_TRUE(found);
}

TEST(ViewThatFits, FirstChildThatFitsElseTheLast) {
    struct Case {
        double offered;
        const char* shown;
    } cases[] = {{100, "tall"}, {60, "short"}, {10, "short"}};
    for (const auto& c : cases) {
        UiDriver d(
            [] {
                return ViewThatFits({ColorFill({255, 0, 0, 1}).frame(50, 80).testId("tall"),
                                     ColorFill({0, 255, 0, 1}).frame(50, 40).testId("short")});
            },
            {100, c.offered});
        EXPECT_TRUE(d.find(c.shown)) << c.offered;
        EXPECT_FALSE(d.find(std::string(c.shown) == "tall" ? "short" : "tall")) << c.offered;
    }
}
