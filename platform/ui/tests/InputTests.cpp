#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {

// A probe filling the window that writes down what it receives.
struct Probe {
    std::vector<std::string> lines;
    View view(std::string id = "probe") {
        return EventCatcher([this](const InputEvent& e) {
                   lines.push_back(describe(e));
                   return true;
               })
            .testId(std::move(id));
    }
    bool saw(const std::string& prefix) const {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

}  // namespace

TEST(Input, PressAndReleaseWithinFourPointsIsAClickFurtherIsADrag) {
    struct Case {
        double releaseX;
        std::vector<std::string> lines;
    } cases[] = {
        {103, {"down (100, 100) left clicks=1", "up (103, 100) left", "click (103, 100) left clicks=1"}},
        {104, {"down (100, 100) left clicks=1", "drag (104, 100) left by (4, 0)", "up (104, 100) left"}},
    };
    for (const auto& c : cases) {
        Probe probe;
        UiDriver d([&] { return probe.view(); }, {200, 200});
        d.window().update();
        d.window().pointerDown({100, 100});
        d.window().pointerMove({c.releaseX, 100});
        d.window().pointerUp({c.releaseX, 100});
        EXPECT_EQ(probe.lines, c.lines) << c.releaseX;
    }
}

TEST(Input, RoutingSkipsPassiveLayersAndKeepsThePressedView) {
    Probe back, front;
    int buttonClicks = 0;
    bool buttonDisabled = true;
    UiDriver d(
        [&] {
            return ZStack({back.view("back"),
                           // Never takes events: an overlay drawn over the canvas.
                           ColorFill({255, 0, 0, 0.5}).allowsHitTesting(false),
                           Button([&] { ++buttonClicks; }, ColorFill({0, 0, 255, 1}).frame(40, 40))
                               .disabled(buttonDisabled)
                               .testId("button")});
        },
        {200, 200});
    d.window().update();
    Point centre = d.frameOf("button")->center();

    // A disabled control takes its click: nothing falls through to the canvas.
    d.clickAt(centre);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_TRUE(back.lines.empty());

    // Past the passive overlay, the canvas gets the press; dragged onto the
    // button, it keeps the pointer until the release, which clicks nothing.
    d.window().pointerMove({10, 10});
    d.window().pointerDown({10, 10});
    d.window().pointerMove(centre);
    d.window().pointerUp(centre);
    EXPECT_TRUE(back.saw("drag (100, 100) left"));
    EXPECT_TRUE(back.saw("up (100, 100)"));
    EXPECT_FALSE(back.saw("click"));
    EXPECT_EQ(d.window().hoveredIdentity(), d.find("back")->identity);

    // A right press is a context request, and never a click.
    back.lines.clear();
    d.window().pointerDown({10, 10}, PointerButton::right, 1, {}, 3);
    d.window().pointerUp({10, 10}, PointerButton::right, {}, 3);
    EXPECT_EQ(back.lines, std::vector<std::string>{"context (10, 10) right clicks=1"});

    // The deepest view under a point, with its type, and a view by type.
    EXPECT_STREQ(d.viewAt(centre)->kind(), "Shape");
    EXPECT_STREQ(d.viewAt({10, 10})->kind(), "EventCatcher");
    ASSERT_TRUE(d.findKind("Button"));
    EXPECT_EQ(pixelBounds(*d.findKind("Button"), 2), (Rect{160, 160, 80, 80}));
}

TEST(Input, TapsSeeEveryPressAndKeyBeforeTheViews) {
    std::vector<std::string> order;
    UiDriver d(
        [&] {
            return EventCatcher([&](const InputEvent& e) {
                order.push_back("view " + describe(e));
                return true;
            });
        },
        {100, 100});
    d.window().update();
    int tap = d.window().addEventTap([&](const InputEvent& e) { order.push_back("tap " + describe(e)); });
    d.window().makeFocused(d.findKind("EventCatcher"));
    d.window().pointerDown({5, 5}, PointerButton::middle, 2, {.shift = true}, 2);
    d.window().keyDown({.key = Key::backspace, .repeat = true});
    EXPECT_EQ(order, (std::vector<std::string>{"tap down (5, 5) middle clicks=2 +Shift",
                                               "view down (5, 5) middle clicks=2 +Shift", "tap key Delete repeat",
                                               "view key Delete repeat"}));
    d.window().removeEventTap(tap);
    order.clear();
    d.window().keyDown({.key = Key::deleteForward, .modifiers = {.ctrl = true, .super = true}});
    EXPECT_EQ(order, std::vector<std::string>{"view key ForwardDelete +Ctrl +Super"});
    // The driver's language names the keys the same way.
    order.clear();
    std::string error;
    EXPECT_TRUE(d.run("press PageDown", &error)) << error;
    EXPECT_TRUE(d.run("press F5", &error)) << error;
    EXPECT_EQ(order, (std::vector<std::string>{"view key PageDown", "view key F5"}));
}

TEST(Input, LosingTheFocusReleasesHoverPressAndTheHiddenPointer) {
    Probe probe;
    UiDriver d([&] { return probe.view(); }, {100, 100});
    d.window().update();
    d.window().pointerMove({5, 5});
    d.window().pointerDown({5, 5});
    d.window().hidePointer();
    d.window().hidePointer();
    d.window().showPointer();
    EXPECT_TRUE(d.window().pointerHidden());  // one hide still owes its show
    d.window().setFocused(false);
    EXPECT_TRUE(probe.saw("exit"));
    EXPECT_TRUE(d.window().hoveredIdentity().empty());
    EXPECT_FALSE(d.window().pointerHidden());
    d.window().showPointer();  // the owed show, now with nothing to undo
    d.window().setFocused(true);
    d.window().hidePointer();
    EXPECT_TRUE(d.window().pointerHidden());
    // No drag or click arrives for the press the focus loss ended.
    probe.lines.clear();
    d.window().pointerMove({50, 5});
    d.window().pointerUp({50, 5});
    EXPECT_FALSE(probe.saw("drag"));
    EXPECT_FALSE(probe.saw("click"));
}

TEST(Input, PointerStyleOfTheFrontmostViewThatNamesOne) {
    std::string text;
    UiDriver d(
        [&] {
            return ZStack({ColorFill({0, 0, 0, 1}).pointerStyle(PointerStyle::crosshair),
                           HStack({TextField({[&] { return text; }, [&](const std::string& t) { text = t; }}, {})
                                       .frame(50, 20),
                                   ColorFill({0, 0, 255, 1}).frame(20, 20)},
                                  0)
                               .frame(70, 20)
                               .pointerStyle(PointerStyle::pointingHand)},
                          {HAlign::leading, VAlign::top});
        },
        {100, 100});
    d.window().update();
    EXPECT_EQ(d.window().pointerStyleAt({80, 80}), PointerStyle::crosshair);
    EXPECT_EQ(d.window().pointerStyleAt(d.findKind("TextField")->frame.center()), PointerStyle::iBeam);
    EXPECT_EQ(d.window().pointerStyleAt({60, 10}), PointerStyle::pointingHand);
}

TEST(Input, DescribesScrollsAndKeys) {
    auto scroll = [](double dy, bool precise) {
        InputEvent e;
        e.kind = InputEvent::Kind::scroll;
        e.delta = {0, dy};
        e.precise = precise;
        e.location = {1, 2};
        return describe(e);
    };
    EXPECT_EQ(scroll(1.5, true), "scroll dx=0 dy=1.5 precise at (1, 2)");
    EXPECT_EQ(scroll(1, false), "scroll dx=0 dy=1 wheel at (1, 2)");
    EXPECT_EQ(keyName(Key::backspace), "Delete");
    EXPECT_EQ(keyName(Key::deleteForward), "ForwardDelete");
    EXPECT_EQ(keyName(Key::f12), "F12");
    EXPECT_EQ(keyName(Key::pageDown), "PageDown");
}

TEST(Input, ContinuousHoverTellsLocalPointsAcrossGapsAndControlsThenNone) {
    std::vector<std::optional<Point>> seen;
    int clicks = 0;
    UiDriver d(
        [&] {
            View button = Button([&] { ++clicks; }, ColorFill({0, 0, 0, 1}).frame(40, 20)).testId("button");
            View inner = VStack({button, Spacer(0)}, 0, HAlign::leading)
                             .frame(100, 200, Alignment{HAlign::leading, VAlign::top})
                             .onContinuousHover([&](std::optional<Point> at) { seen.push_back(at); });
            return HStack({inner, Spacer(0)}, 0).padding(Insets{30, 10, 0, 0}).frame(300, 300, Alignment::top());
        },
        {300, 300});
    d.window().pointerMove({60, 150});   // the gap below the button
    d.window().pointerMove({40, 35});    // over the button
    d.window().pointerMove({200, 150});  // beside the view
    d.window().pointerMove({210, 160});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Point{50, 120}));
    EXPECT_EQ(seen[1], (Point{30, 5}));
    EXPECT_EQ(seen[2], std::nullopt);
    // A press in the gap reaches nothing; the button inside still works.
    d.clickAt({60, 150});
    d.clickAt({40, 35});
    EXPECT_EQ(clicks, 1);
}
