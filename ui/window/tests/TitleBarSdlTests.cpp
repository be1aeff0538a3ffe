#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/host_sdl/SdlHost.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"
#include "ui/window/WorkspaceTabs.h"

using namespace morvo;

namespace {

ui::Node* byLabel(ui::Window& w, const std::string& key) {
    return w.find([&](const ui::Node& n) { return n.accessibilityLabel == key || n.testId == key; });
}

}  // namespace

TEST(MorvoTitleBarSdl, ClicksAndTypingThroughTheWindowHost) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto doc = std::make_shared<FakeTitleBarDocument>();
    doc->file = "/home/ana/Plate.morvodoc";
    doc->undoDepth = 2;
    int saves = 0;
    std::vector<std::string> renames;
    std::optional<std::string> refusal = "A name cannot contain / or :.";
    std::string error;
    auto host = ui::SdlWindowHost::open(
        "bar", {1440, kTitleBarHeight},
        [&] {
            MorvoTitleBar bar;
            bar.document = doc;
            bar.onSave = [&] { ++saves; };
            bar.onRename = [&](const std::string& n) {
                renames.push_back(n);
                return refusal;
            };
            return bar.view();
        },
        &error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->runOnce(0));
    ui::Window& w = host->window();
    auto centre = [&](const char* key) { return byLabel(w, key)->frame.center(); };

    host->postClick(centre("Undo"));
    host->postClick(centre("Save"));
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(doc->undoCalls, 1);
    EXPECT_EQ(saves, 0);

    host->postClick(centre("chip"));
    ASSERT_TRUE(host->runOnce(0));
    ASSERT_TRUE(byLabel(w, "chip.field"));
    EXPECT_TRUE(w.focusedNode());
    // The field opens with the file's name; replace it.
    for (int i = 0; i < 5; ++i) host->postKey(ui::Key::backspace);
    host->postText("  Pl/ate  ");
    host->postKey(ui::Key::returnKey);
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(renames, (std::vector<std::string>{"Pl/ate"}));
    EXPECT_EQ(doc->note, "A name cannot contain / or :.");
    ASSERT_TRUE(byLabel(w, "chip.field"));  // still open

    host->postKey(ui::Key::escape);
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_FALSE(byLabel(w, "chip.field"));
    EXPECT_EQ(doc->file, "/home/ana/Plate.morvodoc");
    EXPECT_EQ(renames.size(), 1u);
}

TEST(WorkspaceTabsSdl, ClicksThroughTheWindowHost) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto doc = Document::make(nullptr);  // an empty part: Drawing waits for a solid
    std::vector<std::string> picks;
    bool browser = true;
    std::string error;
    auto host = ui::SdlWindowHost::open(
        "tabs", {900, kWorkspaceTabsHeight},
        [&] {
            WorkspaceTabs tabs;
            tabs.current = ShellTab::current(*doc);
            tabs.browserShown = {[&] { return browser; }, [&](const bool& v) { browser = v; }};
            tabs.onPick = [&](const ShellTab& t) {
                picks.push_back(t.name);
                doc->enterWorkspace(*t.mode);
            };
            tabs.isEnabled = [&](const ShellTab& t) { return t.isAvailable(*doc); };
            return tabs.view();
        },
        &error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->runOnce(0));
    ui::Window& w = host->window();
    auto centre = [&](const char* key) { return byLabel(w, key)->frame.center(); };

    host->postClick(centre("Drawing"));
    host->postClick(centre("Hide browser"));
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_TRUE(picks.empty());
    EXPECT_FALSE(browser);
    host->postClick(centre("Sketch"));
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(picks, (std::vector<std::string>{"Sketch"}));
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);
}
