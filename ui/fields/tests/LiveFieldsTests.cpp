#include <gtest/gtest.h>

#include <cmath>

#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/fields/LiveFields.h"

using namespace morvo;
using namespace morvo::ui;

TEST(LiveFields, NumberTextAndReaders) {
    struct {
        double x;
        const char* text;
    } shown[] = {{12, "12"},     {-3, "-3"},           {12.5, "12.5"}, {0.125, "0.125"},        {0.1, "0.1"},
                 {1e9, "1e+09"}, {123456.7, "123457"}, {-0.0, "0"},    {999999999, "999999999"}};
    for (const auto& c : shown) EXPECT_EQ(liveNumberText(c.x), c.text) << c.x;

    EXPECT_EQ(readLiveNumber("3,5"), 3.5);
    EXPECT_EQ(readLiveNumber("1."), 1.0);
    EXPECT_EQ(readLiveNumber("-2.5e1"), -25.0);
    for (const char* bad : {"-", "1.2.3", "", "abc", " 1", "1 "}) EXPECT_FALSE(readLiveNumber(bad)) << bad;

    EXPECT_EQ(readLiveCount(" 4 "), 4);
    EXPECT_EQ(readLiveCount("\t+7"), 7);
    EXPECT_EQ(readLiveCount("-12"), -12);
    EXPECT_EQ(readLiveCount("9223372036854775807"), INT64_MAX);
    for (const char* bad : {"", "  ", "4.5", "x", "+", "1e3", "9223372036854775808", "1 2"})
        EXPECT_FALSE(readLiveCount(bad)) << bad;
}

namespace {

// One field in a window; the owner's value lives here.
template <class T>
struct Fixture {
    T value;
    std::function<View(Binding<T>)> make;
    UiDriver driver{[this] { return make({[this] { return value; }, [this](const T& v) { value = v; }}); }, {320, 40}};

    std::string box() { return fieldTextOf(*driver.find("Width")).value_or("<no box>"); }
    // Clicks into the box (which selects its text) and types over it.
    void typeOver(const std::string& text) {
        driver.click("Width");
        driver.window().keyDown({.key = Key::character, .modifiers = {.ctrl = true}, .character = U'a'});
        driver.type(text);
    }
};

}  // namespace

TEST(LiveNumberField, ValueFollowsEveryReadableKeystroke) {
    Fixture<double> f{12.5, [](Binding<double> v) { return LiveNumberField{"Width", v, "mm", 60}.view(); }};
    EXPECT_EQ(f.box(), "12.5");
    f.typeOver("3,5");
    EXPECT_EQ(f.value, 3.5);
    EXPECT_EQ(f.box(), "3,5");

    f.typeOver("abc");
    EXPECT_EQ(f.value, 3.5);
    EXPECT_EQ(f.box(), "abc");
    f.value = 7;  // the owner changes it
    f.driver.window().setNeedsUpdate();
    EXPECT_EQ(f.box(), "7");

    f.typeOver("1.");
    EXPECT_EQ(f.value, 1);
    EXPECT_EQ(f.box(), "1.");
    f.driver.type("25");
    EXPECT_EQ(f.value, 1.25);
    EXPECT_EQ(f.box(), "1.25");

    // Backspacing reads "1.2", "1." and "1"; the empty box then leaves 1.
    for (int i = 0; i < 4; ++i) f.driver.press(Key::backspace);
    EXPECT_EQ(f.box(), "");
    EXPECT_EQ(f.value, 1);
}

TEST(LiveNumberField, ShowsWholeNumbersAndLargeOnes) {
    for (auto [v, text] : {std::pair{12.0, "12"}, {1e9, "1e+09"}, {0.1, "0.1"}}) {
        Fixture<double> f{v, [](Binding<double> b) { return LiveNumberField{"Width", b, "", 60}.view(); }};
        EXPECT_EQ(f.box(), text);
    }
}

TEST(LiveCountField, ClampsIntoItsRangeAndTheStepperMovesIt) {
    Fixture<std::int64_t> f{5, [](Binding<std::int64_t> v) { return LiveCountField{"Width", v, 1, 10, 60}.view(); }};
    EXPECT_EQ(f.box(), "5");
    f.typeOver("25");
    EXPECT_EQ(f.value, 10);
    EXPECT_EQ(f.box(), "10");
    f.typeOver("0");
    EXPECT_EQ(f.value, 1);
    EXPECT_EQ(f.box(), "1");
    f.typeOver(" 4 ");
    EXPECT_EQ(f.value, 4);
    EXPECT_EQ(f.box(), " 4 ");
    for (const char* ignored : {"4.5", "x"}) {
        f.typeOver(ignored);
        EXPECT_EQ(f.value, 4);
        EXPECT_EQ(f.box(), ignored);
    }

    f.driver.click("Increment");
    EXPECT_EQ(f.value, 5);
    EXPECT_EQ(f.box(), "5");
    f.driver.click("Decrement");
    EXPECT_EQ(f.value, 4);

    // At the top already: nothing changes, so the typed text stays.
    f.value = 10;
    f.driver.window().setNeedsUpdate();
    EXPECT_EQ(f.box(), "10");
    f.driver.click("Increment");
    EXPECT_EQ(f.value, 10);
    f.typeOver("25");
    EXPECT_EQ(f.value, 10);
    EXPECT_EQ(f.box(), "25");
}

TEST(CommitButton, ActionRunsAfterEditingEndsOnALaterTurn) {
    double width = 2;
    std::vector<double> seen;
    UiDriver d(
        [&] {
            return VStack(
                {LiveNumberField{"Width", {[&] { return width; }, [&](const double& v) { width = v; }}, "mm", 60}
                     .view(),
                 CommitButton{"Apply", [&] { seen.push_back(width); }}.view()});
        },
        {320, 100});
    mainQueue().drain();
    d.click("Width");
    d.type(".5");
    ASSERT_NE(d.window().focusedNode(), nullptr);
    d.click("Apply");
    EXPECT_EQ(d.window().focusedNode(), nullptr);  // editing ended at once
    EXPECT_TRUE(seen.empty());                     // the action waits for the next turn
    d.click("Apply");
    mainQueue().drain();
    EXPECT_EQ(seen, (std::vector<double>{2.5, 2.5}));  // two presses, two runs
}
