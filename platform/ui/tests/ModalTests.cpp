#include <gtest/gtest.h>

#include <deque>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Alert.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/present/Overlay.h"
#include "platform/ui/present/Sheet.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {

Binding<bool> flagOf(bool& value) {
    return {[&value] { return value; }, [&value](const bool& v) { value = v; }};
}
Binding<std::string> textOf(std::string& value) {
    return {[&value] { return value; }, [&value](const std::string& v) { value = v; }};
}

// A window with a field and a button below a sheet of two fields and three
// role buttons.
struct SheetScene {
    bool presented = true;
    bool escapes = true;
    std::string below, first, second, notes;
    bool belowFocus = true;
    bool withEditor = false;
    int behindClicks = 0, dismissed = 0;
    std::vector<std::string> pressed;

    View view() {
        View content = VStack({Button([this] { ++behindClicks; }, Text("Behind").frame(200, 40)).testId("behind"),
                               TextField(textOf(below), {.focused = flagOf(belowFocus)}).frame(200, 20).testId("below")});
        return sheet(content.frame({.maxWidth = 1e9, .maxHeight = 1e9}), flagOf(presented),
                     [this] {
                         std::vector<View> rows{TextField(textOf(first)).frame(160, 20).testId("first"),
                                                TextField(textOf(second)).frame(160, 20).testId("second")};
                         if (withEditor) rows.push_back(TextEditor(textOf(notes)).frame(160, 40).testId("notes"));
                         auto button = [this](const char* title, ButtonRole role, std::optional<KeyChord> key) {
                             return buttonRole(Button([this, title] { pressed.push_back(title); }, Text(title))
                                                   .testId(title),
                                               role, key);
                         };
                         rows.push_back(HStack({button("Save", ButtonRole::defaultAction, std::nullopt),
                                                button("Discard", ButtonRole::destructive, parseKeyChord("Ctrl+D")),
                                                button("Cancel", ButtonRole::cancel, std::nullopt)}));
                         return VStack(std::move(rows)).padding(20).frame(300, std::nullopt);
                     },
                     {.dismissesOnEscape = escapes, .testId = "sheet", .onDismiss = [this] { ++dismissed; }});
    }
};

}  // namespace

TEST(Sheet, HangsCentredFromTheTopAndBlocksWhatLiesBelow) {
    SheetScene s;
    UiDriver d([&] { return s.view(); }, {800, 600});
    d.settle();
    auto frame = d.frameOf("sheet");
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->y, 0);
    EXPECT_DOUBLE_EQ(frame->width, 300);
    EXPECT_DOUBLE_EQ(frame->x, 250);
    // The field below lost the focus to the sheet; presses below go nowhere.
    EXPECT_FALSE(s.belowFocus);
    d.clickAt({100, 500});
    d.clickAt({400, 20});
    EXPECT_EQ(s.behindClicks, 0);
    // A click on the sheet's own button works.
    EXPECT_TRUE(d.click("Discard"));
    EXPECT_EQ(s.pressed, std::vector<std::string>{"Discard"});
}

TEST(Sheet, TakesTheFocusAndTabStaysInsideIt) {
    SheetScene s;
    UiDriver d([&] { return s.view(); }, {800, 600});
    d.settle();
    // Its first field has the focus; Tab and Shift+Tab go round its two
    // fields and never reach the one below.
    d.type("a");
    d.press(Key::tab);
    d.type("b");
    d.press(Key::tab);
    d.type("c");
    d.press(Key::tab, {.shift = true});
    d.type("d");
    d.press(Key::tab, {.shift = true});
    d.settle();
    EXPECT_EQ(s.first, "c");
    EXPECT_EQ(s.second, "d");
    EXPECT_EQ(s.below, "");
    EXPECT_FALSE(s.belowFocus);
}

TEST(Sheet, KeysAnswerTheButtonsByRole) {
    struct Case {
        const char* line;
        bool editorFocused;
        std::vector<std::string> pressed;
        bool stillShown;
    };
    const Case cases[] = {
        {"key Return", false, {"Save"}, true},
        {"key Escape", false, {"Cancel"}, true},
        {"key D+ctrl", false, {"Discard"}, true},
        {"key d+ctrl", false, {"Discard"}, true},
        // A text editor keeps Return as a line break.
        {"key Return", true, {}, true},
        {"key D", false, {}, true},
    };
    for (const auto& c : cases) {
        SheetScene s;
        s.withEditor = c.editorFocused;
        UiDriver d([&] { return s.view(); }, {800, 600});
        d.settle();
        if (c.editorFocused) ASSERT_TRUE(d.window().makeFocused(d.findKind("TextEditor")));
        std::string error;
        ASSERT_TRUE(d.run(c.line, &error)) << error;
        d.settle();
        EXPECT_EQ(s.pressed, c.pressed) << c.line;
        EXPECT_EQ(s.presented, c.stillShown) << c.line;
        if (c.editorFocused) {
            EXPECT_EQ(s.notes, "\n");
        }
    }
}

TEST(Sheet, EscapeDismissesUnlessTheSheetOptsOut) {
    for (bool escapes : {true, false}) {
        // No cancel button here: Escape is the sheet's own.
        bool presented = true;
        int dismissed = 0;
        UiDriver d(
            [&] {
                return sheet(EmptyView().frame(400, 300), flagOf(presented), [] { return Text("Hello").padding(20); },
                             {.dismissesOnEscape = escapes, .onDismiss = [&] { ++dismissed; }});
            },
            {400, 300});
        d.settle();
        ASSERT_TRUE(d.find("sheet"));
        d.press(Key::escape);
        d.settle();
        EXPECT_EQ(presented, !escapes);
        EXPECT_EQ(dismissed, escapes ? 1 : 0);
        EXPECT_EQ(d.find("sheet") != nullptr, !escapes);
        // Writing the flag false closes it from outside too.
        presented = false;
        d.window().setNeedsUpdate();
        d.settle();
        EXPECT_FALSE(d.find("sheet"));
        EXPECT_EQ(dismissed, 1);
    }
}

TEST(Sheet, ASecondSheetWaitsForTheFirstToClose) {
    UiDriver d([] { return EmptyView().frame(400, 300); }, {400, 300});
    d.settle();
    std::vector<std::string> closed;
    int first = presentSheet(d.window(), [] { return Text("One").padding(20); },
                             {.testId = "one", .onDismiss = [&] { closed.push_back("one"); }});
    presentSheet(d.window(), [] { return Text("Two").padding(20); },
                 {.testId = "two", .onDismiss = [&] { closed.push_back("two"); }});
    d.settle();
    EXPECT_TRUE(d.find("one"));
    EXPECT_FALSE(d.find("two"));
    EXPECT_EQ(waitingSheetCount(d.window()), 1);
    EXPECT_TRUE(dismissSheet(d.window(), first));
    d.settle();
    EXPECT_FALSE(d.find("one"));
    EXPECT_TRUE(d.find("two"));
    d.press(Key::escape);
    d.settle();
    EXPECT_FALSE(isSheetShown(d.window()));
    EXPECT_EQ(closed, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(dismissSheet(d.window(), first));
}

namespace {

Alert platePrompt() {
    return {"What should happen to Plate?",
            "",
            "",
            {{"Save…", ButtonRole::defaultAction},
             {"Keep as Draft"},
             {"Discard", ButtonRole::normal, parseKeyChord("Ctrl+D")},
             {"Cancel", ButtonRole::cancel}}};
}

// The loop an alert turns in a test: each turn runs the next scripted step;
// once they run out, the loop cannot go on.
struct ScriptedLoop {
    std::deque<std::function<void()>> steps;
    ModalLoop previous;
    explicit ScriptedLoop(UiDriver& d) {
        previous = setModalLoop({[&d] { return &d.window(); }, [this] {
                                     if (steps.empty()) return false;
                                     auto step = std::move(steps.front());
                                     steps.pop_front();
                                     step();
                                     return true;
                                 }});
    }
    ~ScriptedLoop() { setModalLoop(previous); }
};

}  // namespace

TEST(Alert, KeysAndClicksAnswerTheButtons) {
    struct Case {
        const char* line;
        std::string answer;
    };
    const Case cases[] = {{"key D+ctrl", "Discard"},
                          {"key Escape", "Cancel"},
                          {"key Return", "Save…"},
                          {"click Keep as Draft", "Keep as Draft"}};
    for (const auto& c : cases) {
        UiDriver d([] { return EmptyView().frame(600, 400); }, {600, 400});
        d.settle();
        ScriptedLoop loop(d);
        bool shown = false;
        loop.steps.push_back([&] {
            d.settle();
            shown = d.find("alert") && d.find("alert title");
            std::string error;
            EXPECT_TRUE(d.run(c.line, &error)) << error;
        });
        AlertAnswer a = platePrompt().runModal();
        EXPECT_TRUE(shown) << c.line;
        EXPECT_EQ(a.button, c.answer) << c.line;
        d.settle();
        EXPECT_FALSE(d.find("alert"));
        EXPECT_FALSE(d.window().overlays().hasModal());
    }
}

TEST(Alert, TheFieldHandsBackWhatWasTyped) {
    UiDriver d([] { return EmptyView().frame(600, 400); }, {600, 400});
    d.settle();
    ScriptedLoop loop(d);
    loop.steps.push_back([&] {
        d.settle();
        d.type("Bracket");
        d.press(Key::returnKey);  // the field commits, then the default answers
    });
    Alert a{"Rename", "", "", {{"Rename", ButtonRole::defaultAction}, {"Cancel", ButtonRole::cancel}},
            AlertField{"Name", ""}};
    AlertAnswer answer = a.runModal(&d.window());
    EXPECT_EQ(answer.button, "Rename");
    EXPECT_EQ(answer.field, "Bracket");
}

TEST(Alert, AnswersAtOnceWithoutAWindowOrThroughTheResponder) {
    // No window, no responder: the cancel button, at once.
    ModalLoop previous = setModalLoop({});
    EXPECT_EQ(platePrompt().runModal().button, "Cancel");
    Alert noCancel{"Gone", "", "", {{"Delete", ButtonRole::destructive}}};
    EXPECT_FALSE(noCancel.runModal().answered());
    // No buttons: one "OK", the default.
    Alert bare{"Done", "", "", {}};
    ASSERT_EQ(bare.normalized().buttons.size(), 1u);
    EXPECT_EQ(bare.normalized().buttons[0].title, "OK");
    EXPECT_EQ(bare.normalized().buttons[0].role, ButtonRole::defaultAction);
    EXPECT_FALSE(bare.runModal().answered());
    {
        std::vector<std::string> asked;
        ScopedAlertResponder responder([&](const Alert& a) {
            asked.push_back(a.title);
            return a.answerTitled("OK");
        });
        EXPECT_EQ(bare.runModal().button, "OK");
        EXPECT_EQ(asked, std::vector<std::string>{"Done"});
    }
    setModalLoop(previous);
}

TEST(Alert, NestsAndWaitsForAMenuToClose) {
    UiDriver d([] { return EmptyView().frame(600, 400); }, {600, 400});
    d.settle();
    ScriptedLoop loop(d);
    popUpMenu(d.window(), {menuAction("Close", [] {})}, {10, 10, 40, 20});
    d.settle();
    ASSERT_TRUE(isMenuOpen(d.window()));
    AlertAnswer inner;
    int depth = 0;
    loop.steps.push_back([&] {
        // The menu is still open: no alert yet.
        EXPECT_FALSE(d.window().overlays().hasModal());
        closeMenus(d.window());
    });
    loop.steps.push_back([&] {
        d.settle();
        EXPECT_TRUE(d.find("alert"));
        // An alert run from inside the first one's loop.
        loop.steps.push_front([&] {
            d.settle();
            depth = runningAlertCount();
            d.press(Key::escape);
        });
        inner = Alert{"Inner", "", "", {{"Stay", ButtonRole::defaultAction}, {"Leave", ButtonRole::cancel}}}.runModal();
    });
    loop.steps.push_back([&] {
        d.settle();
        d.press(Key::returnKey);
    });
    AlertAnswer outer = platePrompt().runModal();
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(inner.button, "Leave");
    EXPECT_EQ(outer.button, "Save…");
    EXPECT_EQ(runningAlertCount(), 0);
}

TEST(Alert, ALoopThatEndsUnderTheAlertAnswersCancel) {
    UiDriver d([] { return EmptyView().frame(600, 400); }, {600, 400});
    d.settle();
    ScriptedLoop loop(d);
    loop.steps.push_back([&] { d.settle(); });
    EXPECT_EQ(platePrompt().runModal().button, "Cancel");
    d.settle();
    EXPECT_FALSE(d.window().overlays().hasModal());
}
