#include "platform/ui/controls/Focusable.h"

#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

class FocusableNode final : public Node {
public:
    FocusableNode(std::shared_ptr<Node> content, FocusableOptions o) : o_(std::move(o)) {
        children.push_back(std::move(content));
    }
    const char* kind() const override { return o_.kind.c_str(); }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!ctx.window) return;
        if (!o_.focused) {
            auto slot = ctx.window->stateSlot(identity + ".focus", [] { return std::any(false); });
            o_.focused = {[slot] { return *std::any_cast<bool>(&slot->value); },
                          [slot, w = ctx.window](const bool& v) {
                              slot->value = v;
                              w->setNeedsUpdate();
                          }};
        }
        auto was = ctx.window->stateSlot(identity + ".wasFocused", [] { return std::any(false); });
        bool focused = isFocused();
        if (focused && !*std::any_cast<bool>(&was->value)) ctx.window->claimFocus(identity);
        was->value = focused;
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    bool isFocused() const override { return o_.focused && o_.focused.get(); }
    bool acceptsFocus() const override { return true; }
    void takeFocus() override {
        if (o_.focused && !o_.focused.get()) o_.focused.set(true);
    }
    void resignFocus() override {
        if (o_.focused && o_.focused.get()) o_.focused.set(false);
    }
    bool keyDown(const KeyEvent& e) override { return o_.onKey && o_.onKey(e); }

private:
    FocusableOptions o_;
};

}  // namespace

View Focusable(View content, FocusableOptions options) {
    return View(std::make_shared<FocusableNode>(content.shared(), std::move(options)));
}

}  // namespace morvo::ui
