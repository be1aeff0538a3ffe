#include "platform/ui/present/Overlay.h"

#include <algorithm>

#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/MenuState.h"

namespace morvo::ui {

namespace {

// The content and, above it, one child per layer; the content keeps the
// identity it has without layers, so its state survives a menu opening.
class OverlayRootNode final : public Node {
public:
    const char* kind() const override { return "OverlayRoot"; }
    void resolve(ResolveContext& ctx) override {
        env = ctx.env;
        identity = ctx.path + "/overlays";
        window = ctx.window;
        for (size_t i = 0; i < children.size(); ++i) {
            ResolveContext sub{ctx.env, i == 0 ? ctx.path : identity + "/" + layerIds[i - 1], ctx.window};
            children[i]->resolve(sub);
        }
    }
    Size sizeThatFits(ProposedSize p) override {
        Size content = children[0]->sizeThatFits(p);
        return {std::max(content.width, p.width.value_or(0)), std::max(content.height, p.height.value_or(0))};
    }
    void place(Rect f) override {
        frame = f;
        // Where the content would stand on its own: centred in the window.
        ProposedSize room{f.width, f.height};
        children[0]->place(aligned(children[0]->sizeThatFits(room), f, Alignment::center()));
        for (size_t i = 1; i < children.size(); ++i) {
            children[i]->sizeThatFits(room);
            children[i]->place(f);
        }
    }
    std::vector<std::string> layerIds;
};

class HitAreaNode final : public Node {
public:
    explicit HitAreaNode(std::function<bool(const InputEvent&, Node&)> handler) : handler_(std::move(handler)) {}
    const char* kind() const override { return "HitArea"; }
    Size sizeThatFits(ProposedSize p) override {
        auto room = [](std::optional<double> v) { return v && std::isfinite(*v) ? std::max(0.0, *v) : 0.0; };
        return {room(p.width), room(p.height)};
    }
    bool isInteractive() const override { return true; }
    Node* hitTest(Point p) override { return hitTesting && frame.contains(p) ? this : nullptr; }
    bool handleEvent(const InputEvent& e) override { return handler_ && handler_(e, *this); }

private:
    std::function<bool(const InputEvent&, Node&)> handler_;
};

}  // namespace

View HitArea(std::function<bool(const InputEvent&, Node& self)> handler) {
    return View(std::make_shared<HitAreaNode>(std::move(handler)));
}

OverlayHost::OverlayHost(Window& window) : window_(window), menus_(std::make_unique<MenuState>()) {}
OverlayHost::~OverlayHost() = default;

void OverlayHost::push(Layer layer) {
    std::erase_if(layers_, [&](const Layer& l) { return l.id == layer.id; });
    layers_.push_back(std::move(layer));
    window_.setNeedsUpdate();
}

bool OverlayHost::remove(const std::string& id) {
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.id == id; });
    if (it == layers_.end()) return false;
    auto onClose = std::move(it->onClose);
    layers_.erase(it);
    window_.setNeedsUpdate();
    if (onClose) onClose();
    return true;
}

bool OverlayHost::contains(const std::string& id) const {
    return std::any_of(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.id == id; });
}

std::vector<std::string> OverlayHost::layerIds() const {
    std::vector<std::string> out;
    for (const auto& l : layers_) out.push_back(l.id);
    return out;
}

void OverlayHost::presentModal(const std::string& id, std::function<View()> panel, std::function<void()> onClose) {
    Layer layer;
    layer.id = id;
    layer.modal = true;
    layer.onClose = std::move(onClose);
    layer.build = [panel = std::move(panel)] {
        // The dimming swallows every pointer event meant for what lies below.
        return ZStack({ColorFill({0, 0, 0, 0.25}), HitArea([](const InputEvent&, Node&) { return true; }),
                       panel()})
            .testId("modal layer");
    };
    push(std::move(layer));
}

bool OverlayHost::closeTopModal() {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (it->modal) return remove(it->id);
    return false;
}

bool OverlayHost::hasModal() const {
    return std::any_of(layers_.begin(), layers_.end(), [](const Layer& l) { return l.modal; });
}

View OverlayHost::wrap(View content) {
    if (layers_.empty()) return content;
    auto root = std::make_shared<OverlayRootNode>();
    root->children.push_back(content.shared());
    // A layer may close itself (or open another) while it is built.
    auto layers = layers_;
    for (auto& l : layers) {
        root->children.push_back(l.build().shared());
        root->layerIds.push_back(l.id);
    }
    return View(root);
}

bool OverlayHost::keyDown(const KeyEvent& e) {
    auto layers = layers_;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (it->keyDown && it->keyDown(e)) return true;
        if (it->modal) {
            if (e.key == Key::escape && !e.modifiers.any()) return remove(it->id);
            break;
        }
    }
    return false;
}

bool OverlayHost::takesKeys() const {
    return std::any_of(layers_.begin(), layers_.end(), [](const Layer& l) { return l.takesTyping && l.takesTyping(); });
}

}  // namespace morvo::ui
