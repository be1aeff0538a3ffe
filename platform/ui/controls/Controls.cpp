#include "platform/ui/controls/Controls.h"

#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

class ButtonNode final : public Node {
public:
    ButtonNode(std::function<void()> action, std::shared_ptr<Node> label) : action_(std::move(action)), label_(label) {
        children.push_back(std::move(label));
    }
    const char* kind() const override { return "Button"; }
    void resolve(ResolveContext& ctx) override {
        // The surrounding button style draws the face from the label and the state.
        if (const ButtonStyle& style = ctx.env->get(buttonStyleKey)) {
            bool pressed = ctx.window && ctx.window->isPressed(ctx.path);
            children[0] = style({View(label_), pressed, ctx.env->get(enabledKey), ctx.env}).shared();
        }
        Node::resolve(ctx);
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    Node* hitTest(Point p) override { return hitTesting && acceptsPointer(*this, p) ? this : nullptr; }
    void click() override {
        if (action_) action_();
    }

private:
    std::function<void()> action_;
    std::shared_ptr<Node> label_;
};

}  // namespace

View Button(std::function<void()> action, View label) {
    return View(std::make_shared<ButtonNode>(std::move(action), label.shared()));
}

}  // namespace morvo::ui
