#include <gtest/gtest.h>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/HelpTag.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {
View scene() {
    return VStack({Button([] {}, Text("Save").frame(80, 24)).help("Save the part").testId("save"),
                   Button([] {}, Text("Undo").frame(80, 24)).disabled(true).help("Nothing to undo").testId("undo"),
                   Text("Plain").frame(80, 24).help("Just text").testId("plain"),
                   Button([] {}, Text("Bare").frame(80, 24)).help("").testId("bare"),
                   Text("Long").frame(80, 24).help("first line\nsecond line " + std::string(60, 'x') + " " +
                                                   std::string(60, 'y'))
                       .testId("long")},
                  4)
        .frame(400, 300, Alignment::top());
}
}  // namespace

TEST(HelpTag, ShowsAfterTheRestForControlsDisabledOnesAndPlainViews) {
    struct Case {
        const char* view;
        std::string tag;
    };
    const Case cases[] = {{"save", "Save the part"}, {"undo", "Nothing to undo"}, {"plain", "Just text"}, {"bare", ""}};
    for (const auto& c : cases) {
        UiDriver d(scene, {400, 300});
        ASSERT_TRUE(d.hover(c.view));
        d.advance(0.75);
        EXPECT_EQ(shownHelpTag(d.window()), "") << c.view;
        d.advance(0.1);
        EXPECT_EQ(shownHelpTag(d.window()), c.tag) << c.view;
        EXPECT_EQ(bool(d.find("help tag")), !c.tag.empty()) << c.view;
    }
}

TEST(HelpTag, GoesOnExitPressKeyAndScroll) {
    struct Case {
        const char* what;
        std::function<void(UiDriver&)> act;
    };
    const Case cases[] = {
        {"exit", [](UiDriver& d) { d.window().pointerMove({300, 280}); }},
        {"window exit", [](UiDriver& d) { d.window().pointerExit(); }},
        {"press", [](UiDriver& d) { d.window().pointerDown(d.window().pointerLocation()); }},
        {"key", [](UiDriver& d) { d.press(Key::escape); }},
        {"scroll", [](UiDriver& d) { d.window().scroll(d.window().pointerLocation(), {0, 3}, false); }},
    };
    for (const auto& c : cases) {
        UiDriver d(scene, {400, 300});
        ASSERT_TRUE(d.hover("save"));
        d.advance(1);
        ASSERT_EQ(shownHelpTag(d.window()), "Save the part");
        c.act(d);
        d.window().update();
        EXPECT_EQ(shownHelpTag(d.window()), "") << c.what;
        EXPECT_FALSE(d.find("help tag")) << c.what;
        // Resting again on the same view does not bring it back.
        d.advance(1);
        EXPECT_EQ(shownHelpTag(d.window()), "") << c.what;
    }
}

TEST(HelpTag, WrapsAt300KeepsLineBreaksAndStaysInTheWindow) {
    UiDriver d(scene, {400, 300});
    ASSERT_TRUE(d.hover("long"));
    d.advance(1);
    Rect tag = *d.frameOf("help tag");
    EXPECT_LE(tag.width, kHelpTagWrapWidth + 14);
    EXPECT_LE(tag.maxX(), 400);
    // "first line", then the second paragraph over two lines at least.
    EXPECT_GE(tag.height, 3 * 12);

    EXPECT_EQ(helpTagFrame({390, 290}, {100, 20}, {400, 300}), (Rect{300, 266, 100, 20}));
    EXPECT_EQ(helpTagFrame({10, 10}, {100, 20}, {400, 300}), (Rect{10, 30, 100, 20}));
}

TEST(HelpTag, MenuRowsShowTheirStoredHelp) {
    MenuItem item = menuAction("Export", [] {});
    item.help = "Write the part as STEP";
    UiDriver d([item] { return MenuButton("File", [item] { return Menu{item}; }).frame(400, 300, Alignment{HAlign::leading, VAlign::top}); },
               {400, 300});
    ASSERT_TRUE(d.click("File"));
    ASSERT_TRUE(d.hover("Export"));
    d.advance(1);
    EXPECT_EQ(shownHelpTag(d.window()), "Write the part as STEP");
}
