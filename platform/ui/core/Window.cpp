#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/anim/Scheduler.h"

namespace morvo::ui {

Window::Window(std::function<View()> root) : builder_(std::move(root)) {}
Window::~Window() {
    for (auto& [id, task] : tasks_) task->cancel();
}

double Window::now() const { return rootEnv_.get(clockKey)->now(); }

std::shared_ptr<StateSlot> Window::existingSlot(const std::string& key) {
    auto it = states_.find(key);
    if (it == states_.end()) return nullptr;
    it->second->generation = generation_;
    return it->second;
}

void Window::registerHooks(const std::string& identity, LifecycleHooks hooks) {
    passHooks_[identity] = std::move(hooks);
}

// After a pass: views that came get onAppear and their task, views that went
// get onDisappear and lose their task, watched values that changed are told.
void Window::runHooks() {
    std::vector<std::function<void()>> calls;
    for (auto& [id, h] : shownHooks_) {
        if (passHooks_.count(id)) continue;
        if (h.onDisappear) calls.push_back(h.onDisappear);
        if (auto it = tasks_.find(id); it != tasks_.end()) {
            it->second->cancel();
            tasks_.erase(it);
        }
    }
    for (auto& [id, h] : passHooks_) {
        auto old = shownHooks_.find(id);
        bool appeared = old == shownHooks_.end();
        if (appeared && h.onAppear) calls.push_back(h.onAppear);
        if (!appeared && h.change && old->second.change &&
            !h.change->equal(old->second.change->value, h.change->value))
            calls.push_back([c = *h.change, before = old->second.change->value] { c.fire(before, c.value); });
        if (h.task && (appeared || h.taskId != old->second.taskId)) {
            if (auto it = tasks_.find(id); it != tasks_.end()) it->second->cancel();
            tasks_[id] = startTask(h.task);
        }
    }
    shownHooks_ = std::move(passHooks_);
    passHooks_.clear();
    for (auto& call : calls) call();
}

void Window::setSize(Size points) {
    if (points == size_) return;
    size_ = points;
    setNeedsUpdate();
}

void Window::setNeedsUpdate() {
    dirty_ = true;
    if (!notified_) {
        notified_ = true;
        if (onNeedsUpdate) onNeedsUpdate();
    }
}

void Window::update() {
    for (int pass = 0; pass < 3 && dirty_; ++pass) {
        dirty_ = false;
        notified_ = false;
        needsDisplay_ = true;
        ++generation_;
        animator_.beginPass();
        View built = builder_();
        root_ = built.shared();
        auto env = std::make_shared<Environment>(rootEnv_);
        // A withAnimation transaction applies to the first pass after it only.
        if (pendingTransaction_) env->set(transactionKey, std::exchange(pendingTransaction_, std::nullopt));
        ResolveContext ctx{env, "r", this};
        root_->resolve(ctx);
        root_->sizeThatFits({size_.width, size_.height});
        root_->place(
            aligned(root_->sizeThatFits({size_.width, size_.height}), Rect::fromSize(size_), Alignment::center()));
        animator_.endPass();
        // State no longer shown is dropped, so a view shown again starts afresh.
        std::erase_if(states_, [&](const auto& kv) { return kv.second->generation != generation_; });
        if (!focusClaim_.empty()) {
            std::string claim = std::exchange(focusClaim_, std::string());
            std::function<void(Node*)> walk = [&](Node* n) {
                if (n->identity != claim && n->isFocused()) n->resignFocus();
                for (auto& c : n->children) walk(c.get());
            };
            walk(root_.get());
        }
        runHooks();
    }
    notified_ = false;
}

bool Window::render(gfx::Image& image) {
    update();
    gfx::Canvas canvas(image);
    if (!canvas.ok()) return false;
    if (root_) root_->draw(canvas);
    needsDisplay_ = false;
    return canvas.ok();
}

std::shared_ptr<StateSlot> Window::stateSlot(const std::string& key, const std::function<std::any()>& make) {
    auto& slot = states_[key];
    if (!slot) {
        slot = std::make_shared<StateSlot>();
        slot->value = make();
    }
    slot->generation = generation_;
    return slot;
}

namespace {
Node* findIn(Node* n, const std::function<bool(const Node&)>& match) {
    if (!n) return nullptr;
    if (match(*n)) return n;
    for (auto& c : n->children)
        if (Node* hit = findIn(c.get(), match)) return hit;
    return nullptr;
}
}  // namespace

Node* Window::find(const std::function<bool(const Node&)>& match) const { return findIn(root_.get(), match); }

Node* Window::findByIdentity(const std::string& identity) const {
    return find([&](const Node& n) { return n.identity == identity; });
}

Node* Window::focusedNode() const {
    return find([](const Node& n) { return n.isFocused(); });
}

void Window::pointerDown(Point p) {
    update();
    Node* hit = root_ ? root_->hitTest(p) : nullptr;
    pressed_ = hit ? hit->identity : std::string();
    pressPoint_ = p;
    pressInside_ = true;
    if (hit) setNeedsUpdate();  // a button style may show the press
    if (hit && hit->isEnabled()) {
        // A click elsewhere ends the editing of another field.
        if (hit->acceptsFocus() && !hit->isFocused()) clearFocus();
        hit->takeFocus();
    }
}

void Window::pointerUp(Point p) {
    update();
    std::string pressed = std::move(pressed_);
    pressed_.clear();
    if (pressed.empty()) return;
    setNeedsUpdate();  // the press look ends
    // Press and release within 4 points on the same view is a click.
    if (std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) >= 4) return;
    Node* hit = root_ ? root_->hitTest(p) : nullptr;
    if (hit && hit->identity == pressed && hit->isEnabled()) {
        hit->click();
        setNeedsUpdate();  // what the action changed may live outside the view state
    }
}

void Window::pointerMove(Point p) {
    update();
    Node* hit = root_ ? root_->hitTest(p) : nullptr;
    std::string id = hit ? hit->identity : std::string();
    if (!pressed_.empty() && (id == pressed_) != pressInside_) {
        pressInside_ = id == pressed_;
        setNeedsUpdate();
    }
    if (id != hovered_) {
        hovered_ = id;
        setNeedsUpdate();
    }
}

void Window::pointerExit() {
    if (!hovered_.empty()) {
        hovered_.clear();
        setNeedsUpdate();
    }
}

bool Window::keyDown(const KeyEvent& e) {
    update();
    Node* f = focusedNode();
    bool handled = f && f->keyDown(e);
    if (!handled && e.key == Key::tab && !e.modifiers.ctrl && !e.modifiers.alt) handled = focusNext(e.modifiers.shift);
    if (handled) setNeedsUpdate();
    return handled;
}

void Window::clearFocus() {
    if (!root_) return;
    std::vector<Node*> focused;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (n->isFocused()) focused.push_back(n);
        for (auto& c : n->children) walk(c.get());
    };
    walk(root_.get());
    for (Node* n : focused) n->resignFocus();
    if (!focused.empty()) setNeedsUpdate();
}

bool Window::makeFocused(Node* node) {
    if (!node || !node->isEnabled()) return false;
    if (node->isFocused()) return true;
    clearFocus();
    node->takeFocus();
    setNeedsUpdate();
    return node->isFocused();
}

// Tab and Shift-Tab: the next (previous) view in drawing order that takes
// the keyboard focus, wrapping around.
bool Window::focusNext(bool backwards) {
    std::vector<Node*> order;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (n->acceptsFocus() && n->isEnabled()) order.push_back(n);
        for (auto& c : n->children) walk(c.get());
    };
    if (root_) walk(root_.get());
    if (order.empty()) return false;
    Node* current = focusedNode();
    auto it = std::find(order.begin(), order.end(), current);
    size_t n = order.size();
    size_t next =
        it == order.end() ? (backwards ? n - 1 : 0) : (size_t(it - order.begin()) + (backwards ? n - 1 : 1)) % n;
    return makeFocused(order[next]);
}

void Window::textInput(const std::string& utf8) {
    update();
    if (Node* f = focusedNode()) {
        f->textInput(utf8);
        setNeedsUpdate();
    }
}

}  // namespace morvo::ui
