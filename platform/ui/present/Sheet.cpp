#include "platform/ui/present/Sheet.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/MenuState.h"
#include "platform/ui/present/Overlay.h"

namespace morvo::ui {

namespace {

class ButtonRoleNode final : public SingleChildNode {
public:
    ButtonRoleNode(std::shared_ptr<Node> child, ButtonRole role, std::optional<KeyChord> key)
        : SingleChildNode(std::move(child)), role(role), key(key) {}
    const char* kind() const override { return "ButtonRole"; }
    ButtonRole role;
    std::optional<KeyChord> key;
};

bool holds(const Node& ancestor, const Node* node) {
    if (&ancestor == node) return true;
    for (const auto& c : ancestor.children)
        if (holds(*c, node)) return true;
    return false;
}

void collect(Node& n, const std::function<bool(const Node&)>& match, std::vector<Node*>& out) {
    if (match(n)) out.push_back(&n);
    for (auto& c : n.children) collect(*c, match, out);
}

std::vector<Node*> collect(Node& root, const std::function<bool(const Node&)>& match) {
    std::vector<Node*> out;
    collect(root, match, out);
    return out;
}

// The button a role marks: the first one inside it.
Node* buttonIn(Node& role) {
    auto found = collect(role, [](const Node& n) { return std::string_view(n.kind()) == "Button"; });
    return found.empty() ? nullptr : found.front();
}

// What the panel's layer keeps between its builds.
struct PanelState {
    std::weak_ptr<Node> panel;
    bool focusPending = true;
};

// The panel over the whole window: its content at its ideal size, centred
// across and hanging from the top, on the material with a shadow under it.
class SheetPanelNode final : public Node {
public:
    SheetPanelNode(std::shared_ptr<Node> content, Color material, Color border)
        : material_(material), border_(border) {
        children.push_back(std::move(content));
    }
    const char* kind() const override { return "Sheet"; }
    Size sizeThatFits(ProposedSize p) override { return {p.width.value_or(0), p.height.value_or(0)}; }
    void place(Rect f) override {
        Node& content = *children[0];
        Size ideal = content.sizeThatFits({});
        double w = std::min(ideal.width, f.width), h = std::min(ideal.height, f.height);
        if (w < ideal.width) h = std::min(content.sizeThatFits({w, std::nullopt}).height, f.height);
        panel_ = Rect{f.x + (f.width - w) / 2, f.y, w, h};
        content.place(panel_);
        // Reported as the panel; the layer around it blocks the rest.
        frame = panel_;
    }
    void draw(gfx::Canvas& c) override {
        gfx::Path body = gfx::Path::roundedRect(panel_, kSheetCornerRadius, true);
        c.fill(gfx::Path::roundedRect(panel_.offset(0, kSheetShadowOffset), kSheetCornerRadius, true),
               Color{0, 0, 0, 0.18});
        c.fill(body, material_);
        c.strokeInside(body, border_, gfx::StrokeStyle{});
        c.save();
        c.clip(body);
        children[0]->draw(c);
        c.restore();
    }
    Node* hitTest(Point p) override {
        if (!hitTesting) return nullptr;
        if (Node* hit = children[0]->hitTest(p)) return hit;
        return panel_.contains(p) ? this : nullptr;
    }
    bool isInteractive() const override { return true; }
    bool handleEvent(const InputEvent&) override { return true; }

private:
    Color material_, border_;
    Rect panel_;
};

void press(Window& w, Node* role) {
    Node* button = role ? buttonIn(*role) : nullptr;
    if (!button || !button->isEnabled()) return;
    button->click();
    w.setNeedsUpdate();
}

// The keys of the top panel: nothing reaches the views below it.
bool panelKey(Window& w, const std::string& layerId, PanelState& state, const KeyEvent& e,
              const std::function<void()>& onEscape) {
    std::shared_ptr<Node> panel = state.panel.lock();
    if (!panel) return true;
    Node* focused = w.focusedNode();
    bool inside = focused && holds(*panel, focused);
    // The focused view, then its ancestors up to the panel.
    auto deliver = [&] {
        if (!inside) return false;
        std::vector<Node*> chain;
        std::function<bool(Node*)> walk = [&](Node* n) {
            if (n == focused) {
                chain.push_back(n);
                return true;
            }
            for (auto& c : n->children)
                if (walk(c.get())) {
                    chain.push_back(n);
                    return true;
                }
            return false;
        };
        walk(panel.get());
        for (Node* n : chain)
            if (n->keyDown(e)) return true;
        return false;
    };
    const Modifiers& m = e.modifiers;
    if (e.key == Key::tab && !m.ctrl && !m.alt) {
        auto order =
            collect(*panel, [](const Node& n) { return n.acceptsFocus() && n.isEnabled(); });
        if (order.empty()) return true;
        auto it = std::find(order.begin(), order.end(), focused);
        size_t n = order.size();
        size_t next = it == order.end() ? (m.shift ? n - 1 : 0)
                                        : (size_t(it - order.begin()) + (m.shift ? n - 1 : 1)) % n;
        w.makeFocused(order[next]);
        return true;
    }
    auto roles = collect(*panel, [](const Node& n) { return buttonRoleOf(n).has_value(); });
    auto withRole = [&](ButtonRole role) -> Node* {
        for (Node* r : roles)
            if (static_cast<ButtonRoleNode*>(r)->role == role) return r;
        return nullptr;
    };
    for (Node* r : roles) {
        const auto& key = static_cast<ButtonRoleNode*>(r)->key;
        if (key && matches(*key, e)) {
            press(w, r);
            return true;
        }
    }
    if ((e.key == Key::returnKey || e.key == Key::keypadEnter) && !m.any()) {
        // A text editor takes Return as a line break; a one-line field
        // commits its text first and then lets the default answer.
        if (inside && std::string_view(focused->kind()) == "TextEditor") {
            deliver();
            return true;
        }
        if (inside && focused->takesTextInput()) deliver();
        if (!w.overlays().contains(layerId)) return true;
        if (Node* d = withRole(ButtonRole::defaultAction)) press(w, d);
        return true;
    }
    if (e.key == Key::escape && !m.any()) {
        if (Node* c = withRole(ButtonRole::cancel))
            press(w, c);
        else if (onEscape)
            onEscape();
        return true;
    }
    deliver();
    return true;
}

OverlayHost::Layer panelLayer(Window& window, const std::string& layerId, std::function<View()> content,
                              const std::string& testId, std::function<void()> onEscape) {
    auto state = std::make_shared<PanelState>();
    Window* w = &window;
    OverlayHost::Layer layer;
    layer.id = layerId;
    layer.modal = true;
    layer.build = [w, state, content = std::move(content), testId, layerId] {
        const ColorScheme scheme = w->environment().get(colorSchemeKey);
        auto panel = std::make_shared<SheetPanelNode>(content ? content().shared() : EmptyView().shared(),
                                                      sheetMaterial(scheme), systemInks(scheme).quaternary);
        panel->testId = testId;
        state->panel = panel;
        if (state->focusPending) {
            // The panel takes the focus: its first field, or nothing below.
            w->publishAfterLayout("modal focus " + layerId, [w, state] {
                auto p = state->panel.lock();
                if (!p || !state->focusPending) return;
                state->focusPending = false;
                auto order = collect(*p, [](const Node& n) { return n.acceptsFocus() && n.isEnabled(); });
                if (!order.empty() && order.front()->takesTextInput())
                    w->makeFocused(order.front());
                else
                    w->clearFocus();
            });
        }
        return ZStack({ColorFill({0, 0, 0, kSheetBackdropOpacity}),
                       HitArea([](const InputEvent&, Node&) { return true; }), View(panel)})
            .testId("modal layer");
    };
    layer.keyDown = [w, layerId, state, onEscape = std::move(onEscape)](const KeyEvent& e) {
        return panelKey(*w, layerId, *state, e, onEscape);
    };
    return layer;
}

// The one sheet of each window and those waiting behind it.
struct SheetRequest {
    int id = 0;
    std::function<View()> content;
    SheetOptions options;
};
struct WindowSheets {
    std::weak_ptr<Window*> handle;
    std::optional<SheetRequest> shown;
    std::deque<SheetRequest> waiting;
};

std::map<Window*, WindowSheets>& registry() {
    static std::map<Window*, WindowSheets> sheets;
    return sheets;
}

WindowSheets& sheetsOf(Window& w) {
    auto& all = registry();
    // A window that went away (and one built at its address) starts afresh.
    std::erase_if(all, [](const auto& entry) { return entry.second.handle.expired(); });
    WindowSheets& s = all[&w];
    if (s.handle.expired()) s = WindowSheets{w.handle(), std::nullopt, {}};
    return s;
}

int nextRequest() {
    static int next = 0;
    return ++next;
}

std::string sheetLayerId(int request) { return "sheet " + std::to_string(request); }

void showNext(Window& w);

void sheetClosed(Window& w, int request) {
    WindowSheets& s = sheetsOf(w);
    if (!s.shown || s.shown->id != request) return;
    auto onDismiss = std::move(s.shown->options.onDismiss);
    s.shown.reset();
    if (onDismiss) onDismiss();
    showNext(w);
}

void showNext(Window& w) {
    WindowSheets& s = sheetsOf(w);
    if (s.shown || s.waiting.empty()) return;
    s.shown = std::move(s.waiting.front());
    s.waiting.pop_front();
    const int id = s.shown->id;
    Window* win = &w;
    const bool escapes = s.shown->options.dismissesOnEscape;
    OverlayHost::Layer layer = panelLayer(
        w, sheetLayerId(id),
        [win, id]() -> View {
            WindowSheets& now = sheetsOf(*win);
            if (!now.shown || now.shown->id != id || !now.shown->content) return EmptyView();
            return now.shown->content();
        },
        s.shown->options.testId,
        [win, id, escapes] {
            if (escapes) dismissSheet(*win, id);
        });
    layer.onClose = [win, id] { sheetClosed(*win, id); };
    w.overlays().push(std::move(layer));
}

// What a sheet's owner hands its request, fresh on every pass.
struct OwnerShared {
    int request = 0;
    std::function<View()> content;
};

class SheetOwnerNode final : public Node {
public:
    SheetOwnerNode(std::shared_ptr<Node> owner, Binding<bool> flag, std::function<View()> content,
                   SheetOptions options)
        : flag_(std::move(flag)), content_(std::move(content)), options_(std::move(options)) {
        children.push_back(std::move(owner));
    }
    const char* kind() const override { return "SheetOwner"; }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!window) return;
        Window* w = window;
        auto slot = w->stateSlot(identity + ".sheet", [] { return std::any(std::make_shared<OwnerShared>()); });
        auto shared = *std::any_cast<std::shared_ptr<OwnerShared>>(&slot->value);
        shared->content = content_;
        const bool presented = flag_ && flag_.get();
        WindowSheets& s = sheetsOf(*w);
        auto pending = [&] {
            if (!shared->request) return false;
            if (s.shown && s.shown->id == shared->request) return true;
            return std::any_of(s.waiting.begin(), s.waiting.end(),
                               [&](const SheetRequest& r) { return r.id == shared->request; });
        };
        if (!presented) {
            if (pending()) dismissSheet(*w, shared->request);
            shared->request = 0;
            return;
        }
        // An owner that is no longer shown takes its sheet with it.
        LifecycleHooks hooks;
        hooks.onDisappear = [w, shared] {
            if (shared->request) dismissSheet(*w, shared->request);
        };
        w->registerHooks(identity + ".sheet", std::move(hooks));
        if (pending()) return;
        SheetOptions options = options_;
        options.onDismiss = [flag = flag_, shared, onDismiss = options_.onDismiss] {
            shared->request = 0;
            if (flag && flag.get()) flag.set(false);
            if (onDismiss) onDismiss();
        };
        shared->request = presentSheet(
            *w, [shared] { return shared->content ? shared->content() : EmptyView(); }, std::move(options));
    }
    void place(Rect f) override {
        frame = f;
        children[0]->place(f);
    }

private:
    Binding<bool> flag_;
    std::function<View()> content_;
    SheetOptions options_;
};

}  // namespace

View buttonRole(View button, ButtonRole role, std::optional<KeyChord> key) {
    return View(std::make_shared<ButtonRoleNode>(button.shared(), role, key));
}

std::optional<ButtonRole> buttonRoleOf(const Node& node) {
    if (std::string_view(node.kind()) != "ButtonRole") return std::nullopt;
    return static_cast<const ButtonRoleNode&>(node).role;
}

View sheet(View owner, Binding<bool> isPresented, std::function<View()> content, SheetOptions options) {
    return View(std::make_shared<SheetOwnerNode>(owner.shared(), std::move(isPresented), std::move(content),
                                                 std::move(options)));
}

int presentSheet(Window& window, std::function<View()> content, SheetOptions options) {
    WindowSheets& s = sheetsOf(window);
    const int id = nextRequest();
    s.waiting.push_back({id, std::move(content), std::move(options)});
    showNext(window);
    return id;
}

bool dismissSheet(Window& window, int request) {
    WindowSheets& s = sheetsOf(window);
    if (s.shown && s.shown->id == request) return window.overlays().remove(sheetLayerId(request));
    auto before = s.waiting.size();
    std::erase_if(s.waiting, [&](const SheetRequest& r) { return r.id == request; });
    return s.waiting.size() != before;
}

bool isSheetShown(Window& window) { return sheetsOf(window).shown.has_value(); }

int waitingSheetCount(Window& window) { return int(sheetsOf(window).waiting.size()); }

void pushModalPanel(Window& window, const std::string& layerId, std::function<View()> content,
                    const std::string& testId, std::function<void()> onEscape) {
    window.overlays().push(panelLayer(window, layerId, std::move(content), testId, std::move(onEscape)));
}

Color sheetMaterial(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? Color{40, 40, 43, 0.94} : Color{246, 246, 246, 0.94};
}

}  // namespace morvo::ui
