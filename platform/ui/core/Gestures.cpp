#include "platform/ui/core/Gestures.h"

#include <any>
#include <cmath>
#include <utility>

#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

// What a drag remembers between the events of one press; it lives in the
// window because the view's node is made afresh on every update.
struct DragTrack {
    bool tracking = false, active = false;
    Point start;  // window points
};

// A single tap held back until the double-click interval has passed.
struct TapTrack {
    DelayedTask timer;
    std::function<void()> pending;
    void drop() {
        timer.cancel();
        pending = nullptr;
    }
    void fireNow() {
        timer.cancel();
        if (auto f = std::exchange(pending, nullptr)) f();
    }
};

class GestureViewNode final : public GestureNode {
public:
    GestureViewNode(std::shared_ptr<Node> content, std::optional<DragGesture> drag, std::optional<TapGesture> tap,
                    std::optional<TapChoice> choice)
        : drag_(std::move(drag)), tap_(std::move(tap)), choice_(std::move(choice)) {
        children.push_back(std::move(content));
    }
    const char* kind() const override { return "Gesture"; }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        // What the gesture remembers lives as long as the view is shown.
        if (ctx.window) {
            ctx.window->existingSlot(identity + ".drag");
            ctx.window->existingSlot(identity + ".taps");
        }
    }

    // A control or a gesture inside keeps its presses; anywhere else in the
    // frame (a plain drawing, or a wrapper such as Focusable around it) this
    // gesture takes them.
    Node* hitTest(Point p) override {
        if (!hitTesting || !acceptsPointer(*this, p)) return nullptr;
        Node* inner = children[0]->hitTest(p);
        if (inner && (dynamic_cast<GestureNode*>(inner) || !onOwnChain(inner))) return inner;
        return this;
    }
    void takeFocus() override {
        for (Node* n = children[0].get(); n; n = n->children.size() == 1 ? n->children[0].get() : nullptr)
            if (n->acceptsFocus()) {
                n->takeFocus();
                return;
            }
    }

    bool handleEvent(const InputEvent& e) override {
        if (e.kind == InputEvent::Kind::down && e.clicks >= 2 && choice_) {
            // The second press of a double click: the held single tap is off.
            if (auto t = taps()) t->drop();
            return true;
        }
        if (e.kind != InputEvent::Kind::click || e.button != PointerButton::left) return false;
        Point at = local(e.location);
        if (tap_ && tap_->action && (tap_->count <= 1 || e.clicks == tap_->count)) tap_->action(at);
        if (choice_) {
            std::shared_ptr<TapTrack> t = taps();
            if (e.clicks >= 2) {
                if (t) t->drop();
                if (choice_->onDouble) choice_->onDouble(at);
            } else if (choice_->onSingle) {
                auto single = choice_->onSingle;
                std::weak_ptr<Window*> alive = window ? window->handle() : std::weak_ptr<Window*>();
                double wait = env->get(doubleClickIntervalKey);
                auto fire = [single, at, alive] {
                    single(at);
                    if (auto w = alive.lock()) (*w)->setNeedsUpdate();
                };
                if (t) {
                    // A new first click: the one held before it was no double.
                    t->fireNow();
                    t->pending = fire;
                    t->timer = runAfter(wait, [t] { t->fireNow(); });
                } else {
                    fire();
                }
            }
        }
        return bool(tap_) || bool(choice_);
    }

    void gesturePointer(const InputEvent& e) override {
        if (!drag_ || !window) return;
        auto slot = window->stateSlot(identity + ".drag", [] { return std::any(DragTrack{}); });
        DragTrack& d = *std::any_cast<DragTrack>(&slot->value);
        using K = InputEvent::Kind;
        if (e.kind == K::down) {
            d = {true, drag_->minimumDistance <= 0, e.location};
            if (d.active && drag_->onChanged) drag_->onChanged(value(d, e.location));
            return;
        }
        if (!d.tracking) return;
        if (e.kind == K::drag) {
            if (!d.active &&
                std::hypot(e.location.x - d.start.x, e.location.y - d.start.y) >= drag_->minimumDistance)
                d.active = true;
            if (d.active && drag_->onChanged) drag_->onChanged(value(d, e.location));
        } else if (e.kind == K::up || e.kind == K::exit) {
            bool acted = d.active;
            DragTrack ended = d;
            d = {};
            if (acted && e.kind == K::up && drag_->onEnded) drag_->onEnded(value(ended, e.location));
        }
    }

private:
    bool onOwnChain(const Node* n) const {
        for (const Node* c = children[0].get(); c; c = c->children.size() == 1 ? c->children[0].get() : nullptr)
            if (c == n) return true;
        return false;
    }
    Point local(Point p) const { return {p.x - frame.x, p.y - frame.y}; }
    DragValue value(const DragTrack& d, Point at) const {
        Point s = local(d.start), l = local(at);
        return {s, l, {l.x - s.x, l.y - s.y}};
    }
    std::shared_ptr<TapTrack> taps() {
        if (!window) return nullptr;
        auto slot = window->stateSlot(identity + ".taps", [] { return std::any(std::make_shared<TapTrack>()); });
        return std::any_cast<std::shared_ptr<TapTrack>>(slot->value);
    }

    std::optional<DragGesture> drag_;
    std::optional<TapGesture> tap_;
    std::optional<TapChoice> choice_;
};

}  // namespace

View gesture(View content, DragGesture drag) {
    return View(std::make_shared<GestureViewNode>(content.shared(), std::move(drag), std::nullopt, std::nullopt));
}
View gesture(View content, TapGesture tap) {
    return View(std::make_shared<GestureViewNode>(content.shared(), std::nullopt, std::move(tap), std::nullopt));
}
View gesture(View content, TapChoice choice) {
    return View(std::make_shared<GestureViewNode>(content.shared(), std::nullopt, std::nullopt, std::move(choice)));
}

}  // namespace morvo::ui
