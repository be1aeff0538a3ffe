#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {

template <class T>
Binding<T> bind(T& v) {
    return {[&v] { return v; }, [&v](const T& n) { v = n; }};
}

// Whether the open menu's row `title` carries the tick.
bool rowChecked(UiDriver& d, const std::string& title) {
    Node* row = d.find(title);
    if (!row) return false;
    bool found = false;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (textOf(*n) == "✓") found = true;
        for (auto& c : n->children) walk(c.get());
    };
    walk(row);
    return found;
}

const std::vector<PickerOption> kSizes{{"Small", "s"}, {"Medium", "m"}, {"Large", "l", {}, false}};

}  // namespace

TEST(Toggle, AClickFlipsItAndDisabledItKeepsItsValue) {
    for (ToggleStyle style : {ToggleStyle::checkbox, ToggleStyle::button}) {
        bool on = false, disabled = false;
        UiDriver d([&] { return Toggle("Snap", bind(on), style).disabled(disabled); }, {200, 40});
        ASSERT_TRUE(d.click("Snap"));
        EXPECT_TRUE(on);
        EXPECT_EQ(d.find("Snap")->accessibilityValue, "on");
        disabled = true;
        d.window().setNeedsUpdate();
        d.click("Snap");
        EXPECT_TRUE(on);
        EXPECT_FALSE(d.isEnabled("Snap"));
    }
}

TEST(Picker, SegmentsChooseExceptADisabledOneAndAStrangeValueSelectsNothing) {
    std::string value = "s";
    UiDriver d([&] { return Picker("Size", kSizes, bind(value), {PickerStyle::segmented, true}); }, {300, 40});
    ASSERT_TRUE(d.click("Medium"));
    EXPECT_EQ(value, "m");
    EXPECT_EQ(d.find("Medium")->accessibilityValue, "selected");
    d.click("Large");  // disabled on its own
    EXPECT_EQ(value, "m");
    EXPECT_FALSE(d.isEnabled("Large"));
    EXPECT_TRUE(d.isEnabled("Small"));

    value = "x";
    d.window().setNeedsUpdate();
    d.window().update();
    for (const char* seg : {"Small", "Medium", "Large"}) EXPECT_EQ(d.find(seg)->accessibilityValue, "") << seg;
    EXPECT_EQ(d.find("Size")->accessibilityValue, "");
}

TEST(Picker, MenuStyleOpensAMenuWithTheCurrentItemCheckedAndChoosingRelabels) {
    std::string value = "s";
    UiDriver d(
        [&] {
            return VStack({Picker("Size", kSizes, bind(value), {PickerStyle::menu, true, 170}), Spacer()}, 0);
        },
        {300, 200});
    d.window().update();
    EXPECT_EQ(d.frameOf("Size")->width, 170);
    EXPECT_EQ(d.find("Size")->accessibilityValue, "Small");
    ASSERT_TRUE(d.click("Size"));
    ASSERT_TRUE(isMenuOpen(d.window()));
    EXPECT_TRUE(rowChecked(d, "Small"));
    EXPECT_FALSE(rowChecked(d, "Medium"));
    ASSERT_TRUE(d.click("Medium"));
    EXPECT_FALSE(isMenuOpen(d.window()));
    EXPECT_EQ(value, "m");
    d.window().update();
    EXPECT_EQ(d.find("Size")->accessibilityValue, "Medium");

    // A value among none of the choices: an empty label and no tick.
    value = "x";
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(d.find("Size")->accessibilityValue, "");
    ASSERT_TRUE(d.click("Size"));
    for (const char* row : {"Small", "Medium", "Large"}) EXPECT_FALSE(rowChecked(d, row)) << row;
}

TEST(Slider, PressJumpsDragFollowsKeysStepATwentiethAndAnEmptyRangeIgnoresAll) {
    double value = 10, lower = 0, upper = 40;
    UiDriver d([&] { return Slider(bind(value), [&] { return std::make_pair(lower, upper); }).testId("s").frame(200, 22); },
               {200, 22});
    d.window().update();
    Rect f = *d.frameOf("s");
    d.dragAt({f.midX(), f.midY()}, {{30, 0}, {500, 0}});  // past the end of the track
    EXPECT_DOUBLE_EQ(value, 40);
    d.clickAt({f.x, f.midY()});
    EXPECT_DOUBLE_EQ(value, 0);
    d.press(Key::right);
    d.press(Key::right);
    EXPECT_DOUBLE_EQ(value, 4);
    d.press(Key::left);
    EXPECT_DOUBLE_EQ(value, 2);

    // The range is read afresh each time.
    upper = 0;
    d.window().setNeedsUpdate();
    d.dragAt({f.midX(), f.midY()}, {{60, 0}});
    d.press(Key::right);
    EXPECT_DOUBLE_EQ(value, 2);
    ASSERT_TRUE(d.render(1));  // draws with the thumb at the start, no division by nothing
}

TEST(ProgressView, ValuesOutsideTheBarAreClampedAndTheTintFills) {
    auto fillAt = [](double v, double x) {
        UiDriver d([v] { return ProgressView(v, Color{255, 0, 0, 1}).frame(100, 6); }, {100, 6});
        auto image = d.render(1);
        return image->pixel(int(x), 3);
    };
    EXPECT_EQ(fillAt(2, 95).red, 255);
    EXPECT_EQ(fillAt(2, 95).green, 0);
    EXPECT_NE(fillAt(-1, 5).red, 255);  // nothing filled
    EXPECT_EQ(fillAt(0.5, 25).red, 255);
    EXPECT_NE(fillAt(0.5, 75).red, 255);
}

TEST(LinkButton, AccentTextPointingHandAndControlSizes) {
    UiDriver d(
        [] {
            return VStack({Button([] {}, Text("Measured…"))
                               .environment(buttonStyleKey, linkButtonStyle(ColorScheme::light))
                               .testId("link"),
                           Button([] {}, Text("Small"))
                               .environment(buttonStyleKey, systemBorderedStyle(ColorScheme::light))
                               .environment(controlSizeKey, ControlSize::small)
                               .testId("small"),
                           Button([] {}, Text("Regular"))
                               .environment(buttonStyleKey, systemBorderedStyle(ColorScheme::light))
                               .testId("regular"),
                           Divider().testId("rule")});
        },
        {200, 100});
    d.window().update();
    Rect link = *d.frameOf("link");
    EXPECT_EQ(d.window().pointerStyleAt(link.center()), PointerStyle::pointingHand);
    Node* text = nullptr;
    d.window().find([&](const Node& n) {
        if (textOf(n) == "Measured…") text = const_cast<Node*>(&n);
        return text != nullptr;
    });
    ASSERT_TRUE(text);
    EXPECT_EQ(*drawnInkOf(*text), systemInks(ColorScheme::light).accent);
    EXPECT_GE(d.frameOf("small")->height, 19);
    EXPECT_LT(d.frameOf("small")->height, d.frameOf("regular")->height);
    EXPECT_EQ(d.frameOf("rule")->height, 1);
    EXPECT_EQ(d.frameOf("rule")->width, 200);
}
