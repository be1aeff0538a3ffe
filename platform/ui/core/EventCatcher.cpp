#include <any>
#include <cmath>

#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

class EventCatcherNode final : public Node {
public:
    explicit EventCatcherNode(std::function<bool(const InputEvent&)> handler) : handler_(std::move(handler)) {}
    const char* kind() const override { return "EventCatcher"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        // The focus outlives the rebuilds of the tree.
        if (ctx.window) focus_ = ctx.window->stateSlot(identity + ".focus", [] { return std::any(false); });
    }
    Size sizeThatFits(ProposedSize p) override {
        auto room = [](std::optional<double> v) { return v && std::isfinite(*v) ? std::max(0.0, *v) : 0.0; };
        return {room(p.width), room(p.height)};
    }
    bool isInteractive() const override { return true; }
    Node* hitTest(Point p) override { return hitTesting && frame.contains(p) ? this : nullptr; }
    bool acceptsFocus() const override { return true; }
    bool isFocused() const override { return focus_ && std::any_cast<bool>(focus_->value); }
    void takeFocus() override { setFocus(true); }
    void resignFocus() override { setFocus(false); }
    bool handleEvent(const InputEvent& e) override { return handler_ && handler_(e); }
    bool keyDown(const KeyEvent& k) override {
        InputEvent e;
        e.kind = InputEvent::Kind::keyDown;
        e.modifiers = k.modifiers;
        e.key = k;
        return handleEvent(e);
    }
    bool takesTextInput() const override { return true; }  // its handler may want typing
    void textInput(const std::string& utf8) override {
        InputEvent e;
        e.kind = InputEvent::Kind::text;
        e.text = utf8;
        handleEvent(e);
    }

private:
    void setFocus(bool on) {
        if (!focus_ || std::any_cast<bool>(focus_->value) == on) return;
        focus_->value = on;
        if (window) window->setNeedsUpdate();
    }
    std::function<bool(const InputEvent&)> handler_;
    std::shared_ptr<StateSlot> focus_;
};

}  // namespace

View EventCatcher(std::function<bool(const InputEvent&)> handler) {
    return View(std::make_shared<EventCatcherNode>(std::move(handler)));
}

View View::pointerStyle(PointerStyle style) const {
    node()->pointerStyle = style;
    return *this;
}

}  // namespace morvo::ui
