#include "platform/ui/present/Popover.h"

#include <algorithm>

#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/MenuState.h"
#include "platform/ui/present/Overlay.h"

namespace morvo::ui {

PopoverPlacement placePopover(Rect a, Size c, Size window, ArrowEdge edge) {
    const double m = kPopoverMargin, arrow = kPopoverArrowLength;
    if (edge == ArrowEdge::automatic)
        edge = a.maxY() + arrow + c.height + m <= window.height || a.minY() - arrow - c.height < m ? ArrowEdge::bottom
                                                                                                  : ArrowEdge::top;
    PopoverPlacement out;
    out.edge = edge;
    Rect& b = out.bubble;
    b.width = c.width;
    b.height = c.height;
    switch (edge) {
    case ArrowEdge::top:
        out.tip = {a.midX(), a.minY()};
        b.x = out.tip.x - c.width / 2;
        b.y = out.tip.y - arrow - c.height;
        break;
    case ArrowEdge::leading:
        out.tip = {a.minX(), a.midY()};
        b.x = out.tip.x - arrow - c.width;
        b.y = out.tip.y - c.height / 2;
        break;
    case ArrowEdge::trailing:
        out.tip = {a.maxX(), a.midY()};
        b.x = out.tip.x + arrow;
        b.y = out.tip.y - c.height / 2;
        break;
    default:
        out.tip = {a.midX(), a.maxY()};
        b.x = out.tip.x - c.width / 2;
        b.y = out.tip.y + arrow;
        break;
    }
    // Kept inside the window; the arrow goes on pointing at the anchor.
    b.x = std::clamp(b.x, m, std::max(m, window.width - m - c.width));
    b.y = std::clamp(b.y, m, std::max(m, window.height - m - c.height));
    return out;
}

namespace {

// The arrow's triangle from its tip to its base on the bubble's edge.
gfx::Path arrowPath(const PopoverPlacement& pl) {
    const double half = kPopoverArrowWidth / 2, radius = 8;
    const Rect& b = pl.bubble;
    gfx::Path p;
    auto tri = [&](Point base1, Point base2) {
        p.moveTo(pl.tip);
        p.lineTo(base1);
        p.lineTo(base2);
        p.close();
    };
    auto along = [&](double v, double lo, double hi) { return std::clamp(v, lo + radius + half, hi - radius - half); };
    switch (pl.edge) {
    case ArrowEdge::top: {
        double x = along(pl.tip.x, b.minX(), b.maxX());
        tri({x - half, b.maxY()}, {x + half, b.maxY()});
        break;
    }
    case ArrowEdge::leading: {
        double y = along(pl.tip.y, b.minY(), b.maxY());
        tri({b.maxX(), y - half}, {b.maxX(), y + half});
        break;
    }
    case ArrowEdge::trailing: {
        double y = along(pl.tip.y, b.minY(), b.maxY());
        tri({b.minX(), y - half}, {b.minX(), y + half});
        break;
    }
    default: {
        double x = along(pl.tip.x, b.minX(), b.maxX());
        tri({x - half, b.minY()}, {x + half, b.minY()});
        break;
    }
    }
    return p;
}

// What the owner hands its layer, fresh on every pass.
struct PopoverShared {
    std::optional<Rect> anchor;  // where the owner was placed in the last pass
    PopoverOptions options;
    std::function<View()> content;
};

// The bubble and its arrow, placed over the whole window once the owner is placed.
class PopoverBubbleNode final : public Node {
public:
    PopoverBubbleNode(std::shared_ptr<PopoverShared> shared, Color fill, Color border)
        : shared_(std::move(shared)), fill_(fill), border_(border) {}
    const char* kind() const override { return "Popover"; }
    Size sizeThatFits(ProposedSize p) override {
        return {p.width.value_or(0), p.height.value_or(0)};
    }
    void place(Rect f) override {
        frame = f;
        Node& content = *children[0];
        Size ideal = content.sizeThatFits({});
        const PopoverOptions& options = shared_->options;
        Rect anchor = options.anchor.value_or(shared_->anchor.value_or(Rect{}));
        placement_ = placePopover(anchor, ideal, f.size(), options.arrowEdge);
        placement_.bubble = placement_.bubble.offset(f.x, f.y);
        content.place(placement_.bubble);
        arrow_ = children[1].get();
        Rect arrowBox = arrowPath(placement_).bounds();
        arrow_->place(arrowBox);
        // Reported as the bubble; the layer around it only catches presses.
        frame = placement_.bubble;
    }
    void draw(gfx::Canvas& c) override {
        gfx::Path body = gfx::Path::roundedRect(placement_.bubble, 8, true);
        c.fill(body, fill_);
        c.strokeInside(body, border_, gfx::StrokeStyle{});
        c.fill(arrowPath(placement_), fill_);
        children[0]->draw(c);
    }
    Node* hitTest(Point p) override {
        if (!hitTesting) return nullptr;
        if (Node* hit = children[0]->hitTest(p)) return hit;
        // The bubble itself takes presses, so they do not close it.
        return placement_.bubble.contains(p) || arrow_->frame.contains(p) ? this : nullptr;
    }
    bool isInteractive() const override { return true; }
    bool handleEvent(const InputEvent&) override { return true; }

private:
    std::shared_ptr<PopoverShared> shared_;
    Color fill_, border_;
    PopoverPlacement placement_;
    Node* arrow_ = nullptr;
};

void closePopover(Window& w, const std::string& layerId, const Binding<bool>& flag) {
    w.overlays().remove(layerId);
    if (flag && flag.get()) flag.set(false);
}

class PopoverOwnerNode final : public Node {
public:
    PopoverOwnerNode(std::shared_ptr<Node> owner, Binding<bool> flag, std::function<View()> content,
                     PopoverOptions options)
        : flag_(std::move(flag)), content_(std::move(content)), options_(std::move(options)) {
        children.push_back(std::move(owner));
    }
    const char* kind() const override { return "PopoverOwner"; }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!window) return;
        Window* w = window;
        std::string layerId = "popover " + identity;
        auto slot = w->stateSlot(identity + ".popover", [] { return std::any(std::make_shared<PopoverShared>()); });
        auto shared = *std::any_cast<std::shared_ptr<PopoverShared>>(&slot->value);
        shared_ = shared;
        shared->options = options_;
        shared->content = content_;
        bool presented = flag_ && flag_.get();
        OverlayHost& host = w->overlays();
        if (!presented) {
            if (host.contains(layerId)) host.remove(layerId);
            return;
        }
        // An owner that is no longer shown takes its popover with it.
        LifecycleHooks hooks;
        hooks.onDisappear = [w, layerId, flag = flag_] {
            if (w->overlays().contains(layerId)) closePopover(*w, layerId, flag);
        };
        w->registerHooks(identity + ".popover", std::move(hooks));
        if (host.contains(layerId)) return;
        OverlayHost::Layer layer;
        layer.id = layerId;
        const SystemInks& inks = systemInks(env->get(colorSchemeKey));
        bool dark = env->get(colorSchemeKey) == ColorScheme::dark;
        Color fill = dark ? Color{43, 43, 46, 1} : Color{250, 250, 250, 1};
        layer.build = [w, layerId, flag = flag_, shared, fill, border = inks.quaternary] {
            auto bubble = std::make_shared<PopoverBubbleNode>(shared, fill, border);
            View content = shared->content ? shared->content() : EmptyView();
            bubble->children = {content.shared(), EmptyView().testId(shared->options.testId + " arrow").shared()};
            bubble->testId = shared->options.testId;
            return ZStack({HitArea([w, layerId, flag](const InputEvent& e, Node&) {
                               if (e.kind == InputEvent::Kind::down || e.kind == InputEvent::Kind::contextRequest)
                                   closePopover(*w, layerId, flag);
                               return true;
                           }),
                           View(bubble)});
        };
        layer.keyDown = [w, layerId, flag = flag_](const KeyEvent& e) {
            if (e.key != Key::escape || e.modifiers.any()) return false;
            closePopover(*w, layerId, flag);
            return true;
        };
        host.push(std::move(layer));
    }
    void place(Rect f) override {
        frame = f;
        children[0]->place(f);
        if (shared_) shared_->anchor = f;
    }

private:
    Binding<bool> flag_;
    std::function<View()> content_;
    PopoverOptions options_;
    std::shared_ptr<PopoverShared> shared_;
};

}  // namespace

View popover(View owner, Binding<bool> isPresented, std::function<View()> content, PopoverOptions options) {
    return View(std::make_shared<PopoverOwnerNode>(owner.shared(), std::move(isPresented), std::move(content),
                                                   std::move(options)));
}

}  // namespace morvo::ui
