// The application's window under SDL's offscreen driver.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "platform/ui/present/Menu.h"
#include "ui/app/MorvoWindow.h"
#include "model/document/Document.h"
#include "ui/app/QuitGuard.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/look/TooltipHost.h"

using namespace morvo;

// Headless runs must not pay for the window library and what it pulls in.
TEST(MorvoWindow, TheWindowLibraryIsLoadedOnlyWhenTheDisplayStarts) {
    auto loaded = [] {
        void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (handle) ::dlclose(handle);
        return handle != nullptr;
    };
    EXPECT_FALSE(loaded());
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto host = ui::App::start(&error);
    ASSERT_TRUE(host) << error;
    EXPECT_TRUE(loaded());
}

TEST(MorvoWindow, WithStartUpFailedTheWindowShowsWhyAndItsMenusStillPost) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto host = ui::App::start(&error);
    ASSERT_TRUE(host) << error;
    auto defaults = makeMemoryUserDefaults();
    MorvoApp app(*defaults, Startup{kNoDocumentWindow});
    ui::AppWindow* win = openMorvoWindow(*host, app, &error);
    ASSERT_TRUE(win) << error;
    host->runOnce(0);
    ui::Window& w = win->window();
    w.update();
    ASSERT_TRUE(w.find([](const ui::Node& n) { return n.testId == "StartupFailureView"; }));
    ASSERT_TRUE(w.find([](const ui::Node& n) { return n.accessibilityLabel == kNoDocumentWindow; }));
    // The window's content carries its tooltip host.
    EXPECT_TRUE(w.find([](const ui::Node& n) { return n.env && n.env->get(TooltipHostKey) != nullptr; }));
    EXPECT_GE(win->size().width, 520);
    EXPECT_GE(win->size().height, 300);

    ASSERT_TRUE(win->post({.kind = ui::RawEvent::Kind::key, .down = true, .keyName = "s",
                           .modifiers = {.ctrl = true}}));
    ASSERT_TRUE(win->post({.kind = ui::RawEvent::Kind::key, .down = true, .keyName = "F10"}));
    host->runOnce(0);
    EXPECT_EQ(app.commands().pending.get(), FileCommands::Kind::save);
    EXPECT_TRUE(ui::isMenuBarShown(w));

    // Quit closes the window and ends the loop.
    ASSERT_TRUE(win->post({.kind = ui::RawEvent::Kind::key, .down = true, .keyName = "q",
                           .modifiers = {.ctrl = true}}));
    bool running = true;
    for (int i = 0; i < 10 && running; ++i) running = host->runOnce(0);
    EXPECT_FALSE(running);
    ui::setApplicationMenus(nullptr);
}

namespace {
bool shows(ui::Window& w, const std::string& key) {
    w.update();
    return w.find([&](const ui::Node& n) { return n.accessibilityLabel == key || n.testId == key; }) != nullptr;
}
}  // namespace

// A ready start-up with the given settings, its window shown once.
struct ReadyWindow {
    std::unique_ptr<ui::App> host;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::unique_ptr<MorvoApp> app;
    ui::AppWindow* win = nullptr;
    std::string error;

    explicit ReadyWindow(const std::string& appearance, std::function<void(UserDefaults&)> settings = {}) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        host = ui::App::start(&error);
        if (!host) return;
        defaults->set(kAppearanceKey, appearance);
        if (settings) settings(*defaults);
        app = std::make_unique<MorvoApp>(*defaults, Startup::probe());
        win = openMorvoWindow(*host, *app, &error);
        if (win) host->runOnce(0);
    }
    ~ReadyWindow() { ui::setApplicationMenus(nullptr); }
    void press(const char* key) {
        ASSERT_TRUE(win->post({.kind = ui::RawEvent::Kind::key, .down = true, .keyName = key,
                               .modifiers = {.ctrl = true}}));
    }
    // Turns the loop until it ends; false when it still runs.
    bool ended() {
        for (int i = 0; i < 10; ++i)
            if (!host->runOnce(0)) return true;
        return false;
    }
};

TEST(MorvoWindow, AReadyStartShowsHomeAndCtrlQQuitsFromThere) {
    ReadyWindow r("purple");
    ASSERT_TRUE(r.win) << r.error;
    ASSERT_TRUE(r.app->startup().ready()) << r.app->startup().failure.value_or("");
    ui::Window& w = r.win->window();
    EXPECT_TRUE(shows(w, "RootView"));
    EXPECT_TRUE(shows(w, kNoStartScreen));
    EXPECT_FALSE(shows(w, kNoDocumentWindow));
    EXPECT_FALSE(shows(w, "StartupFailureView"));
    EXPECT_EQ(r.win->title(), "Morvo");
    EXPECT_EQ(r.win->style(), ui::WindowStyle::borderless);
    EXPECT_GE(r.win->size().width, 1000);
    EXPECT_GE(r.win->size().height, 660);
    ASSERT_EQ(r.app->rootViews().size(), 1u);
    auto root = r.app->rootViews().front();
    EXPECT_EQ(root->appearance(), MorvoTheme::Appearance::dark);
    // The window's document rebuilds on the replay queue, unlike a script's.
    EXPECT_FALSE(root->document()->rebuildState.rebuildsSynchronously.get());
    EXPECT_FALSE(r.app->startup().renderer->canvasDay());  // "auto" follows the dark appearance
    EXPECT_EQ(QuitGuard::shared().owner(), root->hostId());

    // A menu command goes to the root view, which takes it.
    r.press("s");
    for (int i = 0; i < 3; ++i) r.host->runOnce(0);
    EXPECT_FALSE(r.app->commands().pending.get());
    EXPECT_EQ(root->takenCommands(), (std::vector<FileCommands::Kind>{FileCommands::Kind::save}));

    // A file opened from outside reaches the window on screen.
    openFiles(*r.host, {"elsewhere.morvo"});
    EXPECT_TRUE(ExternalOpens::shared().pending().empty());
    EXPECT_EQ(root->toast(), "Opening files from outside is not available in this build yet.");

    r.press("q");
    EXPECT_TRUE(r.ended());
    EXPECT_TRUE(r.defaults->value(kWindowFrameKey));  // the frame is kept for the next start
}

TEST(MorvoWindow, WithOpenWorkTheCloseButtonAsksToQuitAndTheWindowStays) {
    ReadyWindow r("light");
    ASSERT_TRUE(r.win) << r.error;
    auto root = r.app->rootViews().front();
    root->onResume();
    ASSERT_TRUE(r.win->post({.kind = ui::RawEvent::Kind::close}));
    EXPECT_FALSE(r.ended());
    EXPECT_EQ(r.host->windows().size(), 1u);
    EXPECT_EQ(root->toast(), kNoUnsavedWorkQuestion);
    r.press("q");
    EXPECT_FALSE(r.ended());
}

TEST(MorvoWindow, TheKeptFrameAndTheDecorationsChoiceShapeTheNextWindow) {
    ReadyWindow r("light", [](UserDefaults& d) {
        d.setValue(kWindowFrameKey, Json{{"x", 40}, {"y", 30}, {"width", 1100}, {"height", 700}});
        d.set(kWindowDecorationsKey, true);
    });
    ASSERT_TRUE(r.win) << r.error;
    EXPECT_EQ(r.win->style(), ui::WindowStyle::decorated);
    EXPECT_EQ(r.win->size().width, 1100);
    EXPECT_EQ(r.win->size().height, 700);

    // A frame smaller than the window's minimum opens at the minimum.
    ReadyWindow small("light", [](UserDefaults& d) {
        d.setValue(kWindowFrameKey, Json{{"x", 0}, {"y", 0}, {"width", 300}, {"height", 200}});
    });
    ASSERT_TRUE(small.win) << small.error;
    EXPECT_EQ(small.win->size().width, 1000);
    EXPECT_EQ(small.win->size().height, 660);
}
