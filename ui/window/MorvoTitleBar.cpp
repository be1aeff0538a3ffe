#include "ui/window/MorvoTitleBar.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/app/BetaSheet.h"
#include "ui/commands/ChromeSurface.h"

namespace morvo {

using namespace ui;
using gfx::FontWeight;
using MorvoTheme::Appearance;
using MorvoTheme::Palette;

gfx::Path brandMarkPath(gfx::Rect r) {
    double s = std::min(r.width, r.height) / 24;
    auto at = [&](double x, double y) { return gfx::Point{r.x + x * s, r.y + y * s}; };
    gfx::Path p = gfx::Path::circle(at(12, 12), 9 * s);
    p.append(gfx::Path::line(at(12, 3), at(12, 21)));
    p.append(gfx::Path::line(at(5, 12), at(19, 12)));
    return p;
}

gfx::Color saveDotColor(bool unsaved, Appearance a) {
    bool dark = a == Appearance::dark;
    return gfx::Color::fromHex(unsaved ? (dark ? "#ff9f0a" : "#ff9500") : (dark ? "#30d158" : "#28cd41"));
}

const KeyframeTrack& saveDotPop() {
    static const KeyframeTrack pop{1, {Keyframe::springTo(1.9, 0.14, Spring::withDuration(0.5, 0)),
                                       Keyframe::springTo(1.0, 0.35, Spring::withDuration(0.5, 0.3))}};
    return pop;
}

namespace {

// An icon button's face: the symbol by the 14-point font in a 30 × 30 square.
View iconButton(const Palette& p, const std::string& symbol, bool enabled, std::function<void()> action,
                const std::string& tooltip) {
    View face = Symbol(symbol)
                    .font(14)
                    .frame(30, 30)
                    .background(Fill(shapes::roundedRect(6), Color{0, 0, 0, 0}))
                    .foreground(enabled ? p.fg2 : p.fg4);
    return Button(std::move(action), face).disabled(!enabled).help(tooltip).accessibilityLabel(tooltip);
}

View brandButton(const Palette& p, const MorvoTheme::Accent& accent, std::function<void()> onGoHome) {
    gfx::StrokeStyle markStroke;
    markStroke.width = 1.6;
    markStroke.cap = gfx::LineCap::round;
    markStroke.join = gfx::LineJoin::round;
    View mark = ZStack({Fill(shapes::roundedRect(6), accent.base).frame(22, 22),
                        Stroke(customShape(brandMarkPath), p.accentForeground, markStroke).frame(14, 14)});
    View word = Text("Morvo", {.tracking = -0.13}).font(13, FontWeight::semibold).foreground(p.fg1);
    View face = HStack({mark, word}, 8).padding(Insets::horizontal(6)).frame({.maxHeight = infinity});
    return Button(std::move(onGoHome), face).help(kBrandTooltip).accessibilityLabel("Morvo");
}

View paletteButton(const Palette& p, std::function<void()> onOpenPalette) {
    View cap = Text(paletteKeyCap())
                   .font(11)
                   .padding(Insets::horizontal(4))
                   .frame(std::nullopt, 16)
                   .background(ZStack({Fill(shapes::roundedRect(4, false), p.panel),
                                       StrokeBorder(shapes::roundedRect(4, false), p.lineStrong, 1)}))
                   .testId("palette.keycap");
    View face = HStack({Symbol("magnifyingglass").font(12, FontWeight::medium), Text("Search commands").font(12),
                        Spacer(0), cap},
                       8)
                    .padding(Insets::horizontal(10))
                    .frame(250, 30)
                    .foreground(p.fg3)
                    .background(Fill(shapes::roundedRect(8), p.hover));
    return Button(std::move(onOpenPalette), face).help(paletteTooltip()).accessibilityLabel("Search commands");
}

}  // namespace

View MorvoTitleBar::view() const {
    MorvoTitleBar bar = *this;
    return Component([bar](BuildContext& bc) -> View {
        TitleBarDocument& doc = *bar.document;
        bc.observe(doc.changed());
        const Palette& p = MorvoTheme::palette(bar.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        double now = bc.env().get(clockKey)->now();

        auto naming = bc.state("naming", false);
        auto typedName = bc.state("typedName", std::string());
        auto nameFocused = bc.state("nameFocused", false);
        bool unsaved = doc.hasUnsavedChanges();

        auto withRename = [=](auto change) {
            return [=] {
                RenameState s{naming.get(), typedName.get(), nameFocused.get()};
                change(s);
                naming.set(s.naming);
                typedName.set(s.typedName);
                nameFocused.set(s.nameFocused);
            };
        };
        auto docPtr = bar.document;

        // Leading group.
        TitleBarButtons enabled = buttonEnablement(doc);
        View icons = HStack(
            {iconButton(p, "square.grid.2x2", true, bar.onGoHome, "Projects"),
             iconButton(p, "square.and.arrow.down", enabled.save, bar.onSave, "Save"),
             iconButton(
                 p, "arrow.uturn.backward", enabled.undo, [docPtr] { docPtr->undo(); }, "Undo"),
             iconButton(
                 p, "arrow.uturn.forward", enabled.redo, [docPtr] { docPtr->redo(); }, "Redo"),
             iconButton(
                 p, "clock.arrow.circlepath", true, [docPtr] { docPtr->setShowsHistory(!docPtr->showsHistory()); },
                 historyTooltip(doc.showsHistory()))
                 .testId("History")},
            2);
        // The pre-release badge, 2 points after the brand button.
        View betaBadge = BetaBadge{bar.appearance}.view().padding(Insets{0, 2, 0, 0});
        View leading = HStack({EmptyView().frame(bar.windowButtonsWidth, std::nullopt),
                               brandButton(p, accent, bar.onGoHome), betaBadge, icons.padding(Insets{0, 12, 0, 0})},
                              0)
                           .fixedSize(true, false)
                           .testId("leadingGroup");

        // The document chip.
        ChipName name = chipName(doc, naming.get());
        std::vector<View> chipRow{Symbol("cube").font(12).foreground(p.fg3)};
        if (name.kind == ChipName::Kind::field) {
            chipRow.push_back(TextField(typedName.binding(),
                                        {.placeholder = "Name",
                                         .focused = nameFocused.binding(),
                                         .onSubmit = withRename([docPtr, onRename = bar.onRename](RenameState& s) {
                                             commitRenaming(*docPtr, s, onRename);
                                         }),
                                         .onCancel = withRename([](RenameState& s) { cancelRenaming(s); })})
                                  .font(12, FontWeight::semibold)
                                  .foreground(p.fg1)
                                  .frame({.minWidth = 90, .alignment = Alignment::leading()})
                                  .testId("chip.field"));
        } else if (name.kind == ChipName::Kind::proposed) {
            chipRow.push_back(Text(name.text, {.truncation = gfx::Truncation::middle})
                                  .font(12, FontWeight::semibold)
                                  .foreground(p.fg3)
                                  .help(kProposedNameTooltip)
                                  .testId("chip.name"));
        } else {
            chipRow.push_back(Text(name.text, {.truncation = gfx::Truncation::middle})
                                  .font(12, FontWeight::semibold)
                                  .foreground(p.fg1)
                                  .testId("chip.name"));
            if (name.olderFileBadge)
                chipRow.push_back(Text(kOlderFileBadge)
                                      .font(10.5)
                                      .foreground(p.fg3)
                                      .fixedSize()
                                      .help(kOlderFileTooltip)
                                      .testId("chip.badge"));
        }
        // Each change of the unsaved flag pops the dot; the rest of the
        // readout moves on the standard curve and its text cross-fades.
        View dotFace = Fill(shapes::circle(), saveDotColor(unsaved, bar.appearance)).frame(6, 6).testId("saveDot");
        View dot = KeyframeAnimator(unsaved ? "unsaved" : "saved", saveDotPop(),
                                    [dotFace](double scale) { return dotFace.scaleEffect(scale); });
        std::string readout = readoutText(doc, now);
        chipRow.push_back(HStack({dot, Text(readout).font(12).crossFade(readout).testId("readout.text")}, 6)
                              .fixedSize()
                              .foreground(p.fg3)
                              .help(readoutTooltip(doc))
                              .testId("readout")
                              .padding(Insets{0, 2, 0, 0})
                              .id("readout"));
        View chipFace = HStack(std::move(chipRow), 8)
                            .padding(Insets{0, 12, 0, 14})
                            .frame(std::nullopt, 30)
                            .background(ZStack(
                                {Fill(shapes::roundedRect(8), p.glassRaised),
                                 StrokeBorder(shapes::roundedRect(8), naming.get() ? accent.line : p.glassBorder, 1)}));
        auto begin = withRename([docPtr](RenameState& s) { beginRenaming(*docPtr, s); });
        View chip = Button(begin, chipFace)
                        .help(chipTooltip(doc))
                        .testId("chip")
                        .padding(Insets::horizontal(12))
                        .id("documentChip")
                        .layoutPriority(1);

        // Trailing group.
        View trailing = HStack({paletteButton(p, bar.onOpenPalette),
                                iconButton(p, appearanceSwitchSymbol(bar.appearance), true, bar.onToggleAppearance,
                                           appearanceSwitchTooltip(bar.appearance))
                                    .testId("appearanceSwitch")},
                               8)
                            .padding(Insets{0, 0, 0, 12})
                            .fixedSize(true, false)
                            .testId("trailingGroup");

        View hairline = ColorFill(p.glassBorder).frame(std::nullopt, 1);
        View row = HStack({leading.frame({.maxWidth = infinity, .alignment = Alignment::leading()}), chip,
                           trailing.frame({.maxWidth = infinity, .alignment = Alignment::trailing()})},
                          0)
                       .animation(Animation::standard(), unsaved ? "unsaved" : "saved")
                       .frame(std::nullopt, kTitleBarHeight);
        return chromeSurface(row, bar.appearance)
            .overlay(hairline.allowsHitTesting(false), Alignment::bottom())
            .testId("titleBar");
    });
}

}  // namespace morvo
