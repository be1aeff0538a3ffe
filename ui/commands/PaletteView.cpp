#include <algorithm>
#include <memory>

#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/CommandPalette.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;
using MorvoTheme::Palette;

std::string paletteShortcutText() { return platformKeyText(kPaletteShortcut); }

int addPaletteShortcut(ShortcutTable& table, std::function<void()> toggle) {
    return table.add(*parseKeyChord(kPaletteShortcut), [toggle] {
        if (toggle) toggle();
        return true;
    });
}

namespace {

PaletteEmptyArt& installedEmptyArt() {
    static PaletteEmptyArt art;
    return art;
}

}  // namespace

void installPaletteEmptyArt(PaletteEmptyArt art) { installedEmptyArt() = std::move(art); }

std::string paletteEmptyText(std::string_view query) {
    return "Nothing matches \u201c" + std::string(query) + "\u201d";
}

std::string paletteAccessibilityLabel(const PaletteCommand& command) {
    if (!command.subtitle) return command.title;
    return command.title + " \u2014 " + *command.subtitle;
}

std::vector<PaletteCommand> PaletteSession::rows(const std::vector<PaletteCommand>& commands) const {
    std::vector<PaletteCommand> ranked = CommandPalette::rank(query_, commands);
    if (ranked.size() > kPaletteRowLimit) ranked.resize(kPaletteRowLimit);
    return ranked;
}

void PaletteSession::setQuery(std::string query) {
    if (query == query_) return;
    query_ = std::move(query);
    selection_ = 0;
}

void PaletteSession::down(const std::vector<PaletteCommand>& commands) {
    const std::size_t n = rows(commands).size();
    if (n == 0) return;
    selection_ = std::min(selection_ + 1, n - 1);
}

void PaletteSession::up() {
    if (selection_ > 0) --selection_;
}

bool PaletteSession::submit(const std::vector<PaletteCommand>& commands) const {
    const std::vector<PaletteCommand> shown = rows(commands);
    if (selection_ >= shown.size() || !shown[selection_].action) return false;
    shown[selection_].action();
    return true;
}

bool PaletteSession::key(const KeyEvent& e, const std::vector<PaletteCommand>& commands,
                         const std::function<void()>& onDismiss) {
    switch (e.key) {
    case Key::down:
        down(commands);
        return true;
    case Key::up:
        up();
        return true;
    case Key::returnKey:
    case Key::keypadEnter:
        submit(commands);
        return true;
    case Key::escape:
        if (onDismiss) onDismiss();
        return true;
    default:
        return false;
    }
}

void PaletteSession::shown(const std::string& initialQuery, const std::function<void()>& requestFocus,
                           const Later& later) {
    requestFocus();
    retry_.cancel();
    if (later) retry_ = later(kPaletteFocusRetry, requestFocus);
    if (query_.empty()) query_ = initialQuery;
}

namespace {

View rowView(const PaletteCommand& command, bool selected, const Palette& p, const MorvoTheme::Accent& accent) {
    std::vector<View> lines{Text(command.title, {.tracking = -0.13, .color = p.fg1}).font(13, FontWeight::medium)};
    if (command.subtitle) {
        if (selected)
            lines.push_back(RichText(gfx::AttributedText{{gfx::TextRun{*command.subtitle, {"Inter", 11}, p.fg3}}})
                                .fixedSize(false, true));
        else
            lines.push_back(Text(*command.subtitle, {.color = p.fg3}).font(11));
    }
    std::vector<View> items{
        Symbol(command.symbol, accent.base)
            .font(14)
            .frame(28, 28)
            .background(Fill(shapes::roundedRect(7), accent.soft)),
        VStack(std::move(lines), 1, HAlign::leading),
        Spacer(8),
    };
    if (selected)
        items.push_back(Text("\u21a9", {.color = p.fg3})
                            .font(10)
                            .frame({.minWidth = 18, .minHeight = 18})
                            .background(Fill(shapes::roundedRect(4), p.hover))
                            .overlay(StrokeBorder(shapes::roundedRect(4), p.lineStrong, 1))
                            .testId("palette return badge"));
    ShapeFn shape = shapes::roundedRect(9);
    return HStack(std::move(items), 12)
        .padding(Insets::horizontal(10))
        .frame({.maxWidth = infinity, .minHeight = 40, .alignment = Alignment::leading()})
        .background(Fill(shape, selected ? accent.soft : Color{0, 0, 0, 0}))
        .contentShape(shape.path);
}

}  // namespace

View CommandPalette::view() const {
    CommandPalette palette = *this;
    return Component([palette](BuildContext& bc) -> View {
        auto session = bc.state("session", std::make_shared<PaletteSession>()).get();
        State<bool> focused = bc.state("focused", false);
        const Palette& p = MorvoTheme::palette(palette.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        Window* window = bc.window();
        auto redraw = [window] {
            if (window) window->setNeedsUpdate();
        };

        const std::vector<PaletteCommand>& commands = palette.commands;
        auto onDismiss = palette.onDismiss;
        Binding<std::string> query{[session] { return session->query(); },
                                   [session, redraw](const std::string& typed) {
                                       session->setQuery(typed);
                                       redraw();
                                   }};
        TextFieldOptions field;
        field.placeholder = kPalettePlaceholder;
        field.focused = focused.binding();
        field.expands = true;
        field.onKey = [session, commands, onDismiss, redraw](const KeyEvent& e) {
            bool handled = session->key(e, commands, onDismiss);
            if (handled) redraw();
            return handled;
        };
        field.onSubmit = [session, commands] { session->submit(commands); };

        View header = HStack({Symbol("magnifyingglass", MorvoInk{MorvoInk::Role::tertiary}.resolve(palette.appearance)),
                              TextField(query, field).font(16).foreground(p.fg1).testId("palette field"),
                              Text("esc", {.color = MorvoInk{MorvoInk::Role::tertiary}.resolve(palette.appearance)})
                                  .font(9)
                                  .padding(Insets{2, 5, 2, 5})
                                  .background(Fill(shapes::roundedRect(4), Color{255, 255, 255, 0.08}))},
                             10)
                          .padding(Insets::horizontal(16))
                          .frame(std::nullopt, 50);

        std::vector<View> stack{header, ColorFill(p.line).frame(std::nullopt, 1).testId("palette divider")};
        const std::vector<PaletteCommand> shown = session->rows(commands);
        if (shown.empty()) {
            std::vector<View> empty;
            if (palette.appearance == Appearance::light) {
                const PaletteEmptyArt& art = installedEmptyArt();
                empty.push_back((art ? art() : ColorFill(Color{0, 0, 0, 0})).frame(180, 90).testId("palette empty art"));
            }
            Color ink = palette.appearance == Appearance::light ? p.fg3
                                                                : MorvoInk{MorvoInk::Role::secondary}.resolve(palette.appearance);
            empty.push_back(Text(paletteEmptyText(session->query()), {.color = ink}).font(12).testId("palette empty"));
            stack.push_back(VStack(std::move(empty), 10).padding(Insets{22, 0, 22, 0}).frame({.maxWidth = infinity}));
        } else {
            std::vector<View> rows;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const PaletteCommand& command = shown[i];
                auto action = command.action;
                rows.push_back(Button([action] { if (action) action(); },
                                      rowView(command, i == session->selection(), p, accent))
                                   .accessibilityElement()
                                   .accessibilityLabel(paletteAccessibilityLabel(command))
                                   .testId("palette row " + command.id));
            }
            stack.push_back(VStack(std::move(rows), 1).padding(6));
        }

        ShapeFn panelShape = shapes::roundedRect(16);
        View panel = VStack(std::move(stack), 0)
                         .frame(kPaletteWidth, std::nullopt)
                         .background(Fill(panelShape, p.glassRaised))
                         .overlay(StrokeBorder(panelShape, p.glassBorder, 1).allowsHitTesting(false));
        std::string initialQuery = palette.initialQuery;
        return MorvoTheme::shaded(MorvoTheme::shaded(panel, p.shadowNear), p.shadowFar)
            .onAppear([session, initialQuery, focused, redraw] {
                session->shown(
                    initialQuery, [focused] { focused.set(true); },
                    [](double seconds, std::function<void()> work) { return runAfter(seconds, std::move(work)); });
                redraw();
            })
            .testId("command palette");
    });
}

}  // namespace morvo
