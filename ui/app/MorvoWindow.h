#pragma once
// The application's window on the desktop: its content, its minimum size and
// the menus, which reach it by their shortcuts and by the F10 menu bar; and
// what stands between the desktop and that window: quit requests (Ctrl+Q,
// the window's close button, the desktop's quit) go through the quit guard,
// files opened from outside wait for a window, and the window's frame is
// kept in the settings.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/host_sdl/App.h"
#include "ui/app/MorvoApp.h"

namespace morvo {

// The settings key of the window's frame, and the key that asks for the
// window manager's own decorations instead of the app's drawn buttons.
inline constexpr const char* kWindowFrameKey = "MorvoMainWindow";
inline constexpr const char* kWindowDecorationsKey = "morvoWindowDecorations";
// The room of the drawn close, minimise and maximise buttons, and the
// height of the title strip the window is dragged by.
inline constexpr double kWindowButtonsWidth = 78;
inline constexpr double kTitleStripHeight = 44;

// Installs the app's menus and opens its window; none (and `error` set to
// one sentence) when the window cannot be made.
ui::AppWindow* openMorvoWindow(ui::App& host, MorvoApp& app, std::string* error);

// A quit request: asks the quit guard; when it may quit, runs the
// will-terminate step, keeps the windows' frames, closes them and ends the
// loop. False when the quit was cancelled.
bool requestQuit(ui::App& host, MorvoApp& app);

// The close button (the drawn one or the window manager's) never closes the
// window by itself: it becomes a quit request.
void installWindowCloseGuard(ui::AppWindow& window, ui::App& host, MorvoApp& app);

// Keeps the application at one window shown: brings it forward, then hands
// it the files waiting from outside.
void showMainWindow(ui::App& host);

// Files opened from outside: the window is brought forward, the files join
// the queue and go to the window on screen, and the window is brought
// forward once more after this turn of the loop.
void openFiles(ui::App& host, const std::vector<std::filesystem::path>& files);

// The interactive application with the user's settings, until it quits.
// `files` are the files it was started with, handed to the window once it
// shows. Without a display it prints the reason in one line and answers 1.
// `hooks` reach every window's root view. SIGTERM and SIGHUP write every
// window's autosave without asking and end.
int runMorvoApplication(const std::vector<std::filesystem::path>& files = {}, RootView::Hooks hooks = {});

}  // namespace morvo
