#pragma once
// Drives a window's views the way a user would, without a display: finds
// views by accessibility label or test id, clicks, hovers, types and presses
// keys at their centres, and advances a virtual clock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/image/Image.h"
#include "platform/json/Json.h"
#include "platform/ui/core/Clipboard.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

// The window's clock and the main queue's clock are one virtual clock while
// a driver lives, so advancing it runs due timers and moves animations alike.
// A view's bounds in device pixels at `scale` (its frame is in points).
Rect pixelBounds(const Node& node, double scale);

class UiDriver {
public:
    UiDriver(std::function<View()> root, Size size, double startTime = 1'800'000'000);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    Window& window() { return window_; }
    VirtualClock& clock() { return *clock_; }
    // The driver's own clipboard, in memory.
    Clipboard& clipboard() { return *clipboard_; }

    // The first view (in drawing order) whose accessibility label or test id is `key`.
    Node* find(const std::string& key);
    std::optional<Rect> frameOf(const std::string& key);
    // Whether the control at or inside the view found by `key` takes actions.
    bool isEnabled(const std::string& key);
    // False when no such view is shown.
    bool click(const std::string& key);
    bool clickAt(Point p);
    // A right press and release at the view's centre: its context request.
    bool rightClick(const std::string& key);
    // A press at `from`, moved by each translation (from the press) in turn,
    // released at the last.
    void dragAt(Point from, const std::vector<Point>& translations);
    bool hover(const std::string& key);
    void type(const std::string& text);
    // The input method: text still being composed (`cursor` in characters),
    // then the text it hands over.
    void compose(const std::string& text, int cursor);
    void commit(const std::string& text);
    void press(Key key, Modifiers modifiers = {});
    // The deepest view under a window point (its type is Node::kind()).
    Node* viewAt(Point p);
    // The first view of a type (Node::kind()) in drawing order.
    Node* findKind(const std::string& kind);
    // Hands `e` straight to the view found by `key`; false when none is shown.
    bool deliver(const std::string& key, const InputEvent& e);
    // Moves the clock on, runs what fell due on the main queue and updates.
    void advance(double seconds);
    // Advances in frame steps until nothing moves (at most `limit` seconds).
    void settle(double limit = 10);
    // Runs one line of the test driver's language: "click LABEL",
    // "hover LABEL", "rightclick LABEL", "type TEXT", "press KEY" (Return, Escape, Tab, Backspace,
    // Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown, F1 to F12)
    // "key NAME[+ctrl][+alt][+shift][+super]" (a key name as above, a letter
    // or Space), "wait SECONDS" (or "advance SECONDS"), "doubleclick LABEL"
    // (two clicks, the second counted as a double click), "drag X Y
    // DX1,DY1 DX2,DY2 …" (one press at the window point X Y, moved to each
    // translation from it in turn, released at the last), "scroll DX DY
    // [precise]" (at the pointer's last position), and for text input
    // "compose TEXT CURSOR", "commit TEXT" and "clipboard TEXT" (puts TEXT on
    // the clipboard), and "resize W H" (the window's new size in points). A
    // TEXT of "type", "compose", "commit" and "clipboard" in
    // double quotes may hold \n, \t, \r, \" and \\. False with `error` set to
    // one sentence when the line cannot run.
    bool run(const std::string& line, std::string* error);
    // Every node with an accessibility label or test id, in drawing order:
    // label, id, type, frame [x, y, w, h] as drawn and hit, enabled, help,
    // text, opacity, scale (and value and hint when set).
    Json layout();
    std::optional<gfx::Image> render(double scale = 2);
    // One line per node: kind, identity, frame, label/id/help.
    std::string dump();

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clipboard> clipboard_;
    Window window_;
};

}  // namespace morvo::ui
