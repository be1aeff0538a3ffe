#include <gtest/gtest.h>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/CustomLayout.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/StripLadder.h"

using namespace morvo;
using Choice = StripLadder::Choice;

namespace {
const std::vector<double> kWidths{600, 400, 150, 120, 130};
}

TEST(StripLadder, ChoosesDownTheLadder) {
    struct Case {
        std::vector<double> widths;
        bool allowsIcons;
        double available;
        Choice choice;
        StripFit fit;
    };
    const Case cases[] = {
        {kWidths, true, 700, {0, true}, {3, false}},
        {kWidths, true, 600, {0, true}, {3, false}},  // exactly the row's width fits
        {kWidths, true, 500, {1, true}, {3, false}},
        {kWidths, true, 350, {2, false}, {2, true}},
        {kWidths, true, 300, {1, false}, {1, true}},
        {kWidths, true, 100, {1, false}, {1, true}},   // the first group shows even when too wide
        {kWidths, false, 500, {3, false}, {3, false}},  // the compact row is never considered
        {{300, 200}, true, 300, {0, true}, {0, false}},  // no groups
        {{300, 200}, true, 100, {0, false}, {0, false}},
        {{300, 200}, true, -1, {1, false}, {1, false}},
        {{}, true, 10, {0, true}, {0, false}},
    };
    for (const auto& c : cases) {
        Choice got = StripLadder::choose(c.widths, c.allowsIcons, c.available, 42);
        EXPECT_EQ(got, c.choice) << "W " << c.available << " icons " << c.allowsIcons << " n " << c.widths.size();
        EXPECT_EQ(StripLadder::fitFor(got, std::max(0, int(c.widths.size()) - 2)), c.fit) << "W " << c.available;
    }
}

namespace {
// Five blocks of the table's widths, laid out by a ladder bound to `fit`.
struct LadderFixture {
    double width = 700;
    StripFit fit;
    int writes = 0;
    ui::View view() {
        auto ladder = std::make_shared<StripLadder>(42, true, ui::Binding<StripFit>{[this] { return fit; },
                                                                                  [this](const StripFit& f) {
                                                                                      fit = f;
                                                                                      ++writes;
                                                                                  }});
        std::vector<ui::View> blocks;
        int i = 0;
        for (double w : kWidths) blocks.push_back(ui::ColorFill({0, 0, 0, 1}).frame(w, 50).testId("b" + std::to_string(i++)));
        return ui::LayoutContainer(ladder, blocks).testId("ladder").frame(width, 82, {ui::HAlign::leading, ui::VAlign::top});
    }
};
}  // namespace

TEST(StripLadder, PlacesTheChosenSubviewsAndParksTheRest) {
    LadderFixture f;
    f.width = 350;
    ui::UiDriver d([&] { return f.view(); }, {350, 82});
    d.window().update();
    // The first pass decided, the settling wrote it once.
    EXPECT_EQ(f.fit, (StripFit{2, true}));
    EXPECT_EQ(f.writes, 1);
    EXPECT_EQ(d.frameOf("b2")->x, 0);
    EXPECT_EQ(d.frameOf("b3")->x, 150);
    for (const char* parked : {"b0", "b1", "b4"}) EXPECT_EQ(d.frameOf(parked)->x, -100000) << parked;
    // The ladder takes the width of what it shows.
    EXPECT_EQ(d.frameOf("ladder")->width, 270);
}

TEST(StripLadder, AnUnchangedLayoutQueuesNoPublication) {
    LadderFixture f;
    ui::UiDriver d([&] { return f.view(); }, {700, 82});
    d.window().update();
    EXPECT_EQ(f.fit, (StripFit{3, false}));
    EXPECT_EQ(f.writes, 1);
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(d.window().publicationsLastPass(), 0);
    EXPECT_EQ(f.writes, 1);
    // A narrower width publishes once more.
    f.width = 300;
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(f.fit, (StripFit{1, true}));
    EXPECT_EQ(f.writes, 2);
}

TEST(StripLadder, SizeFollowsTheChoice) {
    StripLadder ladder(42, true, {});
    StripLadder::Cache cache{kWidths, {50, 40, 30, 20, 60}};
    struct Case {
        ui::ProposedSize proposal;
        ui::Size size;
    };
    const Case cases[] = {
        {{700.0, 82.0}, {600, 82}},
        {{500.0, std::nullopt}, {400, 40}},
        {{350.0, std::nullopt}, {270, 30}},
        {{100.0, std::nullopt}, {100, 30}},  // never wider than offered
        {{std::nullopt, std::nullopt}, {600, 50}},
    };
    for (const auto& c : cases) {
        ui::Size s = ladder.sizeThatFits(c.proposal, {}, cache);
        EXPECT_EQ(s, c.size) << c.proposal.width.value_or(-1);
    }
}
