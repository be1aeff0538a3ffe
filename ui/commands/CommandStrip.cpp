#include "ui/commands/CommandStrip.h"

#include "platform/digest/Digest.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/CustomLayout.h"
#include "platform/ui/present/Popover.h"
#include "ui/commands/ChromeSurface.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;
using MorvoTheme::Palette;

StripGroup::StripGroup(std::string name, std::function<View()> content)
    : name(std::move(name)), content(std::move(content)), id(randomUuidText()) {}

std::vector<StripGroup> hiddenGroups(const std::vector<StripGroup>& groups, StripFit fit) {
    if (!fit.overflowing || fit.count < 0 || size_t(fit.count) >= groups.size()) return {};
    return {groups.begin() + fit.count, groups.end()};
}

std::string moreHelpText(const std::vector<StripGroup>& hidden) {
    if (hidden.empty()) return {};
    std::string names;
    for (const auto& g : hidden) names += (names.empty() ? "" : ", ") + g.name;
    return std::to_string(hidden.size()) + " more: " + names;
}

RibbonDensity compactDensity(Appearance appearance) {
    return appearance == Appearance::dark ? RibbonDensity::icons : RibbonDensity::tight;
}

View StripCaption(std::string name, const Palette& palette) {
    View title = Text(name, {.tracking = 0.8, .minimumScaleFactor = 0.7, .allowsTightening = true})
                     .font(10, FontWeight::semibold);
    View chevron = Symbol("chevron.down").font(7, FontWeight::bold);
    return HStack({title, chevron}, 3).foreground(palette.fg3).frame(std::nullopt, 20).testId("caption " + name);
}

namespace {

View groupView(const StripGroup& g, const Palette& p) {
    View content = g.content ? g.content() : EmptyView();
    return VStack({content.frame({.maxHeight = infinity}), StripCaption(g.name, p)}, 0)
        .padding(Insets{6, 6, 0, 6})
        .overlay(ColorFill(p.line).frame(1, std::nullopt).allowsHitTesting(false), Alignment::trailing())
        .testId("group " + g.name);
}

View row(const std::vector<StripGroup>& groups, const Palette& p, RibbonDensity density, const std::string& id) {
    std::vector<View> views;
    for (const auto& g : groups) views.push_back(groupView(g, p));
    return HStack(views, 0, VAlign::top).environment(RibbonDensityKey, density).testId(id);
}

// The hidden groups side by side, each under its name, at full density.
View morePopoverContent(const std::vector<StripGroup>& hidden, const Palette& p) {
    std::vector<View> columns;
    for (const auto& g : hidden) {
        View name = Text(g.name, {.tracking = 0.8}).font(10, FontWeight::semibold, "JetBrains Mono").foreground(p.fg4);
        columns.push_back(VStack({name, g.content ? g.content() : EmptyView()}, 6, HAlign::leading)
                              .padding(Insets{8, 10, 8, 10})
                              .testId("more group " + g.name));
    }
    // The popover's groups draw their labels in full; no tooltip host reaches in
    // here (its key arrives with the tooltip layer and is removed then).
    return HStack(columns, 0, VAlign::top).padding(4).environment(RibbonDensityKey, RibbonDensity::full);
}

}  // namespace

View CommandStrip::view() const {
    CommandStrip strip = *this;
    return Component([strip](BuildContext& bc) -> View {
        auto fit = bc.state("fit", StripFit{});
        auto showingMore = bc.state("showingMore", false);
        const Palette& p = MorvoTheme::palette(strip.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        RibbonDensity compact = compactDensity(strip.appearance);

        std::vector<View> renderings{row(strip.groups, p, RibbonDensity::full, "strip.full"),
                                     row(strip.groups, p, compact, "strip.compact")};
        for (const auto& g : strip.groups)
            renderings.push_back(
                groupView(g, p).environment(RibbonDensityKey, compact).testId("strip.group " + g.name));
        auto ladder = std::make_shared<StripLadder>(kStripMoreWidth, true, fit.binding());
        View band = LayoutContainer(ladder, std::move(renderings))
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
                        .padding(Insets::horizontal(kStripInset))
                        .frame({.maxWidth = infinity,
                                .minHeight = kStripHeight,
                                .maxHeight = kStripHeight,
                                .alignment = {HAlign::leading, VAlign::top}});

        std::vector<StripGroup> hidden = hiddenGroups(strip.groups, fit.get());
        bool any = !hidden.empty();
        View face = HStack({Symbol("ellipsis").font(13, FontWeight::medium),
                            Text(std::to_string(hidden.size()), {.monospacedDigits = true})
                                .testId("more.count")
                                .font(11, FontWeight::semibold)},
                           4)
                        .padding(Insets::horizontal(7))
                        .frame(std::nullopt, 34)
                        .foreground(p.fg2)
                        .background(ZStack({Fill(shapes::roundedRect(9), p.hover),
                                            StrokeBorder(shapes::roundedRect(9), p.line, 1)}));
        auto toggle = [showingMore] { showingMore.set(!showingMore.get()); };
        View more = Button(toggle, face).disabled(!any).help(moreHelpText(hidden)).accessibilityLabel("More");
        more = popover(more, showingMore.binding(), [hidden, p] { return morePopoverContent(hidden, p); },
                       {.arrowEdge = ArrowEdge::bottom, .testId = "strip.more"})
                   .opacity(any ? 1 : 0)
                   .padding(Insets{0, 0, 0, 8});

        return band.overlay(more, Alignment::trailing())
            .background(chromeSurface(ColorFill(accent.tint), strip.appearance))
            .overlay(ColorFill(p.glassBorder).frame(std::nullopt, 1).allowsHitTesting(false), Alignment::bottom())
            .clipped()
            .testId("strip");
    });
}

}  // namespace morvo
