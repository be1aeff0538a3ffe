#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/MKKernel.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/present/Overlay.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/app/MorvoApp.h"

using namespace morvo;

namespace {

// The application with its menus installed, showing its content in a driver window.
struct Fixture {
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> lines;
    MorvoApp app{*defaults, Startup{kNoDocumentWindow}};
    ui::UiDriver driver{[this] { return app.content(); }, {900, 600}};

    Fixture() {
        app.trace = [this](const std::string& line) { lines.push_back(line); };
        app.keyWindow = [this] { return &driver.window(); };
        ui::setApplicationMenus([this] { return app.menus(); });
        driver.window().update();
    }
    ~Fixture() { ui::setApplicationMenus(nullptr); }

    std::vector<std::string> rows(const std::string& panel = "menu") {
        std::vector<std::string> out;
        ui::Node* menu = driver.find(panel);
        if (!menu) return out;
        std::function<void(ui::Node*)> walk = [&](ui::Node* n) {
            if (!n->accessibilityLabel.empty() && n->testId != panel)
                out.push_back(n->accessibilityLabel);
            else
                for (auto& c : n->children) walk(c.get());
        };
        walk(menu);
        return out;
    }
    void key(char c, ui::Modifiers m) {
        driver.window().keyDown({.key = ui::Key::character, .modifiers = m, .character = char32_t(c)});
        driver.window().update();
    }
};

}  // namespace

TEST(MorvoApp, TheBarHoldsTheMenusInTheirOrderWithLinuxShortcuts) {
    Fixture f;
    f.driver.press(ui::Key::f10);
    for (const char* title : {"Morvo", "File", "Edit", "View", "Help"}) EXPECT_TRUE(f.driver.find(title)) << title;
    ASSERT_TRUE(f.driver.click("File"));
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"New Ctrl+N", "Open… Ctrl+O", "Save Ctrl+S",
                                                  "Save As… Ctrl+Shift+S", "Revert To ▸", "—", "Import STEP…",
                                                  "Import Brenno Terrain…", "Export ▸", "Script Output Folder…"}));
    f.driver.press(ui::Key::right);
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"Undo Ctrl+Z", "Redo Ctrl+Shift+Z"}));
    f.driver.press(ui::Key::left);
    f.driver.press(ui::Key::left);
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"About Morvo.Co", "Settings… Ctrl+,", "—", "Quit Morvo.Co Ctrl+Q"}));
}

TEST(MorvoApp, CommandsWaitAsPendingAndTheSameCommandTwicePostsOnce) {
    Fixture f;
    f.key('s', {.ctrl = true});
    f.key('s', {.ctrl = true});
    EXPECT_EQ(f.lines, (std::vector<std::string>{"pending save"}));
    EXPECT_EQ(f.app.commands().pending.notifications(), 1u);
    // Nothing consumes it: the start-up failed and the window shows why.
    EXPECT_EQ(f.app.commands().pending.get(), FileCommands::Kind::save);
    ASSERT_TRUE(f.driver.find("StartupFailureView"));
    ASSERT_TRUE(f.driver.find(kNoDocumentWindow));
    f.key('s', {.ctrl = true, .shift = true});
    f.key('z', {.ctrl = true, .shift = true});
    f.key(',', {.ctrl = true});
    EXPECT_EQ(f.lines, (std::vector<std::string>{"pending save", "pending saveAs", "pending redo", "pending settings"}));
}

TEST(MorvoApp, TheCanvasPickerShowsTheStoredValueAndWritesTheChoice) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<std::string> checked;
    } cases[] = {{std::nullopt, {"Match Appearance"}}, {"night", {"Night — Dark"}}, {"purple", {}}};
    for (const auto& c : cases) {
        Fixture f;
        if (c.stored) f.defaults->set(kCanvasKey, *c.stored);
        std::vector<std::string> checked;
        for (const auto& top : f.app.menus())
            if (top.title == "View")
                for (const auto& item : top.items[0].items)
                    if (item.checked) checked.push_back(item.title);
        EXPECT_EQ(checked, c.checked) << c.stored.value_or("none");
        f.driver.press(ui::Key::f10);
        ASSERT_TRUE(f.driver.click("View"));
        f.driver.press(ui::Key::down);
        f.driver.press(ui::Key::right);
        ASSERT_TRUE(f.driver.click("Day — White"));
        EXPECT_EQ(f.defaults->get<std::string>(kCanvasKey), "day");
    }
}

TEST(MorvoApp, AboutAndTheFolderNoticeOpenOnTheModalLayerWhileStartUpFailed) {
    Fixture f;
    f.driver.press(ui::Key::f10);
    ASSERT_TRUE(f.driver.click("Morvo"));
    ASSERT_TRUE(f.driver.click("About Morvo.Co"));
    ASSERT_TRUE(f.driver.find("credits"));
    f.driver.press(ui::Key::escape);
    EXPECT_FALSE(f.driver.find("credits"));

    f.driver.press(ui::Key::f10);
    ASSERT_TRUE(f.driver.click("File"));
    ASSERT_TRUE(f.driver.click("Script Output Folder…"));
    ASSERT_TRUE(f.driver.find(kNoFolderChooser));
    ASSERT_TRUE(f.driver.click("OK"));
    EXPECT_FALSE(f.driver.window().overlays().hasModal());
    EXPECT_FALSE(f.app.commands().pending.get());
}

TEST(MorvoApp, TheCreditsNameOnlyWhatThisBuildLinks) {
    std::string credits = aboutCredits();
    EXPECT_NE(credits.find("OCCT " + MKKernel::occtVersion() + ", LGPL 2.1 with the Open CASCADE exception"),
              std::string::npos);
    EXPECT_EQ(credits.find("GPL v3"), std::string::npos);
    EXPECT_EQ(credits.find("SolveSpace"), std::string::npos);
    EXPECT_EQ(credits.find("bundle"), std::string::npos);
}
