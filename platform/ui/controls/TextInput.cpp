// The one view behind every text input: the plain field, the secure field
// and the multi-line editor share this node and the editing engine; the
// number field is a plain field over its own text.

#include <algorithm>
#include <cmath>

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/text/LocaleNumber.h"
#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/controls/TextEditing.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/core/Clipboard.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::ui {

namespace {

constexpr const char* kBullet = "\xE2\x80\xA2";  // •
constexpr std::size_t kBulletBytes = 3;
constexpr double kBlinkPeriod = 1.0;  // on for the first half after each change

enum class InputKind { line, secure, multiLine };

// One editing session of one field, kept in its window under the field's
// identity: it lives from gaining the focus to losing it.
struct Session {
    TextEditing editing;
    bool active = false;
    std::string textAtFocus;  // put back when losing the focus changes nothing
    double scrollX = 0, scrollY = 0;
    double lastActivity = 0;
    bool blinkPending = false;
    bool caretMoved = false;   // scroll it into view at the next layout
    int pressClicks = 1;       // of the press a drag continues
    TextSelection pressed;     // what that press selected
};

class TextInputNode final : public Node {
public:
    TextInputNode(Binding<std::string> text, TextFieldOptions o, InputKind kind)
        : text_(std::move(text)), o_(std::move(o)), kind_(kind) {
        pointerStyle = PointerStyle::iBeam;
    }
    const char* kind() const override {
        return kind_ == InputKind::secure ? "SecureField" : kind_ == InputKind::multiLine ? "TextEditor" : "TextField";
    }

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
        slot_ = ctx.window->stateSlot(identity + ".caret", [this] {
            Session s;
            s.editing = TextEditing({}, kind_ == InputKind::multiLine);
            return std::any(std::move(s));
        });
        Session& s = session();
        bool focused = isFocused();
        if (focused && !s.active) {
            begin(s);
        } else if (!focused && s.active) {
            end(s);
        } else if (s.active && o_.updates == FieldUpdate::everyKeystroke) {
            // Changed from outside while editing (a field filled afresh): the caret goes to the end.
            std::string t = text_.get();
            if (t != s.editing.text()) {
                s.editing.reset(t, TextSelection::insertionPoint(t.size()));
                s.caretMoved = true;
            }
        }
    }

    Size sizeThatFits(ProposedSize p) override {
        double lineHeight = this->lineHeight();
        if (kind_ == InputKind::multiLine) {
            double w = p.width && std::isfinite(*p.width) ? std::max(0.0, *p.width) : 200;
            double h = p.height && std::isfinite(*p.height) ? std::max(0.0, *p.height)
                                                           : std::max(lineHeight, layout(shown().text, w).size().height);
            return {w, h};
        }
        double w = std::max(gfx::TextLayout(shown().text, style_).size().width,
                            gfx::TextLayout(o_.placeholder, style_).size().width) +
                   1;
        if (o_.expands && p.width && std::isfinite(*p.width)) w = *p.width;
        if (p.width) w = std::min(w, std::max(0.0, *p.width));
        return {w, lineHeight};
    }

    void place(Rect f) override {
        Node::place(f);
        if (slot_ && session().active && session().caretMoved) {
            session().caretMoved = false;
            scrollToCaret(session());
        }
    }

    void draw(gfx::Canvas& c) override {
        Shown v = shown();
        Color fg = env->get(foregroundKey);
        gfx::TextLayout l = layout(v.text, frame.width);
        Point origin = textOrigin(l);
        c.save();
        c.clip(gfx::Path::rect(frame));
        if (v.text.empty()) {
            std::optional<double> width;
            if (kind_ == InputKind::multiLine) width = frame.width;
            gfx::TextLayout ph(o_.placeholder, style_, width);
            Point at = kind_ == InputKind::multiLine ? frame.origin() : textOrigin(ph);
            c.drawText(ph, at, fg.withAlpha(fg.alpha * 0.45));
        }
        bool editing = slot_ && session().active;
        TextSelection sel = editing ? session().editing.selection() : TextSelection{};
        if (editing && !sel.isEmpty() && !v.composing)
            for (Rect r : l.rangeRects(v.toShown(sel.start()), v.toShown(sel.end())))
                c.fill(gfx::Path::rect(r.offset(origin.x, origin.y)), env->get(selectionColorKey));
        if (!v.text.empty()) c.drawText(l, origin, fg);
        if (v.composing)
            for (Rect r : l.rangeRects(v.compositionStart, v.compositionEnd))
                c.fill(gfx::Path::rect({origin.x + r.x, origin.y + r.maxY() - 1.5, r.width, 1}), fg);
        if (editing && (sel.isEmpty() || v.composing) && env->get(showsCaretKey)) {
            Session& s = session();
            double now = env->get(clockKey)->now();
            double phase = std::fmod(std::max(0.0, now - s.lastActivity), kBlinkPeriod);
            if (phase < kBlinkPeriod / 2) {
                Rect r = l.caretRect(v.caret);
                c.fill(gfx::Path::rect({origin.x + r.x, origin.y + r.y, 1, r.height}), fg);
            }
            scheduleBlink(s, phase < kBlinkPeriod / 2 ? kBlinkPeriod / 2 - phase : kBlinkPeriod - phase);
        }
        c.restore();
    }

    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    bool isFocused() const override { return o_.focused && o_.focused.get(); }
    bool acceptsFocus() const override { return true; }
    bool takesTextInput() const override { return true; }
    void takeFocus() override {
        if (o_.focused && !o_.focused.get()) o_.focused.set(true);
    }
    void resignFocus() override {
        if (o_.focused && o_.focused.get()) o_.focused.set(false);
        if (slot_ && session().active) end(session());
    }

    // What the field shows as plain text: a secure field its still form.
    std::string plainText() const {
        std::string t = slot_ && session().active ? session().editing.text() : text_.get();
        return kind_ == InputKind::secure ? secureStillText(t) : t;
    }

    std::optional<Rect> textInputRect() const override {
        if (!slot_ || !session().active) return std::nullopt;
        Shown v = shown();
        gfx::TextLayout l = layout(v.text, frame.width);
        Point origin = textOrigin(l);
        Rect r = l.caretRect(v.caret);
        return Rect{origin.x + r.x, origin.y + r.y, 1, r.height};
    }

    bool handleEvent(const InputEvent& e) override {
        if (!slot_ || !isEnabled()) return false;
        Session& s = session();
        switch (e.kind) {
        case InputEvent::Kind::down: {
            if (e.button != PointerButton::left) return false;
            // The click that starts editing puts the caret after the text,
            // as the field always has; later clicks place it where they land.
            bool starting = !s.active;
            if (starting) begin(s);
            std::size_t at = starting ? s.editing.text().size() : indexAt(e.location);
            s.pressClicks = std::max(1, e.clicks);
            if (s.pressClicks >= 3) {
                s.editing.selectAll();
            } else if (s.pressClicks == 2) {
                s.editing.select(s.editing.wordAt(at));
            } else {
                s.editing.moveTo(at, e.modifiers.shift);
            }
            s.pressed = s.editing.selection();
            changed(s, false);
            return true;
        }
        case InputEvent::Kind::drag: {
            if (!s.active) return false;
            std::size_t at = indexAt(e.location);
            if (s.pressClicks == 1) {
                s.editing.select({s.pressed.anchor, s.editing.boundaryAtOrBefore(at)});
            } else if (s.pressClicks == 2) {
                // Whole words from the pressed one to the one under the pointer.
                TextSelection word = s.editing.wordAt(at);
                if (word.start() < s.pressed.start())
                    s.editing.select({s.pressed.end(), word.start()});
                else
                    s.editing.select({s.pressed.start(), word.end()});
            }
            changed(s, false);
            return true;
        }
        case InputEvent::Kind::up:
        case InputEvent::Kind::click:
            return true;
        case InputEvent::Kind::scroll: {
            if (kind_ != InputKind::multiLine) return false;
            double content = layout(shown().text, frame.width).size().height;
            double room = std::max(0.0, content - frame.height);
            if (room <= 0) return false;
            double step = e.precise ? e.delta.y : e.delta.y * lineHeight() * 3;
            s.scrollY = std::clamp(s.scrollY - step, 0.0, room);
            if (window) window->setNeedsUpdate();
            return true;
        }
        default:
            return false;
        }
    }

    bool keyDown(const KeyEvent& e) override {
        if (o_.onKey && o_.onKey(e)) return true;
        if (!slot_) return false;
        Session& s = session();
        if (!s.active) begin(s);
        TextEditing& t = s.editing;
        const Modifiers& m = e.modifiers;
        bool multi = kind_ == InputKind::multiLine;
        if (t.composition()) {
            // The input method owns the keys while it composes.
            return e.key != Key::character || !m.ctrl;
        }
        switch (e.key) {
        case Key::returnKey:
        case Key::keypadEnter:
            if (multi) return edit(s, t.type("\n"));
            submit(s);
            return true;
        case Key::escape:
            if (o_.onCancel) o_.onCancel();
            if (o_.leavesOnEscape) resignFocus();
            return true;
        case Key::backspace:
            return edit(s, t.deleteBackward(m.ctrl));
        case Key::deleteForward:
            return edit(s, t.deleteForward(m.ctrl));
        case Key::left:
            t.moveLeft(m.shift, m.ctrl);
            return moved(s);
        case Key::right:
            t.moveRight(m.shift, m.ctrl);
            return moved(s);
        case Key::home:
            t.moveTo(multi && !m.ctrl ? t.lineStart(t.selection().caret) : 0, m.shift);
            return moved(s);
        case Key::end:
            t.moveTo(multi && !m.ctrl ? t.lineEnd(t.selection().caret) : t.text().size(), m.shift);
            return moved(s);
        case Key::up:
        case Key::down:
            if (multi)
                t.moveTo(verticalStep(e.key == Key::up), m.shift);
            else
                t.moveTo(e.key == Key::up ? 0 : t.text().size(), m.shift);
            return moved(s);
        case Key::character: {
            if (!m.ctrl || m.alt) return false;
            char32_t c = e.character >= 'A' && e.character <= 'Z' ? e.character + 32 : e.character;
            switch (c) {
            case 'a':
                t.selectAll();
                return moved(s);
            case 'c':
                copy(s);
                return true;
            case 'x':
                if (kind_ == InputKind::secure || t.selection().isEmpty()) return true;
                copy(s);
                return edit(s, t.deleteSelection());
            case 'v':
                if (auto board = env->get(clipboardKey)) return edit(s, t.paste(board->text()));
                return true;
            case 'z':
                return edit(s, m.shift ? t.redo() : t.undo());
            case 'y':
                return edit(s, t.redo());
            default:
                return false;  // the window's shortcuts may want it
            }
        }
        default:
            return false;
        }
    }

    void textInput(const std::string& utf8) override {
        if (!slot_) return;
        Session& s = session();
        if (!s.active) begin(s);
        edit(s, s.editing.commit(utf8));
    }

    void textEditing(const std::string& utf8, int cursor) override {
        // A secret is typed key by key: nothing is composed where it could be seen.
        if (!slot_ || kind_ == InputKind::secure) return;
        Session& s = session();
        if (!s.active) begin(s);
        s.editing.compose(utf8, cursor);
        changed(s, false);
    }

private:
    // The text as drawn, and where the engine's offsets fall in it.
    struct Shown {
        std::string text;
        std::size_t caret = 0;
        bool composing = false;
        std::size_t compositionStart = 0, compositionEnd = 0;
        std::size_t removedStart = 0, removedEnd = 0;  // the selection a composition stands in for
        std::vector<std::size_t> stops;                // secure: the secret's character boundaries
        std::size_t toShown(std::size_t i) const {
            if (!stops.empty()) {
                auto it = std::lower_bound(stops.begin(), stops.end(), i);
                return std::size_t(it - stops.begin()) * kBulletBytes;
            }
            if (!composing || i < removedStart) return i;
            if (i < removedEnd) return compositionStart;
            return i - (removedEnd - removedStart) + (compositionEnd - compositionStart);
        }
        std::size_t fromShown(std::size_t d) const {
            if (!stops.empty()) return stops[std::min(stops.size() - 1, (d + kBulletBytes / 2) / kBulletBytes)];
            if (!composing || d < compositionStart) return d;
            if (d < compositionEnd) return removedStart;
            return d - (compositionEnd - compositionStart) + (removedEnd - removedStart);
        }
    };

    Shown shown() const {
        Shown v;
        bool active = slot_ && session().active;
        std::string t = active ? session().editing.text() : text_.get();
        if (kind_ == InputKind::secure) {
            v.stops = active ? session().editing.stops().cursor : textStops(t).cursor;
            for (std::size_t i = 1; i < v.stops.size(); ++i) v.text += kBullet;
            v.caret = active ? v.toShown(session().editing.selection().caret) : v.text.size();
            return v;
        }
        v.text = t;
        if (!active) {
            v.caret = t.size();
            return v;
        }
        const TextEditing& e = session().editing;
        TextSelection sel = e.selection();
        v.caret = sel.caret;
        if (const auto& comp = e.composition()) {
            v.composing = true;
            v.removedStart = sel.start();
            v.removedEnd = sel.end();
            v.text.replace(sel.start(), sel.end() - sel.start(), comp->text);
            v.compositionStart = sel.start();
            v.compositionEnd = sel.start() + comp->text.size();
            // The input method's cursor counts characters into the composition.
            std::size_t at = 0;
            for (int k = 0; k < comp->cursor && at < comp->text.size(); ++k) {
                ++at;
                while (at < comp->text.size() && (static_cast<unsigned char>(comp->text[at]) & 0xC0) == 0x80) ++at;
            }
            v.caret = v.compositionStart + at;
        }
        return v;
    }

    double lineHeight() const { return gfx::TextLayout("Ag", style_).size().height; }

    gfx::TextLayout layout(const std::string& text, double width) const {
        if (kind_ == InputKind::multiLine)
            return gfx::TextLayout(gfx::AttributedText{{gfx::TextRun{text, style_.font}}}, std::max(1.0, width));
        return gfx::TextLayout(text, style_);
    }

    // Where the laid-out text's top-left corner goes in the window.
    Point textOrigin(const gfx::TextLayout& l) const {
        double scrollX = 0, scrollY = 0;
        if (slot_) {
            scrollX = session().scrollX;
            scrollY = session().scrollY;
        }
        if (kind_ == InputKind::multiLine) return {frame.x, frame.y - scrollY};
        double w = l.size().width;
        double y = frame.midY() - lineHeight() / 2;
        if (w + 1 > frame.width) return {frame.x - scrollX, y};
        switch (o_.alignment) {
        case HAlign::trailing: return {frame.maxX() - w - 1, y};
        case HAlign::center: return {frame.midX() - w / 2, y};
        case HAlign::leading: break;
        }
        return {frame.x, y};
    }

    std::size_t indexAt(Point p) const {
        Shown v = shown();
        gfx::TextLayout l = layout(v.text, frame.width);
        Point origin = textOrigin(l);
        return v.fromShown(l.indexAt({p.x - origin.x, p.y - origin.y}));
    }

    // The caret one line up or down, keeping its x where the lines allow.
    std::size_t verticalStep(bool up) const {
        const TextEditing& t = session().editing;
        gfx::TextLayout l = layout(t.text(), frame.width);
        Rect r = l.caretRect(t.selection().caret);
        double y = up ? r.y - r.height / 2 : r.maxY() + r.height / 2;
        if (y < 0) return 0;
        if (y > l.size().height) return t.text().size();
        return l.indexAt({r.x, y});
    }

    void scrollToCaret(Session& s) {
        Shown v = shown();
        gfx::TextLayout l = layout(v.text, frame.width);
        Rect caret = l.caretRect(v.caret);
        Size content = l.size();
        if (kind_ == InputKind::multiLine) {
            if (caret.y < s.scrollY) s.scrollY = caret.y;
            if (caret.maxY() > s.scrollY + frame.height) s.scrollY = caret.maxY() - frame.height;
            s.scrollY = std::clamp(s.scrollY, 0.0, std::max(0.0, content.height - frame.height));
            return;
        }
        double room = std::max(0.0, content.width + 1 - frame.width);
        if (caret.x < s.scrollX) s.scrollX = caret.x;
        if (caret.x + 1 > s.scrollX + frame.width) s.scrollX = caret.x + 1 - frame.width;
        s.scrollX = std::clamp(s.scrollX, 0.0, room);
    }

    void scheduleBlink(Session& s, double delay) {
        if (s.blinkPending || !window) return;
        s.blinkPending = true;
        std::weak_ptr<Window*> w = window->handle();
        auto slot = slot_;
        runAfter(delay + 0.001, [w, slot] {
            std::any_cast<Session>(&slot->value)->blinkPending = false;
            if (auto alive = w.lock()) (*alive)->setNeedsUpdate();
        });
    }

    Session& session() const { return *std::any_cast<Session>(&slot_->value); }
    double now() const { return env ? env->get(clockKey)->now() : 0; }

    void begin(Session& s) {
        std::string t = text_.get();
        std::optional<TextSelection> wanted = o_.selection ? o_.selection.get() : std::nullopt;
        TextSelection sel = wanted ? *wanted
                            : o_.selectsAllOnFocus ? TextSelection{0, t.size()}
                                                   : TextSelection::insertionPoint(t.size());
        s.editing.reset(t, {std::min(sel.anchor, t.size()), std::min(sel.caret, t.size())});
        s.active = true;
        s.textAtFocus = t;
        s.scrollX = s.scrollY = 0;
        s.caretMoved = true;
        s.lastActivity = now();
        if (window) window->claimFocus(identity);
        if (o_.onFocusChange) o_.onFocusChange(true);
    }

    void end(Session& s) {
        s.active = false;
        s.editing.compose({}, 0);
        std::string edited = s.editing.text();
        if (o_.onFocusLoss == FocusLoss::changeNothing) {
            if (text_.get() != s.textAtFocus) text_.set(s.textAtFocus);
        } else if (o_.updates == FieldUpdate::onCommit && text_.get() != edited) {
            text_.set(edited);
        }
        if (o_.onFocusChange) o_.onFocusChange(false);
    }

    void submit(Session& s) {
        std::string edited = s.editing.text();
        if (o_.updates == FieldUpdate::onCommit && text_.get() != edited) text_.set(edited);
        s.textAtFocus = edited;  // what was submitted is kept whatever losing the focus does
        s.editing.breakTypingRun();
        if (o_.onSubmit) o_.onSubmit();
        if (o_.leavesOnReturn) resignFocus();
    }

    void copy(Session& s) {
        // A secret never reaches the clipboard.
        if (kind_ == InputKind::secure || s.editing.selection().isEmpty()) return;
        if (auto board = env->get(clipboardKey)) board->setText(s.editing.selectedText());
    }

    void changed(Session& s, bool textChanged) {
        s.lastActivity = now();
        if (textChanged && o_.updates == FieldUpdate::everyKeystroke) text_.set(s.editing.text());
        if (o_.selection) o_.selection.set(s.editing.selection());
        scrollToCaret(s);
        s.caretMoved = true;  // again once the new text has its frame
        if (window) window->setNeedsUpdate();
    }
    bool edit(Session& s, bool textChanged) {
        changed(s, textChanged);
        return true;
    }
    bool moved(Session& s) { return edit(s, false); }

    Binding<std::string> text_;
    TextFieldOptions o_;
    InputKind kind_;
    gfx::TextStyle style_;
    std::shared_ptr<StateSlot> slot_;
};

// The looks other than plain put the field in the rounded-border box.
View dressed(View field, const Binding<std::string>& text, FieldLook look) {
    if (look == FieldLook::plain) return field;
    return Component([field, text, look](BuildContext& bc) {
        ColorScheme scheme = bc.env().get(colorSchemeKey);
        if (look == FieldLook::roundedBorder) return RoundedBorderField(field, scheme);
        const SystemInks& k = systemInks(scheme);
        std::vector<View> row{Symbol("magnifyingglass").font(11).foreground(k.secondary),
                              field.frame({.maxWidth = infinity, .alignment = Alignment::leading()})};
        if (!text.get().empty())
            row.push_back(Button([text] { text.set(std::string()); },
                                 Symbol("xmark.circle.fill").font(11).foreground(k.tertiary))
                              .accessibilityLabel("Clear"));
        return RoundedBorderField(HStack(std::move(row), 4), scheme);
    });
}

}  // namespace

std::optional<std::string> fieldTextOf(const Node& node) {
    auto* f = dynamic_cast<const TextInputNode*>(&node);
    return f ? std::optional(f->plainText()) : std::nullopt;
}

View TextField(Binding<std::string> text, TextFieldOptions options) {
    FieldLook look = options.look;
    if (look == FieldLook::search) options.expands = true;
    return dressed(View(std::make_shared<TextInputNode>(text, std::move(options), InputKind::line)), text, look);
}

View SecureField(Binding<std::string> secret, TextFieldOptions options) {
    FieldLook look = options.look;
    return dressed(View(std::make_shared<TextInputNode>(secret, std::move(options), InputKind::secure)), secret,
                   look == FieldLook::search ? FieldLook::roundedBorder : look);
}

std::string secureStillText(std::string_view secret) {
    if (secret.empty()) return "\xE2\x80\x94";  // —
    std::string out;
    for (int i = 0; i < 10; ++i) out += kBullet;
    return out;
}

View TextEditor(Binding<std::string> text, TextEditorOptions options) {
    TextFieldOptions o{.placeholder = options.placeholder, .focused = options.focused};
    o.selectsAllOnFocus = false;
    return View(std::make_shared<TextInputNode>(std::move(text), std::move(o), InputKind::multiLine));
}

View NumberField(Binding<double> value, NumberFieldOptions o) {
    return Component([value, o](BuildContext& bc) {
        LocaleNumber numbers{bc.env().get(decimalSeparatorKey)};
        // The text as typed while an edit is open; none shows the value.
        auto typed = bc.state("typed", std::optional<std::string>());
        auto ownFocus = bc.state("focused", false);
        Binding<bool> focused = o.focused ? o.focused : ownFocus.binding();
        auto commit = [typed, value, numbers] {
            if (auto t = typed.get()) {
                if (auto x = numbers.read(*t)) value.set(*x);
                typed.set(std::nullopt);
            }
        };
        Binding<std::string> box{
            [typed, value, numbers, o] {
                return typed.get().value_or(numbers.format(value.get(), o.minFractionDigits, o.maxFractionDigits));
            },
            [typed, value, numbers, o](const std::string& t) {
                typed.set(t);
                if (o.updates == FieldUpdate::everyKeystroke)
                    if (auto x = numbers.read(t)) value.set(*x);
            }};
        TextFieldOptions fo{.placeholder = o.placeholder,
                            .focused = focused,
                            .onSubmit =
                                [commit, onSubmit = o.onSubmit] {
                                    commit();
                                    if (onSubmit) onSubmit();
                                },
                            .alignment = o.alignment,
                            .expands = o.expands};
        fo.onFocusChange = [commit](bool on) {
            if (!on) commit();
        };
        return TextField(box, fo);
    });
}

}  // namespace morvo::ui
