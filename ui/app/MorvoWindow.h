#pragma once
// The application's window on the desktop: its content, its minimum size and
// the menus, which reach it by their shortcuts and by the F10 menu bar.

#include <string>

#include "platform/ui/host_sdl/App.h"
#include "ui/app/MorvoApp.h"

namespace morvo {

// Installs the app's menus and opens its window; none (and `error` set to
// one sentence) when the window cannot be made.
ui::AppWindow* openMorvoWindow(ui::App& host, MorvoApp& app, std::string* error);

// The interactive application with the user's settings, until it quits.
// Without a display it prints the reason in one line and answers 1.
int runMorvoApplication();

}  // namespace morvo
