#include <gtest/gtest.h>

#include <string>

#include "platform/ui/controls/TextEditing.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {
const std::string eAcute = "e\xCC\x81";                       // e + combining acute: one character
const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // two regional indicators: one character
}  // namespace

TEST(TextEditing, CaretAndDeletionStepOverWholeCharactersAndWords) {
    TextEditing t("a" + eAcute + flag + "b");
    t.moveTo(0, false);
    t.moveRight(false, false);
    t.moveRight(false, false);
    EXPECT_EQ(t.selection().caret, 1 + eAcute.size());  // past the accent, not inside it
    EXPECT_TRUE(t.deleteForward(false));
    EXPECT_EQ(t.text(), "a" + eAcute + "b");  // the whole flag went
    EXPECT_TRUE(t.deleteBackward(false));
    EXPECT_EQ(t.text(), "ab");
    // An offset inside a character snaps back to its start.
    TextEditing inside("x" + eAcute);
    inside.moveTo(2, false);
    EXPECT_EQ(inside.selection().caret, 1u);

    TextEditing w("hello big world");
    w.moveLeft(false, true);
    EXPECT_EQ(w.selection().caret, 10u);
    w.moveLeft(true, true);
    EXPECT_EQ(w.selection(), (TextSelection{10, 6}));
    w.moveRight(false, true);  // from the selection's end to the next word end
    EXPECT_EQ(w.selection().caret, 15u);
    EXPECT_TRUE(w.deleteBackward(true));
    EXPECT_EQ(w.text(), "hello big ");
    EXPECT_EQ(w.wordAt(7), (TextSelection{6, 9}));
    EXPECT_EQ(w.wordAt(9), (TextSelection{6, 9}));  // just past the last letter
}

TEST(TextEditing, ARunOfTypingIsOneUndoStepAndOtherEditsAreTheirOwn) {
    TextEditing t("Plate");
    t.type(" w");
    t.type("i");
    t.type("th");
    t.deleteBackward(false);
    t.moveTo(0, false);
    t.type("A ");
    EXPECT_EQ(t.text(), "A Plate wit");
    ASSERT_TRUE(t.undo());
    EXPECT_EQ(t.text(), "Plate wit");
    ASSERT_TRUE(t.undo());
    EXPECT_EQ(t.text(), "Plate with");
    ASSERT_TRUE(t.undo());
    EXPECT_EQ(t.text(), "Plate");
    EXPECT_FALSE(t.undo());
    ASSERT_TRUE(t.redo());
    EXPECT_EQ(t.text(), "Plate with");
    t.type("!");  // a new edit forgets what could be redone
    EXPECT_FALSE(t.canRedo());
}

TEST(TextEditing, PastedAndTypedTextIsCleanedForTheKindOfInput) {
    struct Case {
        std::string in;
        bool multiLine;
        std::string pasted, typed;
    };
    const Case cases[] = {
        {"a\r\nb\nc\rd", false, "a b c d", "abcd"},
        {"a\r\nb\rc\xE2\x80\xA8" "d", true, "a\nb\nc\nd", "a\nb\nc\nd"},
        {"tab\there\x01\x7F!", false, "tabhere!", "tabhere!"},
        {"tab\there\x01\x7F!", true, "tab\there!", "tab\there!"},
        {"caf\xC3\xA9 \xC2\x85" "x", false, "caf\xC3\xA9  x", "caf\xC3\xA9 x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanPastedText(c.in, c.multiLine), c.pasted) << c.in;
        EXPECT_EQ(cleanTypedText(c.in, c.multiLine), c.typed) << c.in;
    }
}

namespace {
// One field whose text and focus live here, in a driver with its own clipboard.
struct FieldFixture {
    std::string text;
    bool focused = true;
    std::function<View(Binding<std::string>, Binding<bool>)> make;
    UiDriver d{[this] {
                   return make({[this] { return text; }, [this](const std::string& t) { text = t; }},
                               {[this] { return focused; }, [this](const bool& f) { focused = f; }})
                       .testId("field");
               },
               {300, 120}};
    bool run(const std::string& line) {
        std::string error;
        bool ok = d.run(line, &error);
        EXPECT_TRUE(ok) << line << ": " << error;
        return ok;
    }
};
View plainField(Binding<std::string> t, Binding<bool> f) {
    return TextField(t, {.focused = f, .expands = true}).frame(200, 20);
}
}  // namespace

TEST(TextField, CopyAndPasteThroughTheClipboard) {
    FieldFixture f{"", true, plainField};
    for (const char* line : {"type hello world", "press Home", "key Right+shift", "key Right+shift",
                             "key Right+shift", "key Right+shift", "key Right+shift", "key C+ctrl", "press End",
                             "key V+ctrl"})
        f.run(line);
    EXPECT_EQ(f.text, "hello worldhello");
    EXPECT_EQ(f.d.clipboard().text(), "hello");
    // Cut takes the selection out; a pasted line break becomes a space.
    f.run("key A+ctrl");
    f.run("key X+ctrl");
    EXPECT_EQ(f.text, "");
    EXPECT_EQ(f.d.clipboard().text(), "hello worldhello");
    f.run(R"(clipboard "two\nlines")");
    f.run("key V+ctrl");
    EXPECT_EQ(f.text, "two lines");
}

TEST(TextField, UndoAndRedoStayInsideTheField) {
    int appUndos = 0;
    FieldFixture f{"Bracket", true, plainField};
    f.d.window().shortcuts().add({.key = Key::character, .character = U'z', .modifiers = {.ctrl = true}}, [&] {
        ++appUndos;
        return true;
    });
    f.run("press End");
    f.run("type  left");
    f.run("press Backspace");
    f.run("key Z+ctrl");
    EXPECT_EQ(f.text, "Bracket left");
    f.run("key Z+ctrl");
    EXPECT_EQ(f.text, "Bracket");
    f.run("key Z+ctrl");  // nothing left to undo: the field still takes the key
    EXPECT_EQ(appUndos, 0);
    f.run("key Z+ctrl+shift");
    EXPECT_EQ(f.text, "Bracket left");
}

TEST(TextField, TheInputMethodComposesAtTheCaretAndCommitsOnce) {
    FieldFixture f{"ab", true, plainField};
    f.run("press End");
    f.run(R"(compose "にほ" 2)");
    EXPECT_EQ(f.text, "ab");  // the composition is not the text yet
    auto rect = f.d.window().textInputRect();
    ASSERT_TRUE(rect);
    EXPECT_GT(rect->x, f.d.frameOf("field")->x);
    f.run(R"(commit "日本")");
    EXPECT_EQ(f.text, "ab日本");
    EXPECT_TRUE(f.d.window().wantsTextInput());
    f.focused = false;
    f.d.window().setNeedsUpdate();
    f.d.window().update();
    EXPECT_FALSE(f.d.window().wantsTextInput());
}

TEST(TextField, TheMousePlacesDragsAndSelectsWords) {
    FieldFixture f{"alpha beta gamma", false, plainField};
    Rect r = *f.d.frameOf("field");
    // The click that starts editing leaves the caret after the text.
    f.d.clickAt({r.x + 2, r.midY()});
    f.run("type !");
    EXPECT_EQ(f.text, "alpha beta gamma!");
    f.run("press Backspace");
    Point mid{r.x + 60, r.midY()};
    f.d.window().pointerDown(mid, PointerButton::left, 2);
    f.d.window().pointerUp(mid);
    f.run("key C+ctrl");
    std::string word = f.d.clipboard().text();
    EXPECT_TRUE(word == "beta" || word == "gamma" || word == "alpha") << word;
    // A press at the start and a drag to past the end selects everything.
    f.d.window().pointerDown({r.x + 0.5, r.midY()});
    f.d.window().pointerMove({r.maxX() - 1, r.midY()});
    f.d.window().pointerUp({r.maxX() - 1, r.midY()});
    f.run("key C+ctrl");
    EXPECT_EQ(f.d.clipboard().text(), "alpha beta gamma");
    // A click past the text puts the caret at its end; Shift+click at the start extends.
    f.d.clickAt({r.maxX() - 1, r.midY()});
    f.d.window().pointerDown({r.x + 0.5, r.midY()}, PointerButton::left, 1, {.shift = true});
    f.d.window().pointerUp({r.x + 0.5, r.midY()});
    f.run("type X");
    EXPECT_EQ(f.text, "X");
}

TEST(TextField, CommitOnlyFieldsWriteOnReturnAndFocusLossFollowsItsOption) {
    for (FocusLoss loss : {FocusLoss::keepText, FocusLoss::changeNothing}) {
        FieldFixture f{"old", true, [loss](Binding<std::string> t, Binding<bool> fo) {
                           TextFieldOptions o{.focused = fo};
                           o.updates = FieldUpdate::onCommit;
                           o.onFocusLoss = loss;
                           o.leavesOnEscape = true;
                           return TextField(t, o).frame(200, 20);
                       }};
        f.run("type new");
        EXPECT_EQ(f.text, "old");
        EXPECT_EQ(fieldTextOf(*f.d.findKind("TextField")), "new");
        f.run("press Escape");
        EXPECT_FALSE(f.focused);
        EXPECT_EQ(f.text, loss == FocusLoss::keepText ? "new" : "old");
    }
}

TEST(TextField, ALongLineScrollsToKeepTheCaretInView) {
    FieldFixture f{"", true, [](Binding<std::string> t, Binding<bool> fo) {
                       return TextField(t, {.focused = fo, .expands = true}).frame(60, 20);
                   }};
    f.run("type the caret must stay in view while typing");
    auto caret = f.d.window().textInputRect();
    Rect r = *f.d.frameOf("field");
    ASSERT_TRUE(caret);
    EXPECT_LE(caret->x, r.maxX());
    EXPECT_GE(caret->x, r.maxX() - 5);
    f.run("press Home");
    caret = f.d.window().textInputRect();
    EXPECT_NEAR(caret->x, r.x, 0.5);
}

TEST(SecureField, ShowsBulletsRefusesCopyAndNeverLeaksTheSecret) {
    FieldFixture f{"", true, [](Binding<std::string> t, Binding<bool> fo) {
                       return SecureField(t, {.focused = fo}).frame(200, 20);
                   }};
    f.run("type k" + eAcute + "y");
    EXPECT_EQ(f.text, "k" + eAcute + "y");
    f.d.clipboard().setText("before");
    f.run("key A+ctrl");
    f.run("key C+ctrl");
    f.run("key X+ctrl");
    EXPECT_EQ(f.d.clipboard().text(), "before");
    EXPECT_EQ(f.text, "k" + eAcute + "y");
    std::string dump = morvo::writeJson(f.d.layout());
    EXPECT_EQ(dump.find("k" + eAcute), std::string::npos);
    EXPECT_EQ(fieldTextOf(*f.d.findKind("SecureField")), secureStillText("x"));
    // One bullet per character: the caret after the accent stands after two bullets.
    f.run("press Home");
    f.run("press Right");
    f.run("press Right");
    f.run("press Backspace");
    EXPECT_EQ(f.text, "ky");
    EXPECT_EQ(secureStillText(""), "\xE2\x80\x94");
    EXPECT_EQ(secureStillText("a very long key indeed"), secureStillText("k"));
}

TEST(NumberField, KeepsTheTypedTextUntilItCommitsThenShowsTheValue) {
    double value = 2.5;
    bool focused = false;
    std::string separator = ",";
    UiDriver d(
        [&] {
            return NumberField({[&] { return value; }, [&](const double& v) { value = v; }},
                               {.minFractionDigits = 1, .maxFractionDigits = 2,
                                .focused = {[&] { return focused; }, [&](const bool& f) { focused = f; }}})
                .frame(100, 20)
                .environment(decimalSeparatorKey, separator)
                .testId("number");
        },
        {200, 40});
    auto box = [&] { return fieldTextOf(*d.findKind("TextField")).value_or("?"); };
    EXPECT_EQ(box(), "2,5");
    focused = true;
    d.window().setNeedsUpdate();
    d.type("3,14159");
    EXPECT_EQ(value, 2.5);  // on commit only
    d.press(Key::returnKey);
    EXPECT_DOUBLE_EQ(value, 3.14159);
    EXPECT_EQ(box(), "3,14");
    d.window().keyDown({.key = Key::character, .modifiers = {.ctrl = true}, .character = U'a'});
    d.type("abc");
    focused = false;  // leaving commits: unreadable, so the value stays
    d.window().setNeedsUpdate();
    EXPECT_EQ(box(), "3,14");
    EXPECT_DOUBLE_EQ(value, 3.14159);
}

TEST(TextEditor, ReturnBreaksLinesPasteKeepsThemAndTheCaretMovesByLine) {
    FieldFixture f{"", true, [](Binding<std::string> t, Binding<bool> fo) {
                       return TextEditor(t, {.focused = fo}).frame(200, 40);
                   }};
    f.run("type first");
    f.run("press Return");
    f.run("type second");
    EXPECT_EQ(f.text, "first\nsecond");
    f.run("press Up");
    f.run("press Home");
    f.run("type >");
    EXPECT_EQ(f.text, ">first\nsecond");
    f.run("key End+ctrl");
    f.run(R"(clipboard "\tx\r\ny")");
    f.run("key V+ctrl");
    EXPECT_EQ(f.text, ">first\nsecond\tx\ny");
    // Four lines do not fit 40 points: the caret on the last line is still shown.
    auto caret = f.d.window().textInputRect();
    Rect r = *f.d.frameOf("field");
    ASSERT_TRUE(caret);
    EXPECT_LE(caret->maxY(), r.maxY() + 0.5);
    EXPECT_GE(caret->y, r.y);
    // The wheel scrolls the content back up.
    f.d.window().scroll(r.center(), {0, 5}, false);
    f.d.window().update();
    EXPECT_GT(f.d.window().textInputRect()->y, caret->y);
}

TEST(TextField, TheCaretBlinksOnTheWindowClock) {
    FieldFixture f{"", true, [](Binding<std::string> t, Binding<bool> fo) {
                       return TextField(t, {.focused = fo, .expands = true})
                           .frame(100, 20)
                           .environment(showsCaretKey, true);
                   }};
    f.run("type ab");
    Rect caret = *f.d.window().textInputRect();
    auto caretShown = [&] {
        auto img = f.d.render(1);
        // The pixel the one-point caret covers most.
        int x = int(std::floor(caret.x + 0.5)), y = int(caret.y + caret.height / 2);
        return img && img->pixel(x, y).alpha >= 0.5;
    };
    EXPECT_TRUE(caretShown());
    f.d.advance(0.6);
    EXPECT_FALSE(caretShown());
    f.d.advance(0.5);
    EXPECT_TRUE(caretShown());
    f.run("type c");  // typing shows it at once
    caret = *f.d.window().textInputRect();
    EXPECT_TRUE(caretShown());
    f.d.advance(0.3);
    EXPECT_TRUE(caretShown());
}

TEST(TextField, TheSearchLookClearsWithItsButton) {
    FieldFixture f{"sofa", false, [](Binding<std::string> t, Binding<bool> fo) {
                       TextFieldOptions o{.placeholder = "Search", .focused = fo};
                       o.look = FieldLook::search;
                       return TextField(t, o).frame(200, 30);
                   }};
    ASSERT_TRUE(f.d.find("Clear"));
    f.run("click Clear");
    EXPECT_EQ(f.text, "");
    EXPECT_FALSE(f.d.find("Clear"));  // nothing left to clear
}
