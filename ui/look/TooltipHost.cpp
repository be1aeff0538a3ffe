#include "ui/look/TooltipHost.h"

#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/core/Window.h"

namespace morvo {

namespace {

// Left and right presses and key presses; moves, scrolls and releases leave the tip alone.
bool dismisses(const ui::InputEvent& e) {
    using Kind = ui::InputEvent::Kind;
    if (e.kind == Kind::keyDown || e.kind == Kind::contextRequest) return true;
    return e.kind == Kind::down && e.button == ui::PointerButton::left;
}

}  // namespace

std::shared_ptr<TooltipHost> TooltipHost::make(ui::Window* window) {
    std::shared_ptr<TooltipHost> host(new TooltipHost());
    if (window) {
        std::weak_ptr<TooltipHost> weak = host;
        host->window_ = window->handle();
        // The watch only looks: the event goes on to its target either way.
        host->tap_ = window->addEventTap([weak](const ui::InputEvent& e) {
            if (!dismisses(e)) return;
            if (auto h = weak.lock()) h->dismiss();
        });
    }
    return host;
}

TooltipHost::~TooltipHost() {
    cancelPending();
    if (auto w = window_.lock()) (*w)->removeEventTap(tap_);
}

void TooltipHost::cancelPending() {
    if (pending_) pending_->cancel();
    pending_.reset();
}

void TooltipHost::show(const std::string& title, gfx::Rect anchor) {
    cancelPending();
    // Moving from one control to the next swaps the card without a new wait.
    if (tip.get()) {
        tip.set(Tip{title, anchor});
        return;
    }
    std::weak_ptr<TooltipHost> weak = weak_from_this();
    pending_ = ui::runAfter(kShowDelay, [weak, title, anchor] {
        auto h = weak.lock();
        if (!h) return;
        h->pending_.reset();
        h->tip.set(Tip{title, anchor});
    });
}

void TooltipHost::hide(const std::string& title) {
    cancelPending();
    if (!tip.get() || tip.get()->title != title) return;
    std::weak_ptr<TooltipHost> weak = weak_from_this();
    pending_ = ui::runAfter(kHideDelay, [weak, title] {
        auto h = weak.lock();
        if (!h) return;
        h->pending_.reset();
        if (h->tip.get() && h->tip.get()->title == title) h->tip.set(std::nullopt);
    });
}

void TooltipHost::dismiss() {
    cancelPending();
    tip.set(std::nullopt);
}

}  // namespace morvo
