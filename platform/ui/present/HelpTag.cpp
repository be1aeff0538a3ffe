#include "platform/ui/present/HelpTag.h"

#include <algorithm>

#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "platform/ui/present/Overlay.h"

namespace morvo::ui {

struct OverlayHost::HelpTagState {
    std::string target;  // identity of the view whose text waits or shows
    std::string text;
    Point at;
    bool shown = false;
    bool suppressed = false;  // a press or key took it away; waits for another view
    DelayedTask timer;
    int tap = -1;
};

namespace {

constexpr const char* kLayerId = "help tag";
constexpr double kPointerDrop = 20;  // below the pointer's hot spot, clear of its arrow

// The nodes from `from` down to `target`, or nothing when it is not below.
bool pathTo(Node* from, const Node* target, std::vector<Node*>& path) {
    path.push_back(from);
    if (from == target) return true;
    for (auto& c : from->children)
        if (pathTo(c.get(), target, path)) return true;
    path.pop_back();
    return false;
}

// The view that owns the help text at `p` (nullptr when none does).
Node* helpOwnerAt(Window& w, Point p) {
    Node* root = w.root();
    if (!root) return nullptr;
    std::vector<Node*> path;
    if (Node* hit = root->hitTest(p)) pathTo(root, hit, path);
    if (path.empty())
        if (Node* deepest = w.deepestAt(p)) pathTo(root, deepest, path);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (!(*it)->help.empty()) return *it;
    return nullptr;
}

View tagView(const std::string& text, Point at, Size window) {
    gfx::FontSpec font{"Inter", 11, FontWeight::regular};
    Color ink{255, 255, 255, 1};
    View bubble = WrappedText(text, {.font = font, .width = kHelpTagWrapWidth, .color = ink, .lineSpacing = 1})
                      .padding(Insets{4, 7, 4, 7})
                      .background(Fill(shapes::roundedRect(5), Color{34, 34, 36, 0.96}))
                      .accessibilityLabel(text)
                      .testId("help tag");
    // Measured here with its fixed font, so the layer can place it at once.
    double width = 0;
    auto lines = wrapLines(text, font, kHelpTagWrapWidth);
    for (const auto& line : lines) width = std::max(width, gfx::TextLayout(line, gfx::TextStyle{font}).size().width);
    double lineHeight = gfx::TextLayout("Ag", gfx::TextStyle{font}).size().height;
    double n = double(std::max<size_t>(1, lines.size()));
    Size size{std::ceil(width) + 14, std::ceil(n * lineHeight + (n - 1) * 1) + 8};
    Rect f = helpTagFrame(at, size, window);
    return bubble.frame(f.width, f.height)
        .offset(f.x, f.y)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = {HAlign::leading, VAlign::top}})
        .allowsHitTesting(false);
}

void hide(Window& w, OverlayHost::HelpTagState& st) {
    st.timer.cancel();
    if (st.shown) {
        st.shown = false;
        w.overlays().remove(kLayerId);
    }
}

}  // namespace

Rect helpTagFrame(Point pointer, Size size, Size window) {
    double x = std::clamp(pointer.x, 0.0, std::max(0.0, window.width - size.width));
    double y = pointer.y + kPointerDrop;
    if (y + size.height > window.height) y = pointer.y - 4 - size.height;
    y = std::clamp(y, 0.0, std::max(0.0, window.height - size.height));
    return {x, y, size.width, size.height};
}

OverlayHost::HelpTagState& OverlayHost::helpTag() {
    if (helpTag_) return *helpTag_;
    helpTag_ = std::make_shared<HelpTagState>();
    Window* w = &window_;
    std::weak_ptr<HelpTagState> weak = helpTag_;
    // Any press, key or scroll takes the tag away until another view is hovered.
    helpTag_->tap = window_.addEventTap([w, weak](const InputEvent& e) {
        using K = InputEvent::Kind;
        auto st = weak.lock();
        if (!st || !(e.kind == K::down || e.kind == K::contextRequest || e.kind == K::keyDown || e.kind == K::scroll))
            return;
        hide(*w, *st);
        st->suppressed = true;
    });
    return *helpTag_;
}

void OverlayHost::pointerMoved(Point p) {
    HelpTagState& st = helpTag();
    Node* owner = helpOwnerAt(window_, p);
    std::string target = owner ? owner->identity : std::string();
    std::string text = owner ? owner->help : std::string();
    if (target == st.target && text == st.text) {
        if (st.shown || st.suppressed || text.empty()) return;
    } else {
        hide(window_, st);
        st.target = target;
        st.text = text;
        st.suppressed = false;
        if (text.empty()) return;
    }
    // The pointer must rest: each move starts the wait again.
    st.timer.cancel();
    std::weak_ptr<Window*> handle = window_.handle();
    st.timer = runAfter(kHelpTagDelay, [handle] {
        auto alive = handle.lock();
        if (!alive) return;
        Window& win = **alive;
        HelpTagState& s = win.overlays().helpTag();
        if (s.text.empty() || s.shown || s.suppressed) return;
        s.shown = true;
        s.at = win.pointerLocation();
        Layer layer;
        layer.id = kLayerId;
        layer.build = [&win, text = s.text, at = s.at] { return tagView(text, at, win.size()); };
        win.overlays().push(std::move(layer));
    });
}

void OverlayHost::pointerLeft() {
    if (!helpTag_) return;
    hide(window_, *helpTag_);
    helpTag_->target.clear();
    helpTag_->text.clear();
}

std::string helpTextAt(Window& window, Point p) {
    Node* owner = helpOwnerAt(window, p);
    return owner ? owner->help : std::string();
}

std::string shownHelpTag(Window& window) {
    auto& st = window.overlays().helpTag();
    return st.shown ? st.text : std::string();
}

}  // namespace morvo::ui
