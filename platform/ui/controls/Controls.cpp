#include "platform/ui/controls/Controls.h"

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

class ButtonNode final : public Node {
public:
  ButtonNode(std::function<void()> action, std::shared_ptr<Node> label) : action_(std::move(action)) {
    children.push_back(std::move(label));
  }
  const char* kind() const override { return "Button"; }
  Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
  bool isInteractive() const override { return true; }
  bool isEnabled() const override { return env->get(enabledKey); }
  Node* hitTest(Point p) override { return hitTesting && frame.contains(p) ? this : nullptr; }
  void click() override {
    if (action_) action_();
  }

private:
  std::function<void()> action_;
};

// Steps over whole UTF-8 characters.
size_t previousBoundary(const std::string& s, size_t i) {
  while (i > 0 && (static_cast<unsigned char>(s[--i]) & 0xC0) == 0x80) {
  }
  return i;
}
size_t nextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Where the caret stands, and in which text: when the text changes from
// outside (a field filled afresh), the caret goes to its end.
struct Caret {
  std::string text;
  size_t index = 0;
};

class TextFieldNode final : public Node {
public:
  TextFieldNode(Binding<std::string> text, TextFieldOptions o) : text_(std::move(text)), o_(std::move(o)) {}
  const char* kind() const override { return "TextField"; }

  void resolve(ResolveContext& ctx) override {
    Node::resolve(ctx);
    if (!o_.focused && ctx.window) {
      auto slot = ctx.window->stateSlot(identity + ".focus", [] { return std::any(false); });
      o_.focused = {[slot] { return *std::any_cast<bool>(&slot->value); },
                    [slot, w = ctx.window](const bool& v) { slot->value = v; w->setNeedsUpdate(); }};
    }
    style_ = {env->get(fontKey)};
    if (ctx.window) caretSlot_ = ctx.window->stateSlot(identity + ".caret", [] { return std::any(Caret{}); });
  }
  Size sizeThatFits(ProposedSize p) override {
    std::string t = text_.get();
    double w = std::max(gfx::TextLayout(t, style_).size().width, gfx::TextLayout(o_.placeholder, style_).size().width) + 1;
    double h = gfx::TextLayout("Ag", style_).size().height;
    if (p.width) w = std::min(w, std::max(0.0, *p.width));
    return {w, h};
  }
  void draw(gfx::Canvas& c) override {
    std::string t = text_.get();
    Color fg = env->get(foregroundKey);
    c.save();
    c.clip(gfx::Path::rect(frame));
    if (t.empty()) {
      gfx::TextLayout ph(o_.placeholder, style_, frame.width);
      c.drawText(ph, {frame.x, frame.midY() - ph.size().height / 2}, fg.withAlpha(fg.alpha * 0.45));
    }
    gfx::TextLayout layout(t, style_);
    Size s = layout.size();
    // Keep the caret (at the end) in view when the text is wider than the field.
    double x = frame.x + std::min(0.0, frame.width - s.width - 1);
    double y = frame.midY() - gfx::TextLayout("Ag", style_).size().height / 2;
    if (!t.empty()) c.drawText(layout, {x, y}, fg);
    if (isFocused() && env->get(showsCaretKey)) {
      size_t at = caret();
      double cx = at == 0 ? x : x + gfx::TextLayout(t.substr(0, at), style_).size().width;
      c.fill(gfx::Path::rect({cx, y, 1, style_.font.size * 1.2}), fg);
    }
    c.restore();
  }
  bool isInteractive() const override { return true; }
  bool isEnabled() const override { return env->get(enabledKey); }
  bool isFocused() const override { return o_.focused && o_.focused.get(); }
  void takeFocus() override {
    if (o_.focused && !o_.focused.get()) o_.focused.set(true);
  }
  bool keyDown(const KeyEvent& e) override {
    switch (e.key) {
      case Key::returnKey:
      case Key::keypadEnter:
        if (o_.onSubmit) o_.onSubmit();
        return true;
      case Key::escape:
        if (o_.onCancel) o_.onCancel();
        return true;
      case Key::backspace:
      case Key::deleteForward: {
        std::string t = text_.get();
        size_t at = caret();
        size_t from = e.key == Key::backspace ? previousBoundary(t, at) : at;
        size_t to = e.key == Key::backspace ? at : nextBoundary(t, at);
        if (from < to) {
          t.erase(from, to - from);
          setText(t, from);
        }
        return true;
      }
      case Key::left: setCaret(previousBoundary(text_.get(), caret())); return true;
      case Key::right: setCaret(nextBoundary(text_.get(), caret())); return true;
      case Key::home: setCaret(0); return true;
      case Key::end: setCaret(text_.get().size()); return true;
      default:
        return false;  // the window's shortcuts may want it
    }
  }
  void textInput(const std::string& utf8) override {
    std::string clean;
    for (char ch : utf8)
      if (ch != '\n' && ch != '\r') clean += ch;  // one line only
    if (clean.empty()) return;
    std::string t = text_.get();
    size_t at = caret();
    t.insert(at, clean);
    setText(t, at + clean.size());
  }

private:
  size_t caret() const {
    std::string t = text_.get();
    if (!caretSlot_) return t.size();
    const Caret& c = *std::any_cast<Caret>(&caretSlot_->value);
    return c.text == t ? std::min(c.index, t.size()) : t.size();
  }
  void setCaret(size_t index) {
    if (caretSlot_) caretSlot_->value = Caret{text_.get(), index};
  }
  void setText(const std::string& t, size_t index) {
    text_.set(t);
    if (caretSlot_) caretSlot_->value = Caret{t, index};
  }

  Binding<std::string> text_;
  TextFieldOptions o_;
  gfx::TextStyle style_;
  std::shared_ptr<StateSlot> caretSlot_;
};

}  // namespace

View Button(std::function<void()> action, View label) {
  return View(std::make_shared<ButtonNode>(std::move(action), label.shared()));
}

View TextField(Binding<std::string> text, TextFieldOptions options) {
  return View(std::make_shared<TextFieldNode>(std::move(text), std::move(options)));
}

}  // namespace morvo::ui
