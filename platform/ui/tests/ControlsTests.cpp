#include <gtest/gtest.h>

#include <array>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/offscreen/Offscreen.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

TEST(Button, ClickRunsTheActionOnceAndDisabledButtonsSwallowClicks) {
    int front = 0, back = 0;
    bool enabled = true;
    UiDriver d(
        [&] {
            return ZStack({Button([&] { ++back; }, ColorFill({0, 0, 0, 1}).frame(100, 100)).testId("back"),
                           Button([&] { ++front; }, Text("Go").padding(10)).disabled(!enabled).testId("front")});
        },
        {100, 100});
    EXPECT_TRUE(d.click("front"));
    EXPECT_EQ(front, 1);
    enabled = false;
    d.window().setNeedsUpdate();
    d.click("front");
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);  // the click did not fall through
    d.clickAt({2, 2});
    EXPECT_EQ(back, 1);
}

TEST(Button, HoverFollowsThePointerAndTheDumpNamesViews) {
    UiDriver d(
        [] {
            return HStack({Button([] {}, Text("One")).accessibilityLabel("One").help("First"),
                           Button([] {}, Text("Two")).testId("two")},
                          0);
        },
        {200, 40});
    d.hover("One");
    EXPECT_EQ(d.window().hoveredIdentity(), d.find("One")->identity);
    d.hover("two");
    EXPECT_EQ(d.window().hoveredIdentity(), d.find("two")->identity);
    d.window().pointerExit();
    EXPECT_EQ(d.window().hoveredIdentity(), "");
    std::string dump = d.dump();
    EXPECT_NE(dump.find("Button r/0 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("label=\"One\" help=\"First\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("id=\"two\""), std::string::npos) << dump;
}

TEST(Button, PressAndReleaseFarApartIsNotAClick) {
    int clicks = 0;
    UiDriver d([&] { return Button([&] { ++clicks; }, ColorFill({0, 0, 0, 1}).frame(100, 20)); }, {100, 20});
    d.window().pointerDown({10, 10});
    d.window().pointerUp({16, 10});
    d.window().pointerDown({10, 10});
    d.window().pointerUp({13, 10});
    EXPECT_EQ(clicks, 1);
}

TEST(TextField, TypingBackspaceReturnAndEscape) {
    std::string text = "Plat";
    bool focused = false;
    int submits = 0, cancels = 0;
    UiDriver d(
        [&] {
            return TextField({[&] { return text; }, [&](const std::string& t) { text = t; }},
                             {.placeholder = "Name",
                              .focused = {[&] { return focused; }, [&](const bool& f) { focused = f; }},
                              .onSubmit = [&] { ++submits; },
                              .onCancel = [&] { ++cancels; }})
                .frame({.minWidth = 90})
                .testId("field");
        },
        {200, 30});
    d.type("x");  // no focus yet: nowhere to go
    EXPECT_EQ(text, "Plat");
    EXPECT_GE(d.frameOf("field")->width, 90);
    d.click("field");
    EXPECT_TRUE(focused);
    d.type("eé");
    EXPECT_EQ(text, "Plateé");
    d.press(Key::backspace);
    EXPECT_EQ(text, "Plate");
    d.press(Key::returnKey);
    d.press(Key::keypadEnter);
    d.press(Key::escape);
    EXPECT_EQ(submits, 2);
    EXPECT_EQ(cancels, 1);
    d.type("a\nb");
    EXPECT_EQ(text, "Plateab");
}

TEST(TextField, CaretMovesOverWholeCharacters) {
    std::string text = "Plate";
    bool focused = true;
    UiDriver d(
        [&] {
            return TextField({[&] { return text; }, [&](const std::string& t) { text = t; }},
                             {.focused = {[&] { return focused; }, [&](const bool& f) { focused = f; }}});
        },
        {200, 30});
    d.press(Key::home);
    d.type("é");
    EXPECT_EQ(text, "éPlate");
    d.press(Key::right);
    d.press(Key::backspace);
    EXPECT_EQ(text, "élate");
    d.press(Key::left);
    d.press(Key::deleteForward);
    EXPECT_EQ(text, "late");
    d.press(Key::end);
    d.type("s");
    EXPECT_EQ(text, "lates");
    text = "Fresh";  // changed from outside: the caret goes to the end
    d.window().setNeedsUpdate();
    d.type("!");
    EXPECT_EQ(text, "Fresh!");
}

TEST(Offscreen, RendersAtScaleAndAnswersNoImageForImpossibleSizes) {
    auto root = [] { return ColorFill({40, 205, 65, 1}).frame({.maxWidth = infinity}).frame(std::nullopt, 44); };
    auto img = renderOffscreen(root, {.width = 1440, .height = 44, .scale = 2});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 2880);
    EXPECT_EQ(img->height(), 88);
    EXPECT_EQ(img->pixel(1440, 44), (Color{40, 205, 65, 1}));
    auto natural = renderOffscreen(root, {.width = 100, .scale = 1});
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->height(), 44);
    EXPECT_FALSE(renderOffscreen(root, {.width = 0}));
    EXPECT_FALSE(renderOffscreen(root, {.width = 100000, .height = 44, .scale = 2}));
}

TEST(Offscreen, ShadowsAreOffsetSilhouettesUnderTheView) {
    const Color red{255, 0, 0, 1};
    auto root = [&] {
        return ColorFill(red).frame(10, 10).shadow({0, 0, 255, 0.5}, {0, 2}).shadow({0, 0, 0, 0.25}, {0, 6});
    };
    auto img = renderOffscreen(root, {.width = 40, .height = 40, .scale = 1});
    ASSERT_TRUE(img);
    // The view sits at (15, 15)-(25, 25); its shades never cover it.
    EXPECT_EQ(img->pixel(20, 20), red);
    EXPECT_EQ(img->pixel(20, 16), red);
    // Just below: the near shade, two points deep, over the far one (the far
    // shade is the silhouette of the view and its near shade together).
    Color near = img->pixel(20, 26);
    EXPECT_NEAR(near.alpha, 0.5 + 0.25 * 0.5, 0.01);
    EXPECT_NEAR(near.blue, 255 * 0.5 / 0.625, 2);
    EXPECT_EQ(near.red, 0);
    Color far = img->pixel(20, 30);
    EXPECT_EQ((std::array{far.red, far.green, far.blue}), (std::array{0, 0, 0}));
    EXPECT_NEAR(far.alpha, 0.25, 0.01);
    // Nothing beside, above or beyond the farthest offset.
    EXPECT_EQ(img->pixel(20, 33).alpha, 0);
    EXPECT_EQ(img->pixel(26, 20).alpha, 0);
    EXPECT_EQ(img->pixel(20, 14).alpha, 0);
}

TEST(Button, ALabelsContentShapeBoundsClicksAndItsHoverWatcherSeesEachArrival) {
    int clicks = 0;
    std::vector<bool> hovers;
    UiDriver d(
        [&] {
            View face = ColorFill({0, 0, 0, 1})
                            .frame(40, 40)
                            .contentShape([](Rect r) { return morvo::gfx::Path::roundedRect(r, 12); })
                            .onHover([&](bool inside) { hovers.push_back(inside); });
            return Button([&] { ++clicks; }, face).testId("button").frame(100, 100);
        },
        {100, 100});
    d.clickAt({30.5, 30.5});  // the corner, outside the rounded shape
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(hovers, std::vector<bool>{});
    d.clickAt({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hovers, std::vector<bool>{true});
    // Moving inside is no new arrival; leaving and coming back is.
    d.window().pointerMove({55, 55});
    std::string error;
    ASSERT_TRUE(d.run("leave", &error)) << error;
    ASSERT_TRUE(d.run("hover button", &error)) << error;
    EXPECT_EQ(hovers, (std::vector<bool>{true, false, true}));
}
