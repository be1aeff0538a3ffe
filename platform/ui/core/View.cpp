#include "platform/ui/core/View.h"

#include "platform/ui/core/Window.h"

#include <any>
#include <cstdint>
#include <map>

namespace morvo::ui {

Rect aligned(Size s, Rect b, Alignment a) {
    double x = a.h == HAlign::leading ? b.x : a.h == HAlign::trailing ? b.maxX() - s.width : b.midX() - s.width / 2;
    double y = a.v == VAlign::top ? b.y : a.v == VAlign::bottom ? b.maxY() - s.height : b.midY() - s.height / 2;
    return {x, y, s.width, s.height};
}

namespace {
// What a stack remembers of its children that carry transitions, so one that
// goes away under an animation can still be drawn while it leaves.
struct RemovalRecord {
    std::map<std::string, std::shared_ptr<Node>> shown;
    std::vector<std::shared_ptr<Node>> leaving;
};
}  // namespace

void Node::resolve(ResolveContext& ctx) {
    env = ctx.env;
    identity = ctx.path;
    window = ctx.window;
    // Whether the pointer was over it lives as long as the view does.
    if (hoverAction && window) window->existingSlot(identity + ".hover");
    if (hoverTrackAction && window) window->existingSlot(identity + ".hoverAt");
    for (size_t i = 0; i < children.size(); ++i) {
        ResolveContext sub{ctx.env, ctx.path + "/" + std::to_string(i), ctx.window};
        if (!children[i]->explicitId.empty()) sub.path = ctx.path + "/#" + children[i]->explicitId;
        children[i]->resolve(sub);
    }
    if (!window || !keepsRemovedChildren()) return;
    std::map<std::string, std::shared_ptr<Node>> shown;
    for (auto& c : children)
        if (c->hasTransition()) shown[c->identity] = c;
    std::string key = identity + ".removals";
    auto slot = shown.empty() ? window->existingSlot(key) : window->stateSlot(key, [] { return std::any(RemovalRecord{}); });
    if (!slot) return;
    auto& record = *std::any_cast<RemovalRecord>(&slot->value);
    double now = window->now();
    std::erase_if(record.leaving, [&](const auto& n) { return n->removalFinished(now); });
    if (const auto& animation = env->get(transactionKey)) {
        for (auto& [id, node] : record.shown)
            if (!shown.count(id)) {
                node->beginRemoval(now, *animation);
                record.leaving.push_back(node);
            }
    }
    record.shown = std::move(shown);
    removed = record.leaving;
    if (!removed.empty()) window->animator().requestFrames();
}

void Node::place(Rect f) {
    frame = f;
    for (auto& c : children) c->place(f);
}

void Node::draw(gfx::Canvas& canvas) {
    for (auto& c : children) c->draw(canvas);
    for (auto& r : removed) r->draw(canvas);
}

bool acceptsPointer(const Node& node, Point p) {
    if (!node.frame.contains(p)) return false;
    for (const Node* n = &node; n; n = n->children.size() == 1 ? n->children[0].get() : nullptr)
        if (n->contentShape) return n->contentShape(n->frame).contains(p);
    return true;
}

Node* Node::hitTest(Point p) {
    if (!hitTesting) return nullptr;
    if (contentShape && !contentShape(frame).contains(p)) return nullptr;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* hit = (*it)->hitTest(p)) return hit;
    if (isInteractive() && frame.contains(p)) return this;
    return nullptr;
}

void markNeedsUpdate(Window* window) {
    if (window) window->setNeedsUpdate();
}

std::shared_ptr<StateSlot> BuildContext::slot(const std::string& name, const std::function<std::any()>& make) {
    return window_->stateSlot(identity_ + "." + name, make);
}

void BuildContext::observe(ChangeSignal& signal) {
    observeWith(&signal, [&signal](std::function<void()> tell) { return signal.observe(std::move(tell)); });
}

void BuildContext::observeWith(const void* key, const std::function<Subscription(std::function<void()>)>& subscribe) {
    Window* w = window_;
    if (!w) return;
    slot("observe@" + std::to_string(reinterpret_cast<uintptr_t>(key)),
         [&] { return std::any(std::make_shared<Subscription>(subscribe([w] { w->setNeedsUpdate(); }))); });
}

}  // namespace morvo::ui
