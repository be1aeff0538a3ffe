#include "ui/window/WorkspaceTabs.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/ChromeSurface.h"
#include "ui/ribbon/RibbonLabel.h"

namespace morvo {

using namespace ui;
using gfx::FontWeight;
using MorvoTheme::Palette;
using Side = MorvoTheme::Side;

std::string_view sideTitle(Side side) {
    switch (side) {
    case Side::parts:
        return "Parts";
    case Side::architecture:
        return "Architecture";
    case Side::electrical:
        return "Electrical";
    case Side::board:
        return "Board";
    }
    return "Parts";
}

std::string inCapitals(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isSelectedTab(const ShellTab& tab, const ShellTab& current) { return tab.name == current.name; }

bool isEnabledTab(const ShellTab& tab, const std::function<bool(const ShellTab&)>& isEnabled) {
    if (!tab.mode) return false;
    return !isEnabled || isEnabled(tab);
}

std::string tabTooltip(const ShellTab& tab) { return tab.coming.value_or(tab.name); }

bool carriesGuideRing(const ShellTab& tab, const std::optional<std::string>& guideTarget) {
    return guideTarget && *guideTarget == tab.name;
}

std::optional<std::string> hoverAfterExit(const std::optional<std::string>& hovered, const std::string& tab) {
    if (hovered && *hovered == tab) return std::nullopt;
    return hovered;
}

BrowserToggleLook browserToggleLook(bool shown) {
    if (shown) return {"sidebar.squares.left", "Hide the browser and give the width back to the model", "Hide browser"};
    return {"sidebar.squares.leading", "Show the browser", "Show browser"};
}

namespace {

constexpr const char* kUnderlineSpace = "workspaceTabs.underline";

View sideButton(const Palette& p, Side side, std::function<void()> onGoHome) {
    std::string title = inCapitals(sideTitle(side));
    View face = HStack({Text(title, {.tracking = 0.66}).font(11, FontWeight::semibold),
                        Symbol("chevron.down").font(8, FontWeight::bold)},
                       6)
                    .foreground(p.fg1)
                    .padding(Insets::horizontal(10))
                    .frame(std::nullopt, 26)
                    .background(ZStack({Fill(shapes::roundedRect(6), p.panel),
                                        StrokeBorder(shapes::roundedRect(6), p.lineStrong, 1)}));
    return Button(onGoHome ? std::move(onGoHome) : [] {}, face)
        .help(kSideButtonTooltip)
        .accessibilityLabel(title)
        .testId("workspaceTabs.side");
}

View tab(const WorkspaceTabs& strip, const ShellTab& t, const Palette& p, const MorvoTheme::Accent& accent,
         const State<std::optional<std::string>>& hovered) {
    bool selected = isSelectedTab(t, strip.current);
    bool enabled = isEnabledTab(t, strip.isEnabled);
    bool hoveredHere = hovered.get() && *hovered.get() == t.name;
    Color ink = selected ? accent.base : p.fg2;

    View label = HStack({Symbol(t.symbol).font(10.5, FontWeight::medium).symbolBounce(hoveredHere ? "in" : "out"),
                         Text(inCapitals(t.name), {.tracking = 0.77}).font(11, FontWeight::semibold)},
                        6)
                     .foreground(ink)
                     .padding(Insets::horizontal(12))
                     .frame({.maxHeight = infinity});
    if (selected)
        label = label.overlay(ColorFill(accent.base)
                                  .frame(std::nullopt, 2)
                                  .matchedGeometry("underline", kUnderlineSpace)
                                  .allowsHitTesting(false)
                                  .testId("workspaceTabs.underline"),
                              Alignment::bottom());

    auto onPick = strip.onPick;
    ShellTab picked = t;
    std::string name = t.name;
    View button = Button(
                      [enabled, onPick, picked] {
                          if (enabled && onPick) onPick(picked);
                      },
                      label)
                      .onHover([hovered, name](bool inside) {
                          if (inside)
                              hovered.set(name);
                          else
                              hovered.set(hoverAfterExit(hovered.get(), name));
                      })
                      .help(tabTooltip(t))
                      .accessibilityLabel(t.name);
    if (selected) button = button.accessibilityValue("selected");
    View shown = button.disabled(!enabled)
                     .opacity(enabled ? 1 : kDisabledTabOpacity)
                     .testId("tab." + t.name)
                     .animation(Animation::standard(), selected ? "selected" : "plain");
    return withGuideRing(shown, carriesGuideRing(t, strip.guideTarget), strip.appearance, accent);
}

View browserToggle(const Palette& p, const MorvoTheme::Accent& accent, const Binding<bool>& shownFlag,
                   Window* window) {
    bool shown = shownFlag ? shownFlag.get() : false;
    BrowserToggleLook look = browserToggleLook(shown);
    View face = Symbol(look.symbol)
                    .font(13)
                    .foreground(p.fg2)
                    .frame(28, 26)
                    .background(Fill(shapes::roundedRect(6), shown ? accent.soft : Color{0, 0, 0, 0}));
    Binding<bool> flag = shownFlag;
    return Button(
               [flag, window] {
                   if (!flag) return;
                   withAnimation(window, Animation::standard(), [&] { flag.set(!flag.get()); });
               },
               face)
        .help(look.tooltip)
        .accessibilityLabel(look.label)
        .testId("workspaceTabs.browser");
}

}  // namespace

View WorkspaceTabs::view() const {
    WorkspaceTabs strip = *this;
    return Component([strip](BuildContext& bc) -> View {
        const Palette& p = MorvoTheme::palette(strip.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        auto hovered = bc.state<std::optional<std::string>>("hovered", std::nullopt);

        std::vector<View> row{sideButton(p, strip.side, strip.onGoHome).padding(Insets{0, 0, 0, 12})};
        for (const ShellTab& t : ShellTab::tabs(strip.side)) row.push_back(tab(strip, t, p, accent, hovered));
        row.push_back(Spacer(12));
        row.push_back(browserToggle(p, accent, strip.browserShown, bc.window()));

        View hairline = ColorFill(p.line).frame(std::nullopt, 1);
        View content = HStack(std::move(row), 4)
                           .padding(Insets::horizontal(12))
                           .frame(std::nullopt, kWorkspaceTabsHeight)
                           .animation(Animation::standard(), strip.current.name);
        return chromeSurface(content, strip.appearance)
            .overlay(hairline.allowsHitTesting(false), Alignment::bottom())
            .accessibilityLabel("Workspaces")
            .testId("workspaceTabs");
    });
}

}  // namespace morvo
