#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/image/Image.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/present/Overlay.h"

namespace morvo::ui {

Window::Window(std::function<View()> root) : builder_(std::move(root)) {}
Window::~Window() {
    for (auto& [id, task] : tasks_) task->cancel();
}

OverlayHost& Window::overlays() {
    if (!overlays_) overlays_ = std::make_unique<OverlayHost>(*this);
    return *overlays_;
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

void Window::publishAfterLayout(const std::string& key, std::function<void()> write) {
    ++publishedThisPass_;
    auto same = std::find_if(publications_.begin(), publications_.end(), [&](const auto& p) { return p.first == key; });
    if (same != publications_.end()) {
        same->second = std::move(write);
        return;
    }
    bool first = publications_.empty();
    publications_.emplace_back(key, std::move(write));
    // When the settling below runs out of passes, the next turn writes them.
    if (first)
        mainQueue().post([handle = std::weak_ptr<Window*>(self_)] {
            if (auto alive = handle.lock()) (*alive)->runPublications();
        });
}

void Window::runPublications() {
    auto writes = std::exchange(publications_, {});
    for (auto& [key, write] : writes) write();
}

void Window::update() {
    for (int pass = 0; pass < 3 && (dirty_ || !publications_.empty()); ++pass) {
        // Decisions of the last layout are written before the next build.
        runPublications();
        if (!dirty_) break;
        publishedThisPass_ = 0;
        dirty_ = false;
        notified_ = false;
        needsDisplay_ = true;
        ++generation_;
        animator_.beginPass();
        View built = builder_();
        if (overlays_) built = overlays_->wrap(built);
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
        publishedLastPass_ = publishedThisPass_;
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

namespace {
InputEvent pointerEvent(InputEvent::Kind kind, Point p, Modifiers modifiers) {
    InputEvent e;
    e.kind = kind;
    e.location = p;
    e.modifiers = modifiers;
    return e;
}

// A node's children from the frontmost to the backmost as drawn.
std::vector<Node*> frontToBack(const Node& n) {
    std::vector<Node*> out;
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) out.push_back(it->get());
    // A background lies behind the view it was given to.
    if (std::string_view(n.kind()) == "Background") std::reverse(out.begin(), out.end());
    return out;
}

// The views from the root down to the deepest one whose frame holds `p`,
// taking the frontmost at each level and skipping views that take no
// pointer events.
std::vector<Node*> pathAt(Node* root, Point p) {
    std::vector<Node*> path;
    for (Node* n = root; n && n->hitTesting;) {
        path.push_back(n);
        Node* next = nullptr;
        for (Node* c : frontToBack(*n))
            if (c->hitTesting && c->frame.contains(p)) {
                next = c;
                break;
            }
        n = next;
    }
    return path;
}
}  // namespace

Node* Window::hitAt(Point p) { return root_ ? root_->hitTest(p) : nullptr; }

void Window::tap(const InputEvent& e) {
    // A tap may remove itself (or another) while it runs.
    auto taps = taps_;
    for (auto& [id, t] : taps) t(e);
}

int Window::addEventTap(std::function<void(const InputEvent&)> t) {
    taps_[++nextTap_] = std::move(t);
    return nextTap_;
}

void Window::removeEventTap(int t) { taps_.erase(t); }

bool Window::deliver(Node* node, const InputEvent& e) {
    if (!node) return false;
    bool used = node->handleEvent(e);
    if (used) setNeedsUpdate();
    return used;
}

void Window::pointerDown(Point p, PointerButton button, int clicks, Modifiers modifiers, int buttonNumber) {
    update();
    pointer_ = p;
    InputEvent e = pointerEvent(button == PointerButton::right ? InputEvent::Kind::contextRequest
                                                               : InputEvent::Kind::down,
                                p, modifiers);
    e.button = button;
    e.buttonNumber = buttonNumber;
    e.clicks = clicks;
    tap(e);
    Node* hit = hitAt(p);
    if (button == PointerButton::right) {
        if (!hit || !hit->isEnabled() || deliver(hit, e)) return;
        // A control that offers no menu of its own leaves the request to the
        // views around it, nearest first, so a card's menu covers its button.
        std::vector<Node*> chain;
        std::function<bool(Node&)> find = [&](Node& n) {
            if (&n == hit) return true;
            for (auto& c : n.children)
                if (find(*c)) {
                    chain.push_back(&n);
                    return true;
                }
            return false;
        };
        if (root_) find(*root_);
        for (Node* around : chain)
            if (deliver(around, e)) break;
        return;
    }
    // A second button pressed while one is held goes to the view already pressed.
    if (!pressed_.empty()) {
        deliver(findByIdentity(pressed_), e);
        return;
    }
    pressed_ = hit ? hit->identity : std::string();
    gestures_ = button == PointerButton::left ? gesturesHolding(hit, p) : std::vector<std::string>();
    pressPoint_ = p;
    pressInside_ = true;
    pressButton_ = button;
    lastClicks_ = clicks;
    dragging_ = false;
    if (hit) setNeedsUpdate();  // a button style may show the press
    if (hit && hit->isEnabled()) {
        if (button == PointerButton::left) {
            // A click elsewhere ends the editing of another field.
            if (hit->acceptsFocus() && !hit->isFocused()) clearFocus();
            hit->takeFocus();
        }
        deliver(hit, e);
    }
    tellGestures(e);
}

std::vector<std::string> Window::gesturesHolding(const Node* hit, Point p) const {
    std::vector<std::string> out;
    if (!hit || !root_) return out;
    const std::string& id = hit->identity;
    std::function<void(Node&)> walk = [&](Node& n) {
        bool holds = id == n.identity ||
                     (id.size() > n.identity.size() && id.compare(0, n.identity.size(), n.identity) == 0 &&
                      id[n.identity.size()] == '/');
        if (!holds) return;
        if (dynamic_cast<GestureNode*>(&n) && n.isEnabled() && acceptsPointer(n, p)) out.push_back(n.identity);
        for (auto& c : n.children) walk(*c);
    };
    walk(*root_);
    return out;
}

void Window::tellGestures(const InputEvent& e) {
    for (const auto& id : gestures_)
        if (auto* g = dynamic_cast<GestureNode*>(findByIdentity(id))) {
            g->gesturePointer(e);
            setNeedsUpdate();
        }
}

void Window::pointerUp(Point p, PointerButton button, Modifiers modifiers, int buttonNumber) {
    update();
    pointer_ = p;
    if (button == PointerButton::right) return;  // the press was the context request
    InputEvent e = pointerEvent(InputEvent::Kind::up, p, modifiers);
    e.button = button;
    e.buttonNumber = buttonNumber;
    if (button != pressButton_) {
        // The release of a second button: the pressed view keeps the pointer.
        if (!pressed_.empty()) deliver(findByIdentity(pressed_), e);
        return;
    }
    std::string pressed = std::move(pressed_);
    pressed_.clear();
    pressButton_ = PointerButton::none;
    tellGestures(e);
    gestures_.clear();
    if (pressed.empty()) return;
    setNeedsUpdate();  // the press look ends
    Node* pressedNode = findByIdentity(pressed);
    if (pressedNode && pressedNode->isEnabled()) deliver(pressedNode, e);
    // Press and release within 4 points on the same view is a click.
    if (dragging_ || std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) >= 4) return;
    update();
    Node* hit = hitAt(p);
    if (hit && hit->identity == pressed && hit->isEnabled()) {
        if (button == PointerButton::left) hit->click();
        InputEvent click = e;
        click.kind = InputEvent::Kind::click;
        click.clicks = std::max(1, lastClicks_);
        deliver(hit, click);
        setNeedsUpdate();  // what the action changed may live outside the view state
    }
}

void Window::setHovered(Node* hit, Point p, Modifiers modifiers) {
    std::string id = hit ? hit->identity : std::string();
    if (id != hovered_) {
        if (Node* old = hovered_.empty() ? nullptr : findByIdentity(hovered_))
            deliver(old, pointerEvent(InputEvent::Kind::exit, p, modifiers));
        hovered_ = id;
        if (hit) deliver(hit, pointerEvent(InputEvent::Kind::enter, p, modifiers));
        setNeedsUpdate();
    }
    refreshHoverWatchers(p);
}

void Window::refreshHoverWatchers(Point p) {
    if (!root_) return;
    // A watcher is over the pointer when the hovered control is the watcher,
    // lies inside it or holds it (a label inside a button), and the point is
    // within the watcher's own content shape.
    auto related = [this](const std::string& id) {
        if (hovered_.empty()) return false;
        auto under = [](const std::string& a, const std::string& b) {
            return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/';
        };
        return hovered_ == id || under(hovered_, id) || under(id, hovered_);
    };
    std::vector<std::pair<std::function<void(bool)>, bool>> calls;
    std::vector<std::pair<std::function<void(std::optional<Point>)>, std::optional<Point>>> tracks;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (n.hoverAction) {
            bool inside = related(n.identity) && acceptsPointer(n, p);
            auto slot = stateSlot(n.identity + ".hover", [] { return std::any(false); });
            bool& was = *std::any_cast<bool>(&slot->value);
            if (was != inside) {
                was = inside;
                calls.emplace_back(n.hoverAction, inside);
            }
        }
        if (n.hoverTrackAction) {
            bool inside = related(n.identity) && acceptsPointer(n, p);
            auto slot = stateSlot(n.identity + ".hoverAt", [] { return std::any(false); });
            bool& was = *std::any_cast<bool>(&slot->value);
            if (inside)
                tracks.emplace_back(n.hoverTrackAction, Point{p.x - n.frame.x, p.y - n.frame.y});
            else if (was)
                tracks.emplace_back(n.hoverTrackAction, std::nullopt);
            was = inside;
        }
        for (auto& c : n.children) walk(*c);
    };
    walk(*root_);
    // Leaving comes before arriving, whatever the drawing order: a view
    // that hands something on to its neighbour (a tooltip) must not have
    // the neighbour's arrival undone by its own leaving.
    std::stable_partition(calls.begin(), calls.end(), [](const auto& call) { return !call.second; });
    for (auto& [action, inside] : calls) action(inside);
    // A tracker updates only when its action changes view state.
    for (auto& [action, at] : tracks) action(at);
    if (!calls.empty()) setNeedsUpdate();
}

void Window::pointerMove(Point p, Modifiers modifiers) {
    update();
    pointer_ = p;
    Node* hit = hitAt(p);
    std::string id = hit ? hit->identity : std::string();
    if (!pressed_.empty()) {
        if ((id == pressed_) != pressInside_) {
            pressInside_ = id == pressed_;
            setNeedsUpdate();
        }
        if (!dragging_ && std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) >= 4) dragging_ = true;
        if (dragging_) {
            InputEvent e = pointerEvent(InputEvent::Kind::drag, p, modifiers);
            e.button = pressButton_;
            e.delta = {p.x - pressPoint_.x, p.y - pressPoint_.y};
            Node* pressedNode = findByIdentity(pressed_);
            if (pressedNode && pressedNode->isEnabled()) deliver(pressedNode, e);
        }
        // Gestures follow every move of the press, below the click distance too.
        InputEvent move = pointerEvent(InputEvent::Kind::drag, p, modifiers);
        move.button = pressButton_;
        move.delta = {p.x - pressPoint_.x, p.y - pressPoint_.y};
        tellGestures(move);
        // The pressed view keeps the pointer: no other view lights up meanwhile.
        return;
    }
    setHovered(hit, p, modifiers);
    if (hit && hit->isEnabled()) deliver(hit, pointerEvent(InputEvent::Kind::move, p, modifiers));
    overlays().pointerMoved(p);
}

void Window::pointerExit() {
    if (!hovered_.empty()) setHovered(nullptr, pointer_, {});
    pointer_ = {-1, -1};
    if (overlays_) overlays_->pointerLeft();
}

void Window::scroll(Point p, Point delta, bool precise, Modifiers modifiers) {
    update();
    InputEvent e = pointerEvent(InputEvent::Kind::scroll, p, modifiers);
    e.delta = delta;
    e.precise = precise;
    tap(e);
    Node* hit = hitAt(p);
    if (hit && hit->isEnabled() && deliver(hit, e)) return;
    // What the view under the pointer leaves goes to the views around it,
    // nearest first: a scroll view scrolls over its rows and buttons.
    auto path = pathAt(root_.get(), p);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (*it != hit && (*it)->isEnabled() && deliver(*it, e)) return;
}

void Window::magnify(Point p, double magnification, Modifiers modifiers) {
    update();
    InputEvent e = pointerEvent(InputEvent::Kind::magnify, p, modifiers);
    e.magnification = magnification;
    Node* hit = hitAt(p);
    if (hit && hit->isEnabled()) deliver(hit, e);
}

void Window::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (focused) return;
    // Nothing stays hovered or pressed in a window the user has left.
    if (!pressed_.empty()) {
        pressed_.clear();
        pressButton_ = PointerButton::none;
        dragging_ = false;
        setNeedsUpdate();
    }
    if (!gestures_.empty()) {
        tellGestures(pointerEvent(InputEvent::Kind::exit, pointer_, {}));
        gestures_.clear();
    }
    if (!hovered_.empty()) setHovered(nullptr, pointer_, {});
    if (overlays_) overlays_->pointerLeft();
    pointerHides_ = 0;
}

void Window::hidePointer() { ++pointerHides_; }
void Window::showPointer() {
    if (pointerHides_ > 0) --pointerHides_;
}

PointerStyle Window::pointerStyleAt(Point p) const {
    PointerStyle style = PointerStyle::arrow;
    for (Node* n : pathAt(root_.get(), p))
        if (n->pointerStyle != PointerStyle::inherit) style = n->pointerStyle;
    return style;
}

Node* Window::deepestAt(Point p) const {
    auto path = pathAt(root_.get(), p);
    return path.empty() ? nullptr : path.back();
}

Node* Window::findKind(const std::string& kind) const {
    return find([&](const Node& n) { return kind == n.kind(); });
}

bool Window::keyDown(const KeyEvent& e) {
    update();
    InputEvent event;
    event.kind = InputEvent::Kind::keyDown;
    event.location = pointer_;
    event.modifiers = e.modifiers;
    event.key = e;
    tap(event);
    bool handled = overlays_ && overlays_->keyDown(e);
    if (!handled) {
        // The focused view, then each of its ancestors, nearest first.
        std::vector<Node*> chain;
        std::function<bool(Node*)> walk = [&](Node* n) {
            if (n->isFocused()) {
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
        if (root_) walk(root_.get());
        for (Node* n : chain)
            if ((handled = n->keyDown(e))) break;
    }
    if (!handled && e.key == Key::tab && !e.modifiers.ctrl && !e.modifiers.alt) handled = focusNext(e.modifiers.shift);
    if (!handled) handled = shortcuts_.handle(e);
    if (!handled && applicationKeyHandler()) handled = applicationKeyHandler()(*this, e);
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

void Window::keyUp(const KeyEvent& e) {
    update();
    InputEvent event;
    event.kind = InputEvent::Kind::keyUp;
    event.location = pointer_;
    event.modifiers = e.modifiers;
    event.key = e;
    if (Node* f = focusedNode()) deliver(f, event);
}

void Window::textInput(const std::string& utf8) {
    update();
    if (overlays_ && overlays_->takesKeys()) return;  // an open menu takes the typing
    if (Node* f = focusedNode()) {
        f->textInput(utf8);
        setNeedsUpdate();
    }
}

void Window::textEditing(const std::string& utf8, int cursor) {
    update();
    if (overlays_ && overlays_->takesKeys()) return;
    if (Node* f = focusedNode()) {
        f->textEditing(utf8, cursor);
        setNeedsUpdate();
    }
}

bool Window::wantsTextInput() const {
    Node* f = focusedNode();
    return f && f->takesTextInput();
}

std::optional<Rect> Window::textInputRect() const {
    Node* f = focusedNode();
    return f ? f->textInputRect() : std::nullopt;
}

}  // namespace morvo::ui
