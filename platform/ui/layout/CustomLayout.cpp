#include "platform/ui/layout/CustomLayout.h"

#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

void LayoutSubview::place(Point at, ProposedSize proposal) const {
    Size s = node_->sizeThatFits(proposal);
    node_->place({at.x, at.y, s.width, s.height});
}

namespace {

class LayoutContainerNode final : public Node {
public:
    explicit LayoutContainerNode(std::shared_ptr<AnyLayout> layout) : layout_(std::move(layout)) {}
    const char* kind() const override { return "Layout"; }

    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        layout_->window = window;
        layout_->identity = identity;
        subviews_.clear();
        for (auto& c : children) subviews_.emplace_back(c.get());
        // The cache outlives this pass's nodes; the subviews are new each
        // pass, so it is brought up to date once here.
        if (window) {
            bool made = false;
            slot_ = window->stateSlot(identity + ".layoutCache", [&] {
                made = true;
                return std::any(std::make_shared<std::any>(layout_->makeAnyCache(subviews_)));
            });
            cache_ = *std::any_cast<std::shared_ptr<std::any>>(&slot_->value);
            if (!made) layout_->updateAnyCache(*cache_, subviews_);
        } else {
            cache_ = std::make_shared<std::any>(layout_->makeAnyCache(subviews_));
        }
    }
    Size sizeThatFits(ProposedSize p) override {
        proposal_ = p;
        return layout_->sizeThatFitsAny(p, subviews_, *cache_);
    }
    void place(Rect f) override {
        frame = f;
        layout_->placeSubviewsAny(f, proposal_.value_or(ProposedSize{f.width, f.height}), subviews_, *cache_);
    }
    // What a layout puts outside its bounds is clipped, not an error.
    void draw(gfx::Canvas& c) override {
        c.save();
        c.clip(gfx::Path::rect(frame));
        Node::draw(c);
        c.restore();
    }
    Node* hitTest(Point p) override { return frame.contains(p) ? Node::hitTest(p) : nullptr; }

private:
    std::shared_ptr<AnyLayout> layout_;
    LayoutSubviews subviews_;
    std::shared_ptr<StateSlot> slot_;
    std::shared_ptr<std::any> cache_;
    std::optional<ProposedSize> proposal_;
};

}  // namespace

View LayoutContainer(std::shared_ptr<AnyLayout> layout, std::vector<View> subviews) {
    auto n = std::make_shared<LayoutContainerNode>(std::move(layout));
    for (auto& v : subviews) n->children.push_back(v.shared());
    return View(n);
}

}  // namespace morvo::ui
