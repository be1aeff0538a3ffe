#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/Focusable.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/fields/LiveValueField.h"
#include "ui/fields/ViewportFocus.h"

using namespace morvo;
using namespace morvo::ui;

namespace {

// A capsule above a plain view of the viewport's kind, both in one window.
struct Capsule {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::vector<SketchLiveInput::Field> fields{{"L", "mm", 4}, {"A", "°", 12.5}};
    std::function<std::string(bool, const std::string&)> onStep;
    std::vector<std::vector<std::string>> commits;
    UiDriver driver{
        [this] {
            LiveValueField f{doc, fields, std::nullopt, onStep,
                             [this](const std::vector<std::string>& t) { commits.push_back(t); }};
            return VStack({f.view(), Focusable(ColorFill({40, 40, 40, 1}).frame(300, 200), {.kind = kViewportViewKind})
                                         .testId("viewport")});
        },
        {400, 300}};

    Capsule() { mainQueue().drain(); }

    // The text shown for field i: the box's text while entering, else the value text.
    std::string shown(size_t i) {
        std::function<std::optional<std::string>(const Node&)> look = [&](const Node& n) -> std::optional<std::string> {
            if (auto t = fieldTextOf(n)) return t;
            if (!textOf(n).empty()) return textOf(n);
            for (auto& c : n.children)
                if (auto t = look(*c)) return t;
            return std::nullopt;
        };
        Node* n = driver.find("value" + std::to_string(i));
        return n ? look(*n).value_or("<none>") : "<no field>";
    }
    bool isField(size_t i) {
        std::function<bool(const Node&)> any = [&](const Node& n) {
            if (fieldTextOf(n)) return true;
            for (auto& c : n.children)
                if (any(*c)) return true;
            return false;
        };
        return any(*driver.find("value" + std::to_string(i)));
    }
    // Which field holds the keyboard focus: its index, -1 for the viewport, -2 for none.
    int focus() {
        Node* f = driver.window().focusedNode();
        if (!f) return -2;
        if (f == findViewportView(driver.window())) return -1;
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string prefix = driver.find("value" + std::to_string(i))->identity;
            if (f->identity.rfind(prefix, 0) == 0) return int(i);
        }
        return -3;
    }
    bool hintShown() {
        return driver.window().find([](const Node& n) { return textOf(n) == kTypeToSetHint; });
    }
    void request(std::optional<std::string> seed) {
        doc->selection.valueInputSeed.set(seed);
        doc->setValueInputRequested(true);
        driver.window().update();
    }
    void settle() {
        mainQueue().drain();
        driver.window().update();
    }
};

}  // namespace

TEST(LiveValueField, AtRestShowsValuesAndTheHint) {
    Capsule c;
    EXPECT_EQ(c.shown(0), "4.00");
    EXPECT_EQ(c.shown(1), "12.5");
    EXPECT_TRUE(c.hintShown());
    EXPECT_FALSE(c.isField(0));
    c.fields[1].text = "45°";
    c.driver.window().setNeedsUpdate();
    EXPECT_EQ(c.shown(1), "45°");
}

TEST(LiveValueField, SeededEntryReturnAdvancesThenCommitsAndFocusGoesBack) {
    Capsule c;
    c.driver.click("viewport");
    EXPECT_EQ(c.focus(), -1);
    c.request("3");
    EXPECT_TRUE(c.isField(0));
    EXPECT_FALSE(c.hintShown());
    EXPECT_EQ(c.shown(0), "3");
    EXPECT_EQ(c.shown(1), "12.5");
    EXPECT_EQ(c.focus(), 0);
    EXPECT_FALSE(c.doc->selection.valueInputSeed.get());
    EXPECT_FALSE(c.doc->valueInputRequested());

    c.driver.type("5");  // the insertion point is after the seed
    EXPECT_EQ(c.shown(0), "35");
    c.driver.press(Key::returnKey);
    EXPECT_EQ(c.focus(), 1);
    EXPECT_TRUE(c.commits.empty());
    c.driver.press(Key::returnKey);
    EXPECT_EQ(c.commits, (std::vector<std::vector<std::string>>{{"35", "12.5"}}));
    EXPECT_EQ(c.focus(), -2);  // the field let go at once
    c.settle();
    EXPECT_FALSE(c.isField(0));
    EXPECT_TRUE(c.hintShown());
    EXPECT_EQ(c.focus(), -1);  // the viewport has the keyboard again
}

TEST(LiveValueField, UnseededEntrySelectsTheTextAndCommitsItAsTyped) {
    Capsule c;
    c.request(std::nullopt);
    EXPECT_EQ(c.shown(0), "4.00");
    c.driver.type(" 7 ");  // replaces the selected text
    c.driver.press(Key::returnKey);
    c.driver.press(Key::returnKey);
    EXPECT_EQ(c.commits, (std::vector<std::vector<std::string>>{{" 7 ", "12.5"}}));
}

TEST(LiveValueField, EscapeAbandonsAndTheNextRequestSeedsAfresh) {
    Capsule c;
    c.request("9");
    c.driver.press(Key::escape);
    c.settle();
    EXPECT_TRUE(c.commits.empty());
    EXPECT_TRUE(c.hintShown());
    EXPECT_EQ(c.shown(0), "4.00");
    c.request(std::nullopt);
    EXPECT_EQ(c.shown(0), "4.00");
    // A repeated request while the flag is still set is seen too.
    c.doc->setValueInputRequested(true);
    c.doc->setValueInputRequested(true);
    c.driver.window().update();
    EXPECT_EQ(c.focus(), 0);
}

TEST(LiveValueField, ArrowsStepThroughTheOwnerOrMoveTheInsertionPoint) {
    Capsule c;
    c.request("3");
    c.driver.press(Key::up);  // no onStep: to the start of the text
    c.driver.type("1");
    EXPECT_EQ(c.shown(0), "13");

    Capsule stepping;
    stepping.onStep = [](bool up, const std::string& t) { return t + (up ? "+" : "-"); };
    stepping.request("3");
    stepping.driver.press(Key::up);
    EXPECT_EQ(stepping.shown(0), "3+");
    stepping.driver.press(Key::down);
    EXPECT_EQ(stepping.shown(0), "3+-");
}

TEST(LiveValueField, ReturnAdvancesFromWhereReturnLeftOff) {
    Capsule c;
    c.fields.push_back({"H", "mm", 20});
    c.driver.window().setNeedsUpdate();
    c.request(std::nullopt);
    // Clicking into the last field does not move the Return order.
    c.driver.click("value2");
    EXPECT_EQ(c.focus(), 2);
    c.driver.press(Key::returnKey);
    EXPECT_EQ(c.focus(), 1);
    EXPECT_TRUE(c.commits.empty());
    // Tab moves the focus in the window's order.
    c.driver.press(Key::tab);
    EXPECT_EQ(c.focus(), 2);
}

TEST(LiveValueField, NewFieldsDuringEntryKeepTheTypedTexts) {
    Capsule c;
    c.request("8");
    c.fields[0].value = 5;
    c.fields[1].value = 30;
    c.driver.window().setNeedsUpdate();
    EXPECT_EQ(c.shown(0), "8");
    EXPECT_EQ(c.shown(1), "12.5");
    c.driver.press(Key::escape);
    c.settle();
    EXPECT_EQ(c.shown(1), "30.0");
}

TEST(LiveValueField, OneFieldCommitsAtOnceAndAChangedCountCommitsNothing) {
    Capsule c;
    c.fields.resize(1);
    c.driver.window().setNeedsUpdate();
    c.request("2");
    c.driver.press(Key::returnKey);
    EXPECT_EQ(c.commits, (std::vector<std::vector<std::string>>{{"2"}}));
    c.settle();

    Capsule changed;
    changed.request("2");
    changed.driver.press(Key::returnKey);
    changed.fields.resize(1);  // the owner rebuilt the capsule with fewer values
    changed.driver.window().setNeedsUpdate();
    changed.driver.click("value0");
    changed.driver.press(Key::returnKey);
    EXPECT_TRUE(changed.commits.empty());
}
