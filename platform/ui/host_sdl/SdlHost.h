#pragma once
// One window on the desktop with its own event loop: an App with a single
// window, for demos and tests that need no more.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/host_sdl/App.h"

namespace morvo::ui {

class SdlWindowHost {
public:
    // No host (and `error` set to one line) when SDL or the window cannot start.
    static std::unique_ptr<SdlWindowHost> open(const std::string& title, Size points, std::function<View()> root,
                                               std::string* error);
    static std::unique_ptr<SdlWindowHost> open(const WindowOptions& options, std::function<View()> root,
                                               std::string* error);
    ~SdlWindowHost();
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

    App& app() { return *app_; }
    AppWindow& appWindow() { return *window_; }
    Window& window();
    uint32_t windowId() const;
    double backingScale() const;
    // Handles the events that arrive within `timeoutSeconds` (at least the
    // ones already waiting), runs the main queue's ready tasks, then redraws
    // if anything changed. False once the window has been closed.
    bool runOnce(double timeoutSeconds);
    // Until the window is closed.
    void run();
    void wake();
    // Synthetic input, queued as the desktop's own events would be and handled
    // by the next runOnce(): a move, press and release at `p`; typed text; a key.
    void postClick(Point p);
    void postText(const std::string& utf8);
    void postKey(Key key);
    void postClose();
    // How many times the window was drawn (for tests).
    int drawCount() const;

private:
    SdlWindowHost() = default;
    std::unique_ptr<App> app_;
    AppWindow* window_ = nullptr;
    bool open_ = true;
};

}  // namespace morvo::ui
