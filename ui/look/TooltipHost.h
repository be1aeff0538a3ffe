#pragma once
// One per window: decides which glossary tip is on screen and when. A tip
// shows after the pointer rests 0.55 s on a control; once one is up, moving
// to a neighbour swaps it at once; leaving the control that owns it hides it
// 0.12 s later. Any press or key press in the window takes it away at once
// and still reaches its target. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/Dispatch.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/observe/Observable.h"
#include "platform/ui/core/Environment.h"

namespace morvo {

namespace ui {
class Window;
}

class TooltipHost : public std::enable_shared_from_this<TooltipHost> {
public:
    struct Tip {
        std::string title;  // the control's title, the glossary key
        gfx::Rect anchor;   // the control's frame in window points
        friend bool operator==(const Tip&, const Tip&) = default;
    };

    static constexpr double kShowDelay = 0.55;
    static constexpr double kHideDelay = 0.12;

    // A host that dismisses its tip on every left or right press and key
    // press `window` sees (none: no such watch); the watch goes with the host.
    static std::shared_ptr<TooltipHost> make(ui::Window* window);
    ~TooltipHost();
    TooltipHost(const TooltipHost&) = delete;
    TooltipHost& operator=(const TooltipHost&) = delete;

    // The tip on screen; tells its observers only when it really changes.
    Observable<std::optional<Tip>> tip;
    // Whether a delayed show or hide is waiting.
    bool pending() const { return pending_.has_value(); }

    void show(const std::string& title, gfx::Rect anchor);
    // Only the control that owns the tip on screen can hide it.
    void hide(const std::string& title);
    void dismiss();

private:
    TooltipHost() = default;
    void cancelPending();

    std::optional<DelayedTask> pending_;
    std::weak_ptr<ui::Window*> window_;
    int tap_ = 0;
};

// The window's host; none outside a window that made one.
inline const ui::EnvironmentKey<std::shared_ptr<TooltipHost>> TooltipHostKey{nullptr};

}  // namespace morvo
