#include "ui/commands/CommandRail.h"

#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/ChromeSurface.h"
#include "ui/ribbon/RibbonLabel.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;
using MorvoTheme::Palette;

double railPanelWidth(bool expanded, bool hovering) {
    return expanded || hovering ? kRailExpandedWidth : kRailCollapsedWidth;
}

double railFootprintWidth(bool expanded) { return expanded ? kRailExpandedWidth : kRailCollapsedWidth; }

std::string railCaption(MorvoTheme::Side side) {
    switch (side) {
    case MorvoTheme::Side::parts:
        return "PARTS";
    case MorvoTheme::Side::architecture:
        return "ARCHITECTURE";
    case MorvoTheme::Side::electrical:
        return "ELECTRICAL";
    case MorvoTheme::Side::board:
        return "BOARD";
    }
    return "PARTS";
}

RailRows railRows(const CommandRail& rail) {
    RailRows rows;
    rows.home = {RailRow::Kind::home,
                 "house",
                 std::nullopt,
                 "Home",
                 rail.atHome ? "The start screen — your work is still open" : "The start screen; your work stays open",
                 rail.atHome};
    if (!rail.atHome) {
        for (const ShellTab& tab : ShellTab::tabs(rail.side)) {
            RailRow row{RailRow::Kind::tab, tab.symbol, tab.hue, tab.name, tab.coming ? *tab.coming : tab.name};
            row.selected = tab.name == rail.current.name;
            row.enabled = tab.mode.has_value() && (!rail.isEnabled || rail.isEnabled(tab));
            row.tab = tab;
            row.guideRing = rail.guideTarget && *rail.guideTarget == tab.name;
            rows.tabs.push_back(std::move(row));
        }
        bool treeShown = rail.browserShown && rail.browserShown.get();
        rows.bottom.push_back(
            {RailRow::Kind::tree, treeShown ? "sidebar.squares.left" : "sidebar.squares.leading", std::nullopt,
             treeShown ? "Hide tree" : "Show tree",
             treeShown ? "Hide the document's tree and give the width back to the model" : "Show the document's tree"});
        if (rail.historyShown) {
            bool shown = rail.historyShown->get();
            rows.bottom.push_back(
                {RailRow::Kind::history, "clock.arrow.circlepath", std::nullopt, "History",
                 shown ? "Hide the document's history"
                       : "Show the document's history — every checkpoint and milestone, to restore or compare",
                 shown});
        }
    }
    bool expanded = rail.expanded && rail.expanded.get();
    rows.bottom.push_back({RailRow::Kind::collapse, expanded ? "sidebar.leading" : "sidebar.trailing", std::nullopt,
                           expanded ? "Collapse" : "Expand", expanded ? "Collapse the rail" : "Expand the rail"});
    return rows;
}

RailHover::RailHover(Scheduler schedule) : schedule_(std::move(schedule)) {
    if (!schedule_) schedule_ = [](double seconds, std::function<void()> work) { return runAfter(seconds, work); };
}

void RailHover::set(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    if (onChange) onChange(hovering);
}

void RailHover::cancelPending() {
    if (pending_) pending_->cancel();
    pending_.reset();
}

void RailHover::pointer(std::optional<double> y, bool expanded) {
    if (expanded) return;
    if (!y || *y <= kRailHoverBand) {
        cancelPending();
        set(false);
        return;
    }
    if (hovering_ || pending_) return;
    std::weak_ptr<RailHover*> self = self_;
    pending_ = schedule_(kRailHoverDelay, [self] {
        if (auto alive = self.lock()) {
            RailHover& hover = **alive;
            hover.pending_.reset();
            hover.set(true);
        }
    });
}

void RailHover::close() {
    cancelPending();
    set(false);
}

namespace {

const Animation kMotion = Animation::standard();

struct RowLook {
    const Palette& palette;
    Appearance appearance;
    MorvoTheme::Accent accent;
    bool showsTitle;
    std::string indicatorSpace;
};

View rowView(const RailRow& row, const RowLook& look, std::function<void()> action) {
    const Palette& p = look.palette;
    Color symbolInk = row.hue ? MorvoTheme::hueInk(*row.hue, look.appearance) : p.fg2;
    std::vector<View> parts{Symbol(row.symbol, symbolInk).font(13, FontWeight::medium).frame(17, 17)};
    if (look.showsTitle)
        parts.push_back(Text(row.title, {.tracking = -0.13, .color = row.selected ? p.fg1 : p.fg2})
                            .font(13, FontWeight::medium)
                            .fixedSize()
                            .testId(row.title + " title"));
    View label = HStack(std::move(parts), 10)
                     .frame({.maxWidth = infinity, .minHeight = 35, .maxHeight = 35, .alignment = Alignment::leading()})
                     .padding(Insets::horizontal(10))
                     .background(Fill(shapes::roundedRect(9), row.selected ? p.active : Color{0, 0, 0, 0}));
    // The indicator glides between Home and the tabs. The History row can be
    // selected at the same time, so its indicator keeps an identity of its
    // own: two views of one identity would fight over one frame.
    std::string indicatorId =
        row.kind == RailRow::Kind::home || row.kind == RailRow::Kind::tab ? "rail" : "rail " + row.title;
    if (row.selected)
        label = label.overlay(Fill(shapes::capsule(), look.accent.base)
                                  .frame(2, 17)
                                  .matchedGeometry(indicatorId, look.indicatorSpace)
                                  .testId("rail indicator")
                                  .offset(-8, 0)
                                  .allowsHitTesting(false),
                              Alignment::leading());
    View button = Button(std::move(action), label)
                      .disabled(!row.enabled)
                      .help(row.help)
                      .accessibilityLabel(row.title)
                      .accessibilityValue(row.selected ? "selected" : "")
                      .opacity(row.enabled ? 1 : kRailDisabledOpacity)
                      .testId("rail row " + row.title)
                      .animation(kMotion, row.selected ? "selected" : "");
    if (row.kind == RailRow::Kind::tab) button = withGuideRing(button, row.guideRing, look.appearance, look.accent);
    return button;
}

}  // namespace

View CommandRail::view() const {
    CommandRail rail = *this;
    return Component([rail](BuildContext& bc) -> View {
        std::shared_ptr<RailHover> hover = bc.state("hover", std::make_shared<RailHover>()).get();
        std::weak_ptr<Window*> window = bc.window() ? bc.window()->handle() : std::weak_ptr<Window*>();
        auto hoverOpen = rail.hoverOpen;
        hover->onChange = [window, hoverOpen](bool open) {
            auto alive = window.lock();
            Window* w = alive ? *alive : nullptr;
            withAnimation(w, kMotion, [&] {
                if (w) w->setNeedsUpdate();
                if (hoverOpen) hoverOpen->set(open);
            });
        };

        bool expanded = rail.expanded && rail.expanded.get();
        bool hovering = hover->hovering();
        bool open = expanded || hovering;
        const Palette& p = MorvoTheme::palette(rail.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        RowLook look{p, rail.appearance, accent, open, bc.identity() + ".indicator"};
        Window* w = bc.window();
        auto animated = [w](std::function<void()> change) {
            return [w, change] { withAnimation(w, kMotion, change); };
        };

        RailRows rows = railRows(rail);
        std::vector<View> items;
        items.push_back(rowView(rows.home, look, [goHome = rail.onGoHome] {
            if (goHome) goHome();
        }));
        items.push_back(ColorFill(p.line)
                            .frame(std::nullopt, 1)
                            .padding(Insets::horizontal(4))
                            .padding(Insets{6, 0, 8, 0})
                            .testId("rail divider"));
        if (!rail.atHome) {
            View caption = Text(railCaption(rail.side), {.tracking = 1.2, .color = p.fg4})
                               .font(10, FontWeight::semibold)
                               .fixedSize()
                               .padding(Insets{0, 10, 8, 10})
                               // Never widens the column: collapsed, it runs on unseen past the edge.
                               .frame({.minWidth = 0, .maxWidth = infinity, .alignment = Alignment::leading()})
                               .opacity(open ? 1 : 0)
                               .testId("rail caption");
            if (open) caption = caption.accessibilityLabel(railCaption(rail.side));
            items.push_back(caption);
            for (const RailRow& row : rows.tabs) {
                ShellTab tab = *row.tab;
                auto onPick = rail.onPick;
                items.push_back(rowView(row, look, [onPick, tab] {
                    if (onPick) onPick(tab);
                }));
            }
        }
        items.push_back(Spacer(0));
        for (const RailRow& row : rows.bottom) {
            std::function<void()> action;
            switch (row.kind) {
            case RailRow::Kind::tree:
                action = animated([b = rail.browserShown] {
                    if (b) b.set(!b.get());
                });
                break;
            case RailRow::Kind::history:
                action = animated([b = *rail.historyShown] { b.set(!b.get()); });
                break;
            default:
                action = animated([b = rail.expanded, hover] {
                    if (b) b.set(!b.get());
                    hover->close();
                });
                break;
            }
            items.push_back(rowView(row, look, action));
        }

        double width = railPanelWidth(expanded, hovering);
        auto expandedBinding = rail.expanded;
        View panel =
            VStack(std::move(items), 3, HAlign::leading)
                .padding(Insets{10, 8, 10, 8})
                .frame(width, std::nullopt, Alignment::leading())
                .frame({.maxHeight = infinity, .alignment = Alignment{HAlign::leading, VAlign::top}})
                .background(chromeSurface(ColorFill(accent.tint), rail.appearance))
                .overlay(ColorFill(p.glassBorder).frame(1, std::nullopt).allowsHitTesting(false), Alignment::trailing())
                .animation(kMotion, std::to_string(int(width)))
                .onContinuousHover([hover, expandedBinding](std::optional<Point> at) {
                    bool isExpanded = expandedBinding && expandedBinding.get();
                    hover->pointer(at ? std::optional<double>(at->y) : std::nullopt, isExpanded);
                })
                .testId("rail panel");
        return panel.frame(railFootprintWidth(expanded), std::nullopt, Alignment{HAlign::leading, VAlign::top})
            .testId("rail");
    });
}

}  // namespace morvo
