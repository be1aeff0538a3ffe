#include "ui/window/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "kernel/MKKernel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/MenuState.h"
#include "ui/look/MorvoInk.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

using namespace ui;
using gfx::FontWeight;
using Mode = Document::Mode;
using MorvoTheme::Appearance;

std::vector<StatusItem> statusItems(StatusBarDocument& doc) {
    Mode mode = doc.mode();
    std::vector<StatusItem> items{StatusItem::kernel, StatusItem::divider, StatusItem::status};
    if (doc.isRebuilding()) items.push_back(StatusItem::spinner);
    if (!outOfSquareText(doc.hasPlan(), doc.hasPlan() ? doc.outOfSquareWalls(kOutOfSquareToleranceDegrees)
                                                      : std::vector<WallOffset>{})
             .empty())
        items.push_back(StatusItem::outOfSquare);
    items.push_back(StatusItem::space);
    if (mode != Mode::drawing &&
        selectionText(doc.measurementText(), doc.selectedFaceCount(), doc.selectedEdgeCount()))
        items.push_back(StatusItem::selection);
    if (mode == Mode::sketching) {
        if (doc.sketchStatus().snappedCursor) items.push_back(StatusItem::sketchCursor);
        items.push_back(StatusItem::snapSummary);
        items.push_back(StatusItem::sketchHint);
    }
    if (mode != Mode::drawing) items.push_back(StatusItem::navigation);
    if (mode != Mode::drawing && mode != Mode::plan && mode != Mode::board && doc.gridStepReadout())
        items.push_back(StatusItem::gridStep);
    items.push_back(StatusItem::paletteHint);
    if (doc.expressionWarning()) items.push_back(StatusItem::expressionWarning);
    if (doc.errorMessage()) items.push_back(StatusItem::error);
    if (mode == Mode::modeling && !doc.featureIssues().empty()) items.push_back(StatusItem::issues);
    if (doc.noteMessage()) items.push_back(StatusItem::note);
    if (doc.hasRejectedFillet()) items.push_back(StatusItem::why);
    return items;
}

std::string kernelReadout() { return "OCCT " + MKKernel::occtVersion(); }

std::string outOfSquareText(bool hasPlan, const std::vector<WallOffset>& walls) {
    if (!hasPlan || walls.empty()) return {};
    double largest = 0;
    for (const auto& w : walls) largest = std::max(largest, std::abs(w.offset));
    std::size_t n = walls.size();
    return cformat("%zu wall%s out of square (max %.0f mm)", n, n == 1 ? "" : "s", std::round(largest));
}

std::optional<std::string> selectionText(const std::optional<std::string>& measurement, std::size_t faces,
                                         std::size_t edges) {
    if (measurement) return measurement;
    if (faces >= 2) return cformat("%zu faces", faces);
    if (edges >= 1) return cformat("%zu edge(s)", edges);
    return std::nullopt;
}

std::string sketchCursorText(double x, double y, const std::string& lengthUnit) {
    LengthUnit unit = LengthUnit::fromRawValue(lengthUnit).value_or(LengthUnit::millimetres);
    return "X " + LengthUnit::format(unit, x) + "  Y " + LengthUnit::format(unit, y);
}

std::string sketchHintText(const SketchStatus& sketch) {
    return sketch.statusHint.empty() ? sketch.toolHint : sketch.statusHint;
}

std::string navigationLabel(NavigationPreset preset) {
    return platformKeyText(preset == NavigationPreset::cad ? "2 fingers pan · ⇧ orbit" : "2 fingers orbit · ⇧ pan");
}

std::string navigationTooltip(NavigationPreset preset) {
    return platformKeyText(preset == NavigationPreset::cad
                               ? "Two fingers pan; ⇧ and two fingers orbit; ⌘ or a pinch zooms. Click to switch."
                               : "Two fingers orbit; ⇧ and two fingers pan; ⌘ or a pinch zooms. Click to switch.");
}

std::string navigationMenuTooltip() {
    return platformKeyText("What two fingers do in the viewport; three always do the other. ⌥ always pans and ⌘ "
                           "always zooms, whichever is chosen.");
}

ui::Menu navigationMenu(NavigationPreset current, std::function<void(NavigationPreset)> choose) {
    ui::Menu menu;
    for (NavigationPreset preset : {NavigationPreset::cad, NavigationPreset::modeller}) {
        std::string title = preset == NavigationPreset::cad ? "CAD navigation" : "Modeller navigation";
        if (preset == current) title += " ✓";
        menu.push_back(menuAction(title, [choose, preset] {
            if (choose) choose(preset);
        }));
    }
    return menu;
}

std::string paletteHintText() { return platformKeyText("⌘K"); }

std::string featureWarningsLabel(std::size_t count) { return cformat("%zu warning%s", count, count == 1 ? "" : "s"); }

std::string featureWarningsTooltip(const std::vector<std::pair<int, std::string>>& issues) {
    std::string text;
    for (const auto& issue : issues) {
        if (!text.empty()) text += "\n";
        text += issue.second;
    }
    return text;
}

void showFirstIssue(StatusBarDocument& doc, const std::function<void(const std::string&)>& showToast) {
    auto issues = doc.featureIssues();
    if (issues.empty()) return;
    doc.selectFaceNamed(issues.front().first, false);
    if (showToast) showToast(issues.front().second);
}

void explainRejectedFillet(StatusBarDocument& doc, const std::function<void(const std::string&)>& showToast) {
    int selected = doc.selectRejectedFilletEdges();
    std::optional<std::string> text = doc.rejectedFilletMessage();
    if (!text) return;
    if (selected < 1) *text += kMissingFilletEdgesNote;
    if (showToast) showToast(*text);
}

namespace {

Color ink(MorvoInk::Role role, Appearance a) { return MorvoInk{role}.resolve(a); }

const std::string& monoFamily() {
    static const std::string family = MorvoTheme::font(10, FontWeight::regular, MorvoTheme::Design::monospaced).family;
    return family;
}

View mono(const std::string& text, double size, Color color, FontWeight weight = FontWeight::regular) {
    return Text(text).font(size, weight, monoFamily()).foreground(color);
}

View label(const std::string& symbol, View text) { return HStack({Symbol(symbol), text}, 4); }

// A long message keeps to 320 points, flush with its trailing edge.
View capped(View view) { return view.frame({.maxWidth = 320, .alignment = Alignment::trailing()}); }

View navigationItem(NavigationPreset preset, Color color, std::function<void(NavigationPreset)> choose) {
    View face = HStack({Symbol("hand.draw"), Text(navigationLabel(preset))}, 5)
                    .font(10)
                    .foreground(color)
                    .help(navigationTooltip(preset))
                    .testId("status.navigation.label");
    return face
        .overlay(HitArea([preset, choose](const InputEvent& e, Node& self) {
            if (e.kind == InputEvent::Kind::down && self.window) {
                if (isMenuOpen(*self.window))
                    closeMenus(*self.window);
                else
                    popUpMenu(*self.window, navigationMenu(preset, choose), self.frame);
            }
            return true;
        }))
        .fixedSize()
        .help(navigationMenuTooltip())
        .accessibilityLabel("Navigation")
        .testId("status.navigation");
}

}  // namespace

View StatusBar::view() const {
    StatusBar bar = *this;
    return Component([bar](BuildContext& bc) -> View {
        auto docPtr = bar.document;
        StatusBarDocument& doc = *docPtr;
        bc.observe(doc.changed());
        // A write of the scheme redraws the bar.
        auto writes = bc.state("navigationWrites", 0);
        const MorvoTheme::Palette& p = MorvoTheme::palette(bar.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        const SystemInks& inks = systemInks(colorScheme(bar.appearance));
        Appearance a = bar.appearance;
        Color secondary = ink(MorvoInk::Role::secondary, a), tertiary = ink(MorvoInk::Role::tertiary, a),
              warning = ink(MorvoInk::Role::warning, a);

        std::shared_ptr<UserDefaults> settings = bar.settings;
        UserDefaults& store = settings ? *settings : standardUserDefaults();
        NavigationPreset preset = currentNavigationPreset(store);
        auto showToast = bar.showToast;
        auto choose = [settings, showToast, writes](NavigationPreset chosen) {
            UserDefaults& target = settings ? *settings : standardUserDefaults();
            try {
                target.set(kNavigationKey, std::string(rawValue(chosen)));
            } catch (const std::exception& e) {
                if (showToast) showToast(e.what());
            }
            writes.set(writes.get() + 1);
        };

        SketchStatus sketch = doc.sketchStatus();
        std::vector<View> row;
        for (StatusItem item : statusItems(doc)) {
            switch (item) {
            case StatusItem::kernel:
                row.push_back(label("gearshape.2", mono(kernelReadout(), 10, tertiary))
                                  .font(10, FontWeight::regular, monoFamily())
                                  .foreground(tertiary)
                                  .fixedSize()
                                  .testId("status.kernel"));
                break;
            case StatusItem::divider:
                row.push_back(ColorFill(inks.quaternary).frame(1, 12));
                break;
            case StatusItem::status:
                row.push_back(mono(doc.statusText(), 11, secondary).testId("status.text"));
                break;
            case StatusItem::spinner:
                row.push_back(ProgressSpinner(ControlSize::small).scaleEffect(0.6).testId("status.spinner"));
                break;
            case StatusItem::outOfSquare:
                row.push_back(
                    label("exclamationmark.triangle",
                          mono(outOfSquareText(true, doc.outOfSquareWalls(kOutOfSquareToleranceDegrees)), 10, warning))
                        .font(10, FontWeight::regular, monoFamily())
                        .foreground(warning)
                        .help("Square Up (plan ribbon) levels or plumbs them")
                        .testId("status.outOfSquare"));
                break;
            case StatusItem::space:
                row.push_back(Spacer(8));
                break;
            case StatusItem::selection: {
                auto text = selectionText(doc.measurementText(), doc.selectedFaceCount(), doc.selectedEdgeCount());
                row.push_back(label("cursorarrow.rays", mono(text.value_or(""), 10, inks.accent))
                                  .font(10, FontWeight::regular, monoFamily())
                                  .foreground(inks.accent)
                                  .testId("status.selection"));
                break;
            }
            case StatusItem::sketchCursor:
                row.push_back(mono(sketchCursorText(sketch.snappedCursor->first, sketch.snappedCursor->second,
                                                    sketch.lengthUnit),
                                   10, secondary, FontWeight::medium)
                                  .help("Where a click would place a point, in millimetres on the sketch plane")
                                  .testId("status.cursor"));
                break;
            case StatusItem::snapSummary:
                row.push_back(mono(sketch.snapSummary, 10, tertiary)
                                  .help("Change these in Snap, on the Sketch ribbon")
                                  .testId("status.snaps"));
                break;
            case StatusItem::sketchHint: {
                std::string hint = sketchHintText(sketch);
                row.push_back(Text(hint)
                                  .font(10)
                                  .foreground(secondary)
                                  .crossFade(hint)
                                  .animation(Animation::standard(), hint)
                                  .testId("status.hint"));
                break;
            }
            case StatusItem::navigation:
                row.push_back(navigationItem(preset, secondary, choose));
                break;
            case StatusItem::gridStep:
                row.push_back(mono(doc.gridStepReadout().value_or(""), 10, tertiary)
                                  .fixedSize()
                                  .help("The grid's minor line spacing; snap-to-grid follows it")
                                  .testId("status.grid"));
                break;
            case StatusItem::paletteHint:
                row.push_back(mono(paletteHintText(), 9, tertiary, FontWeight::medium)
                                  .padding(Insets{2, 5, 2, 5})
                                  .background(Fill(shapes::roundedRect(4), Color{255, 255, 255, 0.07}))
                                  .fixedSize()
                                  .help("Command palette — every action, searchable")
                                  .testId("status.palette"));
                break;
            case StatusItem::expressionWarning:
                row.push_back(capped(label("function", Text(*doc.expressionWarning()))
                                         .font(10)
                                         .foreground(warning)
                                         .help("An expression names a variable or feature that does not exist, or "
                                               "one that comes later in the tree than the feature using it")
                                         .testId("status.expression")));
                break;
            case StatusItem::error: {
                std::string message = *doc.errorMessage();
                row.push_back(capped(label("exclamationmark.triangle.fill", Text(message))
                                         .font(10)
                                         .foreground(warning)
                                         .help(message)
                                         .testId("status.error")));
                break;
            }
            case StatusItem::issues: {
                auto issues = doc.featureIssues();
                View face = label("exclamationmark.triangle", Text(featureWarningsLabel(issues.size())))
                                .font(10)
                                .foreground(warning);
                row.push_back(Button([docPtr, showToast] { showFirstIssue(*docPtr, showToast); }, face)
                                  .fixedSize()
                                  .help(featureWarningsTooltip(issues))
                                  .accessibilityLabel(featureWarningsLabel(issues.size()))
                                  .testId("status.issues"));
                break;
            }
            case StatusItem::note: {
                std::string message = *doc.noteMessage();
                row.push_back(capped(label("info.circle", Text(message))
                                         .font(10)
                                         .foreground(secondary)
                                         .help(message)
                                         .testId("status.note")));
                break;
            }
            case StatusItem::why:
                row.push_back(Button([docPtr, showToast] { explainRejectedFillet(*docPtr, showToast); },
                                     Text("Why?").font(10, FontWeight::semibold).foreground(inks.accent))
                                  .fixedSize()
                                  .help("Highlight the edges that were refused and suggest a radius")
                                  .accessibilityLabel("Why?"));
                break;
            }
        }

        View hairline = ColorFill(p.glassBorder).frame(std::nullopt, 1);
        View content = HStack(std::move(row), 14).padding(Insets::horizontal(14)).frame(std::nullopt, kStatusBarHeight);
        return content
            .background(ZStack({ColorFill(p.background), ColorFill(p.glass), ColorFill(accent.tint)}))
            .overlay(hairline.allowsHitTesting(false), Alignment::top())
            .accessibilityLabel("Status")
            .testId("statusBar");
    });
}

}  // namespace morvo
