#include "platform/ui/controls/Controls.h"

#include <cmath>

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

class ButtonNode final : public Node {
public:
    ButtonNode(std::function<void()> action, std::shared_ptr<Node> label) : action_(std::move(action)), label_(label) {
        children.push_back(std::move(label));
    }
    const char* kind() const override { return "Button"; }
    void resolve(ResolveContext& ctx) override {
        // The surrounding button style draws the face from the label and the state.
        if (const ButtonStyle& style = ctx.env->get(buttonStyleKey)) {
            bool pressed = ctx.window && ctx.window->isPressed(ctx.path);
            children[0] = style({View(label_), pressed, ctx.env->get(enabledKey), ctx.env}).shared();
        }
        Node::resolve(ctx);
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    Node* hitTest(Point p) override { return hitTesting && acceptsPointer(*this, p) ? this : nullptr; }
    void click() override {
        if (action_) action_();
    }

private:
    std::function<void()> action_;
    std::shared_ptr<Node> label_;
};

// Steps over whole UTF-8 characters.
size_t previousBoundary(const std::string& s, size_t i) {
    while (i > 0 && (static_cast<unsigned char>(s[--i]) & 0xC0) == 0x80) {}
    return i;
}
size_t nextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Where the caret and the selection stand, and in which text: when the text
// changes from outside (a field filled afresh), the caret goes to its end.
struct Caret {
    std::string text;
    TextSelection selection;
    bool wasFocused = false;
};

class TextFieldNode final : public Node {
public:
    TextFieldNode(Binding<std::string> text, TextFieldOptions o) : text_(std::move(text)), o_(std::move(o)) {
        pointerStyle = PointerStyle::iBeam;
    }
    const char* kind() const override { return "TextField"; }

    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!o_.focused && ctx.window) {
            auto slot = ctx.window->stateSlot(identity + ".focus", [] { return std::any(false); });
            o_.focused = {[slot] { return *std::any_cast<bool>(&slot->value); },
                          [slot, w = ctx.window](const bool& v) {
                              slot->value = v;
                              w->setNeedsUpdate();
                          }};
        }
        style_ = {env->get(fontKey)};
        if (!ctx.window) return;
        caretSlot_ = ctx.window->stateSlot(identity + ".caret", [] { return std::any(Caret{}); });
        Caret& c = caretState();
        bool focused = isFocused();
        if (focused && !c.wasFocused) {
            // Gaining the focus: the owner's selection, else all of the text.
            std::string t = text_.get();
            std::optional<TextSelection> wanted = o_.selection ? o_.selection.get() : std::nullopt;
            TextSelection sel =
                wanted ? TextSelection{std::min(wanted->anchor, t.size()), std::min(wanted->caret, t.size())}
                       : TextSelection{0, t.size()};
            c = Caret{t, sel, true};
            ctx.window->claimFocus(identity);
        }
        c.wasFocused = focused;
    }
    Size sizeThatFits(ProposedSize p) override {
        std::string t = text_.get();
        double w =
            std::max(gfx::TextLayout(t, style_).size().width, gfx::TextLayout(o_.placeholder, style_).size().width) + 1;
        double h = gfx::TextLayout("Ag", style_).size().height;
        if (o_.expands && p.width && std::isfinite(*p.width)) w = *p.width;
        if (p.width) w = std::min(w, std::max(0.0, *p.width));
        return {w, h};
    }
    void draw(gfx::Canvas& c) override {
        std::string t = text_.get();
        Color fg = env->get(foregroundKey);
        c.save();
        c.clip(gfx::Path::rect(frame));
        double lineHeight = gfx::TextLayout("Ag", style_).size().height;
        double y = frame.midY() - lineHeight / 2;
        if (t.empty()) {
            gfx::TextLayout ph(o_.placeholder, style_, frame.width);
            c.drawText(ph, {textX(ph.size().width), frame.midY() - ph.size().height / 2},
                       fg.withAlpha(fg.alpha * 0.45));
        }
        gfx::TextLayout layout(t, style_);
        double x = textX(layout.size().width);
        auto offsetAt = [&](size_t i) { return i == 0 ? 0.0 : gfx::TextLayout(t.substr(0, i), style_).size().width; };
        TextSelection sel = selection();
        if (isFocused() && !sel.isEmpty()) {
            double x0 = x + offsetAt(sel.start()), x1 = x + offsetAt(sel.end());
            c.fill(gfx::Path::rect({x0, y, x1 - x0, lineHeight}), env->get(selectionColorKey));
        }
        if (!t.empty()) c.drawText(layout, {x, y}, fg);
        if (isFocused() && sel.isEmpty() && env->get(showsCaretKey))
            c.fill(gfx::Path::rect({x + offsetAt(sel.caret), y, 1, style_.font.size * 1.2}), fg);
        c.restore();
    }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    bool isFocused() const override { return o_.focused && o_.focused.get(); }
    bool acceptsFocus() const override { return true; }
    std::string text() const { return text_.get(); }
    void takeFocus() override {
        if (o_.focused && !o_.focused.get()) o_.focused.set(true);
    }
    void resignFocus() override {
        if (o_.focused && o_.focused.get()) o_.focused.set(false);
    }
    // A click puts the insertion point at the end, over the selection that
    // gaining the focus made.
    void click() override { setSelection(TextSelection::insertionPoint(text_.get().size())); }
    bool keyDown(const KeyEvent& e) override {
        if (o_.onKey && o_.onKey(e)) return true;
        std::string t = text_.get();
        TextSelection sel = selection();
        bool extend = e.modifiers.shift;
        // Moves the caret; without Shift a selection collapses first.
        auto move = [&](size_t to, std::optional<size_t> collapseTo) {
            if (extend)
                setSelection({sel.anchor, to});
            else if (!sel.isEmpty() && collapseTo)
                setSelection(TextSelection::insertionPoint(*collapseTo));
            else
                setSelection(TextSelection::insertionPoint(to));
        };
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
            size_t from = sel.start(), to = sel.end();
            if (sel.isEmpty()) {
                from = e.key == Key::backspace ? previousBoundary(t, sel.caret) : sel.caret;
                to = e.key == Key::backspace ? sel.caret : nextBoundary(t, sel.caret);
            }
            if (from < to) {
                t.erase(from, to - from);
                setText(t, TextSelection::insertionPoint(from));
            }
            return true;
        }
        case Key::left:
            move(previousBoundary(t, sel.caret), sel.start());
            return true;
        case Key::right:
            move(nextBoundary(t, sel.caret), sel.end());
            return true;
        case Key::home:
        case Key::up:
            move(0, std::nullopt);
            return true;
        case Key::end:
        case Key::down:
            move(t.size(), std::nullopt);
            return true;
        case Key::character:
            if (e.modifiers.ctrl && (e.character == 'a' || e.character == 'A')) {
                setSelection({0, t.size()});
                return true;
            }
            return false;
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
        TextSelection sel = selection();
        t.replace(sel.start(), sel.end() - sel.start(), clean);
        setText(t, TextSelection::insertionPoint(sel.start() + clean.size()));
    }

private:
    double textX(double textWidth) const {
        switch (o_.alignment) {
        case HAlign::trailing:
            return frame.maxX() - textWidth - 1;
        case HAlign::center:
            return frame.midX() - textWidth / 2;
        case HAlign::leading:
            break;
        }
        // Keep the caret (at the end) in view when the text is wider than the field.
        return frame.x + std::min(0.0, frame.width - textWidth - 1);
    }
    Caret& caretState() const { return *std::any_cast<Caret>(&caretSlot_->value); }
    TextSelection selection() const {
        std::string t = text_.get();
        if (!caretSlot_) return TextSelection::insertionPoint(t.size());
        const Caret& c = caretState();
        if (c.text != t) return TextSelection::insertionPoint(t.size());
        return {std::min(c.selection.anchor, t.size()), std::min(c.selection.caret, t.size())};
    }
    void setSelection(TextSelection sel) {
        if (caretSlot_) caretState() = Caret{text_.get(), sel, caretState().wasFocused};
        if (o_.selection) o_.selection.set(sel);
    }
    void setText(const std::string& t, TextSelection sel) {
        text_.set(t);
        if (caretSlot_) caretState() = Caret{t, sel, caretState().wasFocused};
        if (o_.selection) o_.selection.set(sel);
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

std::optional<std::string> fieldTextOf(const Node& node) {
    auto* f = dynamic_cast<const TextFieldNode*>(&node);
    return f ? std::optional(f->text()) : std::nullopt;
}

View TextField(Binding<std::string> text, TextFieldOptions options) {
    return View(std::make_shared<TextFieldNode>(std::move(text), std::move(options)));
}

}  // namespace morvo::ui
