#pragma once
// Drives a window's views the way a user would, without a display: finds
// views by accessibility label or test id, clicks, hovers, types and presses
// keys at their centres, and advances a virtual clock.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/image/Image.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

class UiDriver {
public:
    UiDriver(std::function<View()> root, Size size, double startTime = 1'800'000'000);

    Window& window() { return window_; }
    VirtualClock& clock() { return *clock_; }

    // The first view (in drawing order) whose accessibility label or test id is `key`.
    Node* find(const std::string& key);
    std::optional<Rect> frameOf(const std::string& key);
    // Whether the control at or inside the view found by `key` takes actions.
    bool isEnabled(const std::string& key);
    // False when no such view is shown.
    bool click(const std::string& key);
    bool clickAt(Point p);
    bool hover(const std::string& key);
    void type(const std::string& text);
    void press(Key key, Modifiers modifiers = {});
    void advance(double seconds);
    std::optional<gfx::Image> render(double scale = 2);
    // One line per node: kind, identity, frame, label/id/help.
    std::string dump();

private:
    std::shared_ptr<VirtualClock> clock_;
    Window window_;
};

}  // namespace morvo::ui
