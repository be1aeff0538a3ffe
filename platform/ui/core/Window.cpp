#include "platform/ui/core/Window.h"

#include <cmath>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"

namespace morvo::ui {

Window::Window(std::function<View()> root) : builder_(std::move(root)) {}
Window::~Window() = default;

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
    View built = builder_();
    root_ = built.shared();
    ResolveContext ctx{std::make_shared<Environment>(rootEnv_), "r", this};
    root_->resolve(ctx);
    root_->sizeThatFits({size_.width, size_.height});
    root_->place(aligned(root_->sizeThatFits({size_.width, size_.height}), Rect::fromSize(size_),
                         Alignment::center()));
    // State no longer shown is dropped, so a view shown again starts afresh.
    std::erase_if(states_, [&](const auto& kv) { return kv.second->generation != generation_; });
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
  if (hit && hit->isEnabled()) {
    hit->takeFocus();
    setNeedsUpdate();
  }
}

void Window::pointerUp(Point p) {
  update();
  std::string pressed = std::move(pressed_);
  pressed_.clear();
  if (pressed.empty()) return;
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
  if (handled) setNeedsUpdate();
  return handled;
}

void Window::textInput(const std::string& utf8) {
  update();
  if (Node* f = focusedNode()) {
    f->textInput(utf8);
    setNeedsUpdate();
  }
}

}  // namespace morvo::ui
