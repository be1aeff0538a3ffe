#pragma once
// A window on the desktop through SDL2: input turned into toolkit events,
// the view tree drawn with Cairo and shown through a streaming texture.
// Everything runs on the main thread; other threads wake the loop with
// wake(), which is safe from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/Window.h"

namespace morvo::ui {

class SdlWindowHost {
public:
    // No host (and `error` set to one line) when SDL or the window cannot start.
    static std::unique_ptr<SdlWindowHost> open(const std::string& title, Size points, std::function<View()> root,
                                               std::string* error);
    ~SdlWindowHost();
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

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
    SdlWindowHost();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvo::ui
