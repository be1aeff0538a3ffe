#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Shortcuts.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/present/Overlay.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {

KeyEvent letter(char c, Modifiers m = {}) {
    return {.key = Key::character, .modifiers = m, .character = char32_t(c), .characters = std::string(1, c)};
}

// The labels of the open menu's rows (the first panel), in order.
std::vector<std::string> rowsOf(UiDriver& d, const std::string& panel = "menu") {
    std::vector<std::string> out;
    Node* menu = d.find(panel);
    if (!menu) return out;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n->accessibilityLabel.empty() && n->testId != panel) out.push_back(n->accessibilityLabel);
        else
            for (auto& c : n->children) walk(c.get());
    };
    walk(menu);
    return out;
}

struct AppMenusGuard {
    ~AppMenusGuard() { setApplicationMenus(nullptr); }
};

}  // namespace

TEST(Shortcuts, ChordsParseFromGlyphsAndNames) {
    struct Case {
        const char* text;
        Key key;
        char32_t character;
        bool ctrl, alt, shift;
    } cases[] = {
        {"⌘N", Key::character, 'n', true, false, false},  {"⇧⌘S", Key::character, 's', true, false, true},
        {"⌘,", Key::character, ',', true, false, false},  {"Ctrl+Shift+Z", Key::character, 'z', true, false, true},
        {"F10", Key::f10, 0, false, false, false},        {"Shift+F10", Key::f10, 0, false, false, true},
        {"⌥⌘Return", Key::returnKey, 0, true, true, false},
    };
    for (const auto& c : cases) {
        auto chord = parseKeyChord(c.text);
        ASSERT_TRUE(chord) << c.text;
        EXPECT_EQ(chord->key, c.key) << c.text;
        EXPECT_EQ(chord->character, c.character) << c.text;
        EXPECT_EQ(chord->modifiers.ctrl, c.ctrl) << c.text;
        EXPECT_EQ(chord->modifiers.alt, c.alt) << c.text;
        EXPECT_EQ(chord->modifiers.shift, c.shift) << c.text;
    }
    EXPECT_FALSE(parseKeyChord(""));
    EXPECT_FALSE(parseKeyChord("⌘"));
    EXPECT_FALSE(parseKeyChord("Ctrl+Nope"));
    // A letter matches in either case, and only with exactly its modifiers.
    EXPECT_TRUE(matches(*parseKeyChord("⌘S"), letter('S', {.ctrl = true})));
    EXPECT_FALSE(matches(*parseKeyChord("⌘S"), letter('s', {.ctrl = true, .shift = true})));
    EXPECT_FALSE(matches(*parseKeyChord("⌘S"), letter('s')));
}

TEST(Shortcuts, KeysGoToTheFocusedViewItsAncestorsTheWindowThenTheApp) {
    AppMenusGuard guard;
    std::vector<std::string> heard;
    auto catcher = [&](std::string name, bool takes) {
        return EventCatcher([&heard, name, takes](const InputEvent& e) {
                   if (e.kind != InputEvent::Kind::keyDown) return false;
                   heard.push_back(name);
                   return takes && e.key.character == 'x';
               })
            .testId(name);
    };
    UiDriver d([&] { return ZStack({catcher("outer", true), catcher("inner", false).frame(50, 50)}); }, {200, 200});
    d.window().update();
    ASSERT_TRUE(d.window().makeFocused(d.find("inner")));
    int windowHits = 0, appHits = 0;
    d.window().shortcuts().add(*parseKeyChord("⌘K"), [&] { return ++windowHits > 0; });
    setApplicationMenus([&] {
        return std::vector<TopMenu>{{"App", {menuAction("Thing", [&] { ++appHits; }, "⌘J")}}};
    });

    EXPECT_FALSE(d.window().keyDown(letter('y')));  // nobody takes it: passed on, not swallowed
    EXPECT_EQ(heard, (std::vector<std::string>{"inner"}));
    heard.clear();
    // The focused catcher's ancestors are stacks, not the sibling "outer".
    EXPECT_FALSE(d.window().keyDown(letter('x')));
    EXPECT_TRUE(d.window().keyDown(letter('k', {.ctrl = true})));
    EXPECT_TRUE(d.window().keyDown(letter('j', {.ctrl = true})));
    EXPECT_FALSE(d.window().keyDown(letter('q', {.ctrl = true})));  // matches no item
    EXPECT_EQ(windowHits, 1);
    EXPECT_EQ(appHits, 1);
}

TEST(Overlay, LayersAreHitFirstTheContentKeepsItsStateAndModalsBlockAndCloseOnEscape) {
    int contentClicks = 0, layerClicks = 0;
    std::string text = "kept";
    UiDriver d(
        [&] {
            return VStack({Button([&] { ++contentClicks; }, Text("Go")).testId("go"),
                           TextField(Binding<std::string>::constant(text)).testId("field")});
        },
        {300, 200});
    d.window().update();
    ASSERT_TRUE(d.click("go"));
    EXPECT_EQ(contentClicks, 1);
    std::string goIdentity = d.find("go")->identity;

    d.window().overlays().push({.id = "catcher", .build = [&] {
                                    return Button([&] { ++layerClicks; }, Text("Over").frame(300, 200))
                                        .testId("over");
                                }});
    d.window().update();
    EXPECT_EQ(d.find("go")->identity, goIdentity);
    ASSERT_TRUE(d.clickAt(d.frameOf("go")->center()));
    EXPECT_EQ(contentClicks, 1);
    EXPECT_EQ(layerClicks, 1);
    EXPECT_TRUE(d.window().overlays().remove("catcher"));
    EXPECT_FALSE(d.window().overlays().remove("catcher"));

    bool closed = false;
    d.window().overlays().presentModal("about", [] { return Text("Panel").testId("panel"); }, [&] { closed = true; });
    d.window().update();
    ASSERT_TRUE(d.find("panel"));
    d.clickAt(d.frameOf("go")->center());
    EXPECT_EQ(contentClicks, 1);  // blocked by the dimming
    d.press(Key::escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(d.find("panel"));
    EXPECT_FALSE(d.window().overlays().closeTopModal());
}

TEST(Menus, KeyboardSkipsInertRowsChoosesAfterClosingAndEscapeClosesOneLevel) {
    std::vector<std::string> ran;
    UiDriver d([] { return ColorFill({255, 255, 255, 1}); }, {400, 400});
    d.window().update();
    auto act = [&](std::string name) {
        return menuAction(name, [&ran, &d, name] {
            // The menu has closed before the action runs.
            ran.push_back(name + (isMenuOpen(d.window()) ? " while open" : ""));
        });
    };
    MenuItem disabled = act("Disabled");
    disabled.enabled = false;
    Menu items{menuHeader("Header"), act("Alpha"), menuSeparator(), disabled, menuText("Just text"),
               submenu("More", {act("Inner"), act("Other")}), act("Beta")};
    popUpMenu(d.window(), items, {10, 10, 80, 20});
    d.window().update();
    EXPECT_EQ(rowsOf(d), (std::vector<std::string>{"Header", "Alpha", "—", "Disabled", "Just text", "More ▸", "Beta"}));

    d.press(Key::down);  // Alpha
    d.press(Key::down);  // More, past the separator, the disabled item and the text
    d.press(Key::right);
    ASSERT_TRUE(d.find("submenu"));
    d.press(Key::down);  // Other
    d.press(Key::left);  // closes the submenu only
    EXPECT_FALSE(d.find("submenu"));
    EXPECT_TRUE(isMenuOpen(d.window()));
    d.press(Key::right);
    d.press(Key::escape);  // one level
    EXPECT_FALSE(d.find("submenu"));
    EXPECT_TRUE(isMenuOpen(d.window()));
    d.press(Key::down);  // Beta
    d.press(Key::returnKey);
    EXPECT_FALSE(isMenuOpen(d.window()));
    EXPECT_EQ(ran, (std::vector<std::string>{"Beta"}));

    // Typing picks by first letters; Space chooses.
    popUpMenu(d.window(), items, {10, 10, 80, 20});
    d.window().keyDown(letter('b'));
    d.window().keyDown(letter(' '));
    EXPECT_EQ(ran.back(), "Beta");
    // The submenu opens on hover after a short delay.
    popUpMenu(d.window(), items, {10, 10, 80, 20});
    d.window().update();
    ASSERT_TRUE(d.hover("More"));
    EXPECT_FALSE(d.find("submenu"));
    d.advance(0.3);
    ASSERT_TRUE(d.find("submenu"));
    ASSERT_TRUE(d.click("Inner"));
    EXPECT_EQ(ran.back(), "Inner");
}

TEST(Menus, ClickOutsideClosesWithoutActingAndANewMenuReplacesTheOld) {
    int ran = 0;
    UiDriver d([] { return ColorFill({255, 255, 255, 1}); }, {400, 400});
    d.window().update();
    popUpMenu(d.window(), {menuAction("One", [&] { ++ran; })}, {10, 10, 80, 20});
    d.window().update();
    ASSERT_TRUE(d.find("One"));
    d.clickAt({350, 350});
    EXPECT_FALSE(isMenuOpen(d.window()));
    EXPECT_EQ(ran, 0);

    popUpMenu(d.window(), {menuAction("One", [&] { ++ran; })}, {10, 10, 80, 20});
    showContextMenu(d.window(), {menuAction("Two", [&] { ++ran; })}, {100, 100});
    d.window().update();
    EXPECT_FALSE(d.find("One"));
    ASSERT_TRUE(d.find("Two"));
}

TEST(Menus, StayInsideTheWindowFlippingAndScrolling) {
    UiDriver d([] { return ColorFill({255, 255, 255, 1}); }, {300, 200});
    d.window().update();
    Menu few{menuAction("First item", {}), menuAction("Second item", {})};
    // Near the right and bottom edges a context menu opens to the left and upwards.
    showContextMenu(d.window(), few, {290, 190});
    d.window().update();
    Rect f = *d.frameOf("menu");
    EXPECT_LE(f.maxX(), 290.5);
    EXPECT_LE(f.maxY(), 190.5);
    EXPECT_GE(f.minX(), 0);
    EXPECT_GE(f.minY(), 0);

    Menu many;
    for (int i = 0; i < 30; ++i) many.push_back(menuAction("Item " + std::to_string(i), {}));
    popUpMenu(d.window(), many, {10, 10, 60, 20});
    d.window().update();
    f = *d.frameOf("menu");
    EXPECT_LE(f.maxY(), 200);
    ASSERT_TRUE(d.find("scroll down"));
    ASSERT_TRUE(d.find("scroll up"));
    // The highlight walks to the last row and the panel scrolls to show it.
    d.press(Key::up);  // from no highlight to the last row
    // As drawn (the layout report applies the scroll offset).
    double lastBottom = -1;
    for (const auto& e : d.layout())
        if (e["id"] == "Item 29") lastBottom = e["frame"][1].get<double>() + e["frame"][3].get<double>();
    EXPECT_GT(lastBottom, f.minY());
    EXPECT_LE(lastBottom, f.maxY() - kMenuScrollArrowHeight + 0.5);
}

TEST(Menus, AThrowingActionIsCaughtAndTheAppGoesOn) {
    UiDriver d([] { return ColorFill({255, 255, 255, 1}); }, {300, 200});
    d.window().update();
    popUpMenu(d.window(), {menuAction("Boom", [] { throw std::runtime_error("broken"); })}, {10, 10, 60, 20});
    d.window().update();
    EXPECT_NO_THROW(d.click("Boom"));
    EXPECT_FALSE(isMenuOpen(d.window()));
}

TEST(Menus, F10ShowsTheBarLeftAndRightSwitchMenusAndShiftF10AsksForTheContextMenu) {
    AppMenusGuard guard;
    std::vector<std::string> ran;
    setApplicationMenus([&] {
        return std::vector<TopMenu>{{"App", {menuAction("About", [&] { ran.push_back("about"); })}},
                                    {"File", {menuAction("Save", [&] { ran.push_back("save"); }, "⌘S")}}};
    });
    int contextRequests = 0;
    UiDriver d(
        [&] {
            return EventCatcher([&](const InputEvent& e) {
                       if (e.kind == InputEvent::Kind::contextRequest) ++contextRequests;
                       return false;
                   })
                .testId("canvas");
        },
        {400, 300});
    d.window().update();
    Rect before = *d.frameOf("canvas");
    d.press(Key::f10);
    ASSERT_TRUE(d.find("menu bar"));
    EXPECT_EQ(d.frameOf("canvas")->minY(), before.minY());  // takes no layout space
    d.press(Key::down);
    EXPECT_EQ(rowsOf(d), (std::vector<std::string>{"About"}));
    d.press(Key::right);
    EXPECT_EQ(rowsOf(d), (std::vector<std::string>{"Save Ctrl+S"}));
    d.press(Key::returnKey);
    EXPECT_EQ(ran, (std::vector<std::string>{"save"}));
    EXPECT_FALSE(d.find("menu bar"));

    d.press(Key::f10);
    ASSERT_TRUE(d.click("File"));
    EXPECT_EQ(rowsOf(d), (std::vector<std::string>{"Save Ctrl+S"}));
    d.press(Key::f10);
    EXPECT_FALSE(d.find("menu bar"));
    EXPECT_FALSE(isMenuOpen(d.window()));

    d.window().keyDown(letter('s', {.ctrl = true}));
    EXPECT_EQ(ran.back(), "save");

    d.window().makeFocused(d.find("canvas"));
    d.press(Key::f10, {.shift = true});
    d.press(Key::menu);
    EXPECT_EQ(contextRequests, 2);
}

TEST(Menus, TypingWithNoMatchBeepsAndAnOpenMenuKeepsTypingFromTheField) {
    std::string text;
    UiDriver d([&] { return TextField(Binding<std::string>{[&] { return text; }, [&](const std::string& t) { text = t; }}).testId("field"); },
               {300, 200});
    d.window().update();
    ASSERT_TRUE(d.click("field"));
    d.type("a");
    EXPECT_EQ(text, "a");
    popUpMenu(d.window(), {menuAction("Alpha", {})}, {10, 10, 60, 20});
    int beeps = beepCount();
    d.window().keyDown(letter('z'));
    d.type("z");
    EXPECT_EQ(beepCount(), beeps + 1);
    EXPECT_EQ(text, "a");
    closeMenus(d.window());
    d.type("b");
    EXPECT_EQ(text, "ab");
}

TEST(TextStyles, FixedSizesAndWrappingWithinAWidth) {
    EXPECT_EQ(fontFor(TextStyleName::title1).size, 22);
    EXPECT_EQ(fontFor(TextStyleName::title2).size, 17);
    EXPECT_EQ(fontFor(TextStyleName::headline).weight, FontWeight::semibold);
    EXPECT_EQ(fontFor(TextStyleName::callout).size, 12);
    EXPECT_EQ(fontFor(TextStyleName::caption).size, 10);
    morvo::gfx::FontSpec body = fontFor(TextStyleName::body);
    auto lines = wrapLines("The document window is not available in this build yet.", body, 150);
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) {
        EXPECT_FALSE(l.empty());
        EXPECT_LE(morvo::gfx::TextLayout(l, {.font = body}).size().width, 150.5) << l;
    }
    EXPECT_EQ(wrapLines("one\n\ntwo", body, 500), (std::vector<std::string>{"one", "", "two"}));
    // A line limit ends the last shown line with an ellipsis.
    UiDriver d([&] { return WrappedText("a b c d e f g h", {.font = body, .width = 20, .lineLimit = 2}).testId("t"); },
               {300, 200});
    d.window().update();
    int texts = 0;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (std::string(n->kind()) == "Text") ++texts;
        for (auto& c : n->children) walk(c.get());
    };
    walk(d.find("t"));
    EXPECT_EQ(texts, 2);
}

TEST(Menus, AContextMenuCoversTheButtonInsideItAndLeavesItsClickAlone) {
    std::vector<std::string> ran;
    UiDriver d(
        [&] {
            return contextMenu(Button([&] { ran.push_back("open"); }, Text("Card")).accessibilityLabel("Card").padding(20),
                               [&] {
                                   return Menu{menuAction("Show", [&] { ran.push_back("show"); }),
                                               menuAction("Remove", [&] { ran.push_back("remove"); })};
                               });
        },
        {400, 300});
    ASSERT_TRUE(d.rightClick("Card"));
    EXPECT_EQ(rowsOf(d), (std::vector<std::string>{"Show", "Remove"}));
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(d.click("Remove"));
    d.advance(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"remove"}));
    EXPECT_FALSE(isMenuOpen(d.window()));
    std::string error;
    ASSERT_TRUE(d.run("click Card", &error)) << error;
    EXPECT_EQ(ran.back(), "open");
    // Outside the menu's content a right press opens nothing.
    d.window().pointerDown({390, 290}, PointerButton::right, 1, {}, 3);
    EXPECT_FALSE(isMenuOpen(d.window()));
    ASSERT_TRUE(d.run("rightclick Card", &error)) << error;
    EXPECT_TRUE(isMenuOpen(d.window()));
}
