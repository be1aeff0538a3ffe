// The application's window under SDL's offscreen driver.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "platform/ui/present/Menu.h"
#include "ui/app/MorvoWindow.h"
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
