#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/core/RunFlags.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "start/cards/CardStyles.h"

using namespace morvo;
using namespace morvo::ui;

namespace {
// The first layout entry of `key` (label or id): its drawn frame and scale.
struct Drawn {
    Rect frame;
    double scale = 0;
};
Drawn drawn(UiDriver& d, const std::string& key) {
    for (const auto& e : d.layout())
        if (e.value("label", "") == key || e.value("id", "") == key) {
            const auto& f = e["frame"];
            return {{f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>()},
                    e.value("scale", 0.0)};
        }
    ADD_FAILURE() << "no " << key;
    return {};
}

template <class Card>
View oneCard(std::string title, std::shared_ptr<int> clicks) {
    Card card{nullptr, std::move(title), "Edited today", [clicks] { ++*clicks; }};
    return VStack({card.view().frame(240, std::nullopt), Spacer(0)}, 0).padding(30);
}
}  // namespace

TEST(PartCard, WithoutAPictureShowsTheCubeStaysClickableAndKeepsItsHeight) {
    auto clicks = std::make_shared<int>(0);
    UiDriver d([clicks] { return oneCard<PartCard>("Bracket", clicks); }, {300, 400});
    EXPECT_TRUE(d.find("cube"));
    // The picture is 240 wide at 1.5 : 1.
    EXPECT_EQ(drawn(d, "picture").frame.height, 160);
    double height = d.frameOf("Bracket")->height;
    ASSERT_TRUE(d.click("Bracket"));
    EXPECT_EQ(*clicks, 1);
    // Outside the rounded corner the click misses.
    Rect f = *d.frameOf("Bracket");
    d.clickAt({f.x + 1, f.y + 1});
    EXPECT_EQ(*clicks, 1);
    std::string longTitle(300, 'W');
    UiDriver longer([clicks, longTitle] { return oneCard<PartCard>(longTitle, clicks); }, {300, 400});
    EXPECT_EQ(longer.frameOf(longTitle)->height, height);
}

TEST(PartCard, HoverScalesTheDarkCardButLeavesTheLightOneItsSize) {
    auto clicks = std::make_shared<int>(0);
    {
        UiDriver d([clicks] { return oneCard<PartCard>("Bracket", clicks); }, {300, 400});
        ASSERT_TRUE(d.hover("Bracket"));
        d.advance(0.15);
        EXPECT_NEAR(drawn(d, "picture").scale, 1.02, 0.001);
        d.run("leave", nullptr);
        d.settle();
        EXPECT_NEAR(drawn(d, "picture").scale, 1, 1e-9);
    }
    {
        UiDriver d([clicks] { return oneCard<LightPartCard>("Bracket", clicks); }, {300, 400});
        Drawn rest = drawn(d, "picture");
        Rect card = *d.frameOf("Bracket");
        auto below = [&] { return d.render(1)->pixel(int(card.midX()), int(card.maxY() + 4)).alpha; };
        EXPECT_EQ(below(), 0);  // no shadow at rest
        ASSERT_TRUE(d.hover("Bracket"));
        d.advance(0.15);
        EXPECT_EQ(drawn(d, "picture").frame, rest.frame);
        EXPECT_EQ(drawn(d, "picture").scale, 1);
        EXPECT_GT(below(), 0);
    }
}

TEST(HoverLift, RisesThreePointsUnderThePointerAndReturns) {
    UiDriver d([] { return HoverLift(ColorFill({0, 0, 255, 1}).frame(100, 60).testId("tile")).padding(40); },
               {200, 200});
    double rest = drawn(d, "tile").frame.y;
    ASSERT_TRUE(d.hover("tile"));
    d.advance(0.22);
    EXPECT_NEAR(drawn(d, "tile").frame.y, rest - 3, 1e-6);
    d.run("leave", nullptr);
    d.settle();
    EXPECT_NEAR(drawn(d, "tile").frame.y, rest, 1e-6);
}

TEST(RailLabelStyle, IconAloneOnTheRailElseIconAndTitleSixApart) {
    for (bool rail : {true, false}) {
        UiDriver d(
            [rail] {
                return RailLabelStyle{rail}.body(ColorFill({0, 0, 0, 1}).frame(16, 16).testId("icon"),
                                                 Text("New part").testId("title"));
            },
            {200, 40});
        EXPECT_EQ(bool(d.find("title")), !rail);
        if (!rail) {
            EXPECT_EQ(d.frameOf("title")->x - d.frameOf("icon")->maxX(), 6);
        }
    }
}

TEST(ScrollViewIfLive, ScrollsUnlessTheProofRunAsksForTheFullHeight) {
    auto tall = [] { return ScrollViewIfLive(ColorFill({0, 0, 0, 1}).frame(100, 900).testId("content")); };
    {
        UiDriver d(tall, {100, 300});
        EXPECT_TRUE(d.findKind("ScrollView"));
        d.window().scroll({50, 150}, {0, -1}, false);
        d.window().update();
        EXPECT_EQ(d.frameOf("content")->y, -40);
    }
    RunFlags proof;
    proof.uiProof = true;
    RunFlags::setCurrent(proof);
    {
        UiDriver d(tall, {100, 300});
        EXPECT_FALSE(d.findKind("ScrollView"));
        EXPECT_EQ(d.frameOf("content")->height, 900);
        EXPECT_EQ(d.frameOf("content")->y, 0);
    }
    RunFlags::setCurrent(RunFlags{});
}
