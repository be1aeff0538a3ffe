// The interactive view's single-key commands on a headless document.
#include "model/sketch/Sketch.h"
#include "ui/viewport/HeadlessDocument.h"
#include "ui/viewport/InteractiveViewport.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

struct KeyFixture {
    HeadlessDocument made = *tryMakeHeadlessDocument([] { return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); }); });
    InteractiveViewport view;
    int redraws = 0;
    KeyFixture() {
        view.renderer = made.renderer;
        view.document = made.document;
        view.boundsSize = {400, 300};
        view.onRedraw = [this] { ++redraws; };
    }
    Document& doc() { return *made.document; }
    static ui::KeyEvent typed(std::string characters, ui::Modifiers modifiers = {}) {
        ui::KeyEvent key;
        key.characters = std::move(characters);
        key.modifiers = modifiers;
        return key;
    }
    static ui::KeyEvent named(ui::Key k, ui::Modifiers modifiers = {}) {
        ui::KeyEvent key;
        key.key = k;
        key.modifiers = modifiers;
        return key;
    }
};

TEST(ViewportKeys, EscapePutsPlacementToolsDownBeforeAMoveBody) {
    KeyFixture f;
    f.doc().tools.armedHole.set(ArmedHole{});
    f.doc().tools.armedBodyMove.set(ArmedBodyMove{std::nullopt, {}, false, 2, std::nullopt});
    f.view.bodyDragOrigin = Double3{1, 2, 3};
    EXPECT_TRUE(f.view.keyDown(KeyFixture::named(ui::Key::escape)));
    EXPECT_FALSE(f.doc().hasArmedPlacement());
    EXPECT_TRUE(f.doc().tools.armedBodyMove.get());
    EXPECT_TRUE(f.view.keyDown(KeyFixture::named(ui::Key::escape, {false, true})));
    EXPECT_FALSE(f.doc().tools.armedBodyMove.get());
    EXPECT_FALSE(f.view.bodyDragOrigin);
    // Nothing armed outside a sketch: Escape goes on up.
    EXPECT_FALSE(f.view.keyDown(KeyFixture::named(ui::Key::escape)));
}

TEST(ViewportKeys, OutsideASketchLettersMeasureAndPressPullAndTheRestPassOn) {
    KeyFixture f;
    EXPECT_TRUE(f.view.keyDown(KeyFixture::typed("i")));
    EXPECT_TRUE(f.doc().view.showsFaceDimensions.get());
    EXPECT_EQ(f.doc().messages.noteMessage.get(),
              "Measure on — the part's size; click faces and edges for theirs · I again to hide");
    EXPECT_TRUE(f.view.keyDown(KeyFixture::typed("I", {false, false, true})));  // shift does not matter
    EXPECT_FALSE(f.doc().view.showsFaceDimensions.get());
    EXPECT_EQ(f.doc().messages.noteMessage.get(), "Measure off");
    // Ctrl makes a key not plain.
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("i", {true})));
    EXPECT_FALSE(f.doc().view.showsFaceDimensions.get());

    // E needs exactly one selected face.
    f.doc().selection.selectedFaceNames.set({"a", "b"});
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("E")));
    // Sketch letters and digits with nothing to type into pass on.
    for (const char* text : {"l", "m", "f", "7", "-", "q"})
        EXPECT_FALSE(f.view.keyDown(KeyFixture::typed(text))) << text;
    EXPECT_FALSE(f.view.keyDown(KeyFixture::named(ui::Key::returnKey)));
    // Delete with Alt still deletes the selected features.
    EXPECT_TRUE(f.view.keyDown(KeyFixture::named(ui::Key::deleteForward, {false, true})));
}

TEST(ViewportKeys, TypedDigitsSeedTheValueEntryWhenSomethingTakesThem) {
    KeyFixture f;
    // A picked Move Body waits for a typed offset.
    f.doc().tools.armedBodyMove.set(ArmedBodyMove{std::nullopt, {}, true, 1, std::nullopt});
    for (const std::string text : {"7", "-", ".", "\xd9\xa3" /* Arabic-Indic three */, "\xc2\xbd" /* one half */}) {
        f.doc().selection.valueInputSeed.set(std::nullopt);
        const int redraws = f.redraws;
        EXPECT_TRUE(f.view.keyDown(KeyFixture::typed(text))) << text;
        EXPECT_EQ(f.doc().selection.valueInputSeed.get(), text);
        EXPECT_TRUE(f.doc().valueInputRequested());
        EXPECT_EQ(f.redraws, redraws);  // value entry does not redraw
    }
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("7", {false, true})));  // Alt: not plain
}

TEST(ViewportKeys, InASketchLettersPickToolsAndSidesAndUnknownKeysPassOn) {
    KeyFixture f;
    f.doc().addSketch(SketchPlane());
    ASSERT_EQ(f.doc().mode(), Document::Mode::sketching);
    SketchController& controller = f.doc().controller();

    EXPECT_TRUE(f.view.keyDown(KeyFixture::typed("L", {false, false, true})));
    EXPECT_EQ(controller.tool.get(), SketchTool::line);
    EXPECT_TRUE(f.view.keyDown(KeyFixture::typed("m")));  // consumed even without a second mode
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("r", {true})));  // Ctrl+R: not a tool
    EXPECT_EQ(controller.tool.get(), SketchTool::line);
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("f")));  // no chain to close
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("i")));
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("q")));

    EXPECT_TRUE(f.view.keyDown(KeyFixture::typed("g")));
    ASSERT_EQ(controller.tool.get(), SketchTool::polygon);
    ASSERT_FALSE(controller.liveInput());
    EXPECT_TRUE(f.view.keyDown(KeyFixture::typed("7")));
    EXPECT_EQ(controller.polygonSides.get(), 7);
    EXPECT_FALSE(f.doc().selection.valueInputSeed.get());
    EXPECT_FALSE(f.view.keyDown(KeyFixture::typed("2")));  // below three sides
    EXPECT_EQ(controller.polygonSides.get(), 7);

    // Return, Escape, Tab and Delete are taken by the sketch.
    for (ui::Key k : {ui::Key::returnKey, ui::Key::escape, ui::Key::tab, ui::Key::backspace})
        EXPECT_TRUE(f.view.keyDown(KeyFixture::named(k)));
    EXPECT_EQ(f.doc().mode(), Document::Mode::sketching);
}

}  // namespace
}  // namespace morvo
