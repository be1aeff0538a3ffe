#include "platform/ui/controls/FormControls.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"

namespace morvo::ui {

double controlFontSize(ControlSize size) {
    switch (size) {
        case ControlSize::small: return 11;
        case ControlSize::mini: return 9;
        case ControlSize::regular: break;
    }
    return 13;
}

double controlHeight(ControlSize size) {
    switch (size) {
        case ControlSize::small: return 19;
        case ControlSize::mini: return 15;
        case ControlSize::regular: break;
    }
    return 22;
}

namespace {

ColorScheme schemeOf(const Environment& env) { return env.get(colorSchemeKey); }

ControlSize sizeOf(const std::shared_ptr<const Environment>& env) {
    return env ? env->get(controlSizeKey) : ControlSize::regular;
}

gfx::Path tickPath(Rect r) {
    gfx::Path p;
    p.moveTo({r.x + r.width * 0.22, r.y + r.height * 0.52});
    p.lineTo({r.x + r.width * 0.42, r.y + r.height * 0.72});
    p.lineTo({r.x + r.width * 0.78, r.y + r.height * 0.3});
    return p;
}

// The pop-up button of a menu picker: a click opens the menu under itself.
class PopUpNode final : public Node {
public:
    PopUpNode(std::shared_ptr<Node> face, std::function<Menu()> items) : items_(std::move(items)) {
        children.push_back(std::move(face));
    }
    const char* kind() const override { return "PopUpButton"; }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    Node* hitTest(Point p) override { return hitTesting && acceptsPointer(*this, p) ? this : nullptr; }
    void click() override {
        if (window) popUpMenu(*window, items_(), frame);
    }

private:
    std::function<Menu()> items_;
};

// The slider draws itself from the range it reads at that moment.
class SliderNode final : public Node {
public:
    SliderNode(Binding<double> value, SliderRange range) : value_(std::move(value)), range_(std::move(range)) {}
    const char* kind() const override { return "Slider"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (ctx.window) focus_ = ctx.window->stateSlot(identity + ".focus", [] { return std::any(false); });
    }
    Size sizeThatFits(ProposedSize p) override {
        double w = p.width && std::isfinite(*p.width) ? std::max(0.0, *p.width) : 120;
        return {w, controlHeight(sizeOf(env)) - 2};
    }
    void draw(gfx::Canvas& c) override {
        const SystemInks& k = systemInks(schemeOf(*env));
        bool enabled = env->get(enabledKey);
        double t = fraction();
        double thumb = thumbDiameter();
        double left = frame.x + thumb / 2, span = std::max(0.0, frame.width - thumb);
        double cy = frame.midY();
        Rect track{frame.x + 1, cy - 2, std::max(0.0, frame.width - 2), 4};
        c.fill(gfx::Path::capsule(track), k.controlBorder);
        double x = left + span * t;
        Rect filled{track.x, track.y, std::max(0.0, x - track.x), track.height};
        if (filled.width > 0) c.fill(gfx::Path::capsule(filled), enabled ? k.accent : k.tertiary);
        Rect knob{x - thumb / 2, cy - thumb / 2, thumb, thumb};
        c.fill(gfx::Path::ellipse(knob), Color{255, 255, 255, 1});
        c.strokeInside(gfx::Path::ellipse(knob), k.controlBorder, 1);
    }
    bool isInteractive() const override { return true; }
    bool isEnabled() const override { return env->get(enabledKey); }
    Node* hitTest(Point p) override { return hitTesting && frame.contains(p) ? this : nullptr; }
    bool acceptsFocus() const override { return true; }
    bool isFocused() const override { return focus_ && std::any_cast<bool>(focus_->value); }
    void takeFocus() override { setFocus(true); }
    void resignFocus() override { setFocus(false); }
    bool handleEvent(const InputEvent& e) override {
        using K = InputEvent::Kind;
        if (e.kind != K::down && e.kind != K::drag && e.kind != K::up) return false;
        auto [lo, hi] = range_();
        if (!(hi > lo)) return true;  // nothing to move along; the press is still this view's
        double thumb = thumbDiameter();
        double span = frame.width - thumb;
        double t = span > 0 ? std::clamp((e.location.x - frame.x - thumb / 2) / span, 0.0, 1.0) : 0;
        value_.set(lo + t * (hi - lo));
        return true;
    }
    bool keyDown(const KeyEvent& key) override {
        int dir = key.key == Key::right || key.key == Key::up ? 1 : key.key == Key::left || key.key == Key::down ? -1 : 0;
        if (dir == 0 || key.modifiers.any()) return false;
        auto [lo, hi] = range_();
        if (!(hi > lo)) return true;
        value_.set(std::clamp(value_.get() + dir * (hi - lo) / 20, lo, hi));
        return true;
    }

private:
    double thumbDiameter() const { return controlHeight(sizeOf(env)) - 4; }
    double fraction() const {
        auto [lo, hi] = range_();
        if (!(hi > lo)) return 0;
        double v = value_.get();
        return std::isfinite(v) ? std::clamp((v - lo) / (hi - lo), 0.0, 1.0) : 0;
    }
    void setFocus(bool on) {
        if (!focus_ || std::any_cast<bool>(focus_->value) == on) return;
        focus_->value = on;
    }
    Binding<double> value_;
    SliderRange range_;
    std::shared_ptr<StateSlot> focus_;
};

class ProgressNode final : public Node {
public:
    ProgressNode(double value, std::optional<Color> tint) : value_(value), tint_(tint) {}
    const char* kind() const override { return "ProgressView"; }
    Size sizeThatFits(ProposedSize p) override {
        double w = p.width && std::isfinite(*p.width) ? std::max(0.0, *p.width) : 120;
        return {w, 6};
    }
    void draw(gfx::Canvas& c) override {
        const SystemInks& k = systemInks(schemeOf(*env));
        Rect track{frame.x, frame.midY() - 3, frame.width, 6};
        c.fill(gfx::Path::capsule(track), k.controlBorder);
        double t = std::isfinite(value_) ? std::clamp(value_, 0.0, 1.0) : 0;
        Rect done{track.x, track.y, track.width * t, track.height};
        if (done.width > 0) c.fill(gfx::Path::capsule(done), tint_.value_or(k.accent));
    }

private:
    double value_;
    std::optional<Color> tint_;
};

View checkboxFace(const std::string& label, bool on, bool enabled, ControlSize size, ColorScheme scheme) {
    const SystemInks& k = systemInks(scheme);
    double box = size == ControlSize::mini ? 10 : size == ControlSize::small ? 12 : 14;
    View square = on ? ZStack({Fill(shapes::roundedRect(3), k.accent),
                               Stroke(customShape(tickPath), Color{255, 255, 255, 1},
                                      gfx::StrokeStyle{1.6, gfx::LineCap::round, gfx::LineJoin::round})})
                     : ZStack({Fill(shapes::roundedRect(3), k.fieldFill),
                               StrokeBorder(shapes::roundedRect(3), k.controlBorder, 1)});
    return HStack({square.frame(box, box).opacity(enabled ? 1 : 0.5),
                   Text(label).font(controlFontSize(size)).foreground(enabled ? k.primary : k.tertiary)},
                  6)
        .contentShape([](Rect r) { return gfx::Path::rect(r); });
}

}  // namespace

ButtonStyle linkButtonStyle(ColorScheme scheme) {
    return [scheme](const ButtonConfiguration& c) {
        const SystemInks& k = systemInks(scheme);
        return c.label.font(controlFontSize(sizeOf(c.env)))
            .foreground(c.isEnabled ? k.accent : k.tertiary)
            .opacity(c.isPressed ? 0.7 : 1)
            .pointerStyle(PointerStyle::pointingHand);
    };
}

View Toggle(std::string label, Binding<bool> isOn, ToggleStyle style) {
    return Component([=](BuildContext& bc) -> View {
        bool on = isOn.get();
        bool enabled = bc.env().get(enabledKey);
        ControlSize size = bc.env().get(controlSizeKey);
        ColorScheme scheme = bc.env().get(colorSchemeKey);
        auto flip = [isOn] { isOn.set(!isOn.get()); };
        View button = style == ToggleStyle::checkbox
                          ? Button(flip, checkboxFace(label, on, enabled, size, scheme))
                          : Button(flip, Text(label))
                                .environment(buttonStyleKey,
                                             systemBorderedStyle(scheme, on ? std::optional<Color>(systemInks(scheme).accent)
                                                                            : std::nullopt));
        return button.accessibilityLabel(label).accessibilityValue(on ? "on" : "off");
    });
}

View Picker(std::string label, std::vector<PickerOption> choices, Binding<std::string> selection,
            PickerOptions options) {
    return Component([=](BuildContext& bc) -> View {
        const SystemInks& k = systemInks(bc.env().get(colorSchemeKey));
        ControlSize size = bc.env().get(controlSizeKey);
        bool enabled = bc.env().get(enabledKey);
        double fontSize = controlFontSize(size), height = controlHeight(size);
        std::string current = selection.get();
        std::string currentLabel;
        for (const auto& c : choices)
            if (c.value == current) currentLabel = c.label;

        View control;
        if (options.style == PickerStyle::menu) {
            auto items = [choices, selection] {
                std::vector<PickerChoice> list;
                for (const auto& c : choices) list.push_back({c.label, c.value});
                Menu menu = menuPicker(list, selection.get(), [selection](const std::string& v) { selection.set(v); });
                for (size_t i = 0; i < menu.size(); ++i) menu[i].enabled = choices[i].enabled;
                return menu;
            };
            View face = HStack({Text(currentLabel).frame({.maxWidth = infinity, .alignment = Alignment::leading()}),
                                Symbol("chevron.up.chevron.down").font(fontSize - 3)},
                               4)
                            .font(fontSize)
                            .foreground(enabled ? k.primary : k.tertiary)
                            .padding(Insets{2, 8, 2, 6})
                            .frame({.minHeight = height})
                            .background(Fill(shapes::roundedRect(5), k.controlFill))
                            .overlay(StrokeBorder(shapes::roundedRect(5), k.controlBorder, 1).allowsHitTesting(false));
            if (options.width) face = face.frame(*options.width, std::nullopt);
            else face = face.fixedSize(true, false);
            control = View(std::make_shared<PopUpNode>(face.shared(), items));
        } else {
            std::vector<View> segments;
            for (const auto& c : choices) {
                bool selected = c.value == current;
                View content = c.symbol.empty() ? Text(c.label) : Symbol(c.symbol);
                bool segEnabled = enabled && c.enabled;
                View face = content.font(fontSize)
                                .foreground(segEnabled ? k.primary : k.tertiary)
                                .padding(Insets{2, 10, 2, 10})
                                .frame({.maxWidth = options.width ? std::optional<double>(infinity) : std::nullopt,
                                        .minHeight = height - 2})
                                .background(selected ? Fill(shapes::roundedRect(4), k.fieldFill)
                                                     : Fill(shapes::roundedRect(4), Color{0, 0, 0, 0}));
                std::string value = c.value;
                segments.push_back(Button([selection, value] { selection.set(value); }, face)
                                       .disabled(!c.enabled)
                                       .accessibilityLabel(c.label)
                                       .accessibilityValue(selected ? "selected" : ""));
            }
            control = HStack(segments, 2)
                          .padding(1)
                          .background(Fill(shapes::roundedRect(5), k.controlFill));
            if (options.width) control = control.frame(*options.width, std::nullopt);
        }
        control = control.accessibilityValue(currentLabel);
        if (options.style == PickerStyle::menu) control = control.accessibilityLabel(label);
        else control = control.testId(label);
        if (options.labelHidden) return control;
        return HStack({Text(label).font(fontSize), control}, 8);
    });
}

View Slider(Binding<double> value, SliderRange range) {
    return View(std::make_shared<SliderNode>(std::move(value), std::move(range)));
}

View ProgressView(double value, std::optional<Color> tint) {
    return View(std::make_shared<ProgressNode>(value, tint));
}

View Divider() {
    return Component([](BuildContext& bc) -> View {
        const SystemInks& k = systemInks(bc.env().get(colorSchemeKey));
        return ColorFill(k.quaternary).frame({.maxWidth = infinity, .minHeight = 1, .maxHeight = 1});
    });
}

View LabeledContent(std::string label, View content) {
    return HStack({Text(label), Spacer(), content}, 8);
}

}  // namespace morvo::ui
