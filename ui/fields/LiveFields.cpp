#include "ui/fields/LiveFields.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/dispatch/Dispatch.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/Stepper.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using namespace ui;

std::string liveNumberText(double x) {
    if (std::isfinite(x) && x == std::round(x) && std::fabs(x) < 1e9) return cformat("%.0f", x + 0.0);
    return cformat("%g", x);
}

std::optional<double> readLiveNumber(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return readNumber(s);
}

std::optional<std::int64_t> readLiveCount(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    size_t digitsFrom = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == digitsFrom) return std::nullopt;
    for (size_t i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::string s(text);
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return std::int64_t(v);
}

namespace {

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

View labelColumn(const std::string& text, double width) {
    return Text(text).font(10).frame(width, std::nullopt, Alignment::leading());
}

}  // namespace

View LiveNumberField::view() const {
    LiveNumberField f = *this;
    return Component([f](BuildContext& bc) -> View {
        double v = f.value.get();
        auto text = bc.state("text", liveNumberText(v));  // filled when first shown
        auto seen = bc.state("seen", v);
        if (!sameNumber(seen.get(), v)) {
            // The value changed (typed or from outside): keep a text that already
            // reads as it, so a half-typed "1." stays as typed.
            seen.set(v);
            auto typed = readLiveNumber(text.get());
            if (!typed || *typed != v) text.set(liveNumberText(v));
        }
        Binding<std::string> box{[text] { return text.get(); },
                                 [text, value = f.value](const std::string& t) {
                                     text.set(t);
                                     if (auto x = readLiveNumber(t)) value.set(*x);
                                 }};
        MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        std::vector<View> row{
            labelColumn(f.label, f.labelWidth).foreground(MorvoTheme::palette(a).fg1),
            morvoField(TextField(box, {.expands = true}).accessibilityLabel(f.label)).frame({.maxWidth = infinity})};
        if (!f.unit.empty())
            row.push_back(Text(f.unit).font(9).foreground(MorvoInk{MorvoInk::Role::tertiary}.resolve(a)));
        return HStack(std::move(row));
    });
}

View LiveCountField::view() const {
    LiveCountField f = *this;
    return Component([f](BuildContext& bc) -> View {
        std::int64_t v = f.value.get();
        auto text = bc.state("text", std::to_string(v));
        auto seen = bc.state("seen", v);
        if (seen.get() != v) {
            seen.set(v);
            auto typed = readLiveCount(text.get());
            if (!typed || *typed != v) text.set(std::to_string(v));
        }
        Binding<std::string> box{[text] { return text.get(); },
                                 [text, f](const std::string& t) {
                                     text.set(t);
                                     if (auto n = readLiveCount(t)) f.value.set(std::clamp(*n, f.lower, f.upper));
                                 }};
        MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        return HStack(
            {labelColumn(f.label, f.labelWidth).foreground(MorvoTheme::palette(a).fg1),
             morvoField(TextField(box, {.alignment = HAlign::trailing, .expands = true}).accessibilityLabel(f.label))
                 .frame(48, std::nullopt),
             Stepper(f.value, f.lower, f.upper, 1).environment(colorSchemeKey, colorScheme(a))});
    });
}

View CommitButton::view() const {
    CommitButton b = *this;
    return Component([b](BuildContext& bc) -> View {
        std::weak_ptr<Window*> window = bc.window() ? bc.window()->handle() : std::weak_ptr<Window*>();
        auto press = [window, action = b.action] {
            // End editing first, so every field has handed over its last text;
            // the action runs on a later turn, after those bindings have landed.
            if (auto w = window.lock()) (*w)->clearFocus();
            mainQueue().post([action] {
                if (action) action();
            });
        };
        return Button(press, Text(b.title)).accessibilityLabel(b.title);
    });
}

}  // namespace morvo
