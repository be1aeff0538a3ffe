#include "ui/sketch/SketchPaletteCard.h"

#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/ui/anim/Animation.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/GlassPanel.h"

#include <algorithm>

namespace morvo {

namespace {

using ui::View;
using K = MKConstraintKind;

const MorvoTheme::Palette& inks() {
    // The card keeps the light inks in every appearance.
    return MorvoTheme::Palette::light();
}

View rule() { return ui::ColorFill(inks().line).frame(View::Flex{std::nullopt, std::nullopt, gfx::infinity, 1, 1, 1}); }

View sectionTitle(const std::string& title) {
    return ui::Text(title)
        .font(10.5, gfx::FontWeight::semibold)
        .foreground(inks().fg3)
        .padding(gfx::Insets{0, 0, 4, 0});
}

View switchPill(const std::string& title, bool on, gfx::Color accent) {
    const auto& p = inks();
    View knob = ui::Fill(ui::shapes::circle(), p.panel)
                    .frame(14, 14)
                    .shadow({0, 0, 0, 0.2}, {0, 0.5})
                    .testId(title + " knob")
                    .id("knob");
    return ui::ZStack({ui::Fill(ui::shapes::capsule(), on ? accent : p.lineStrong), knob.padding(2)},
                      {on ? ui::HAlign::trailing : ui::HAlign::leading, ui::VAlign::center})
        .frame(30, 18)
        .animation(ui::Animation::timingCurve(0.22, 1, 0.36, 1, 0.12), on ? "on" : "off");
}

View switchRow(const SketchPaletteCard& card, const SketchPaletteCard::SwitchRow& row, gfx::Color accent) {
    const SketchPaletteCard::Switch which = row.which;
    View label = ui::HStack({ui::Text(row.title).font(12).foreground(inks().fg1), ui::Spacer(0),
                             switchPill(row.title, row.isOn, accent)})
                     .frame(View::Flex{std::nullopt, std::nullopt, gfx::infinity, 28, 28, 28})
                     .contentShape([](gfx::Rect r) { return gfx::Path::rect(r); });
    return ui::Button([card, which] { card.flip(which); }, label)
        .accessibilityElement()
        .accessibilityLabel(row.title)
        .accessibilityValue(row.isOn ? "On" : "Off");
}

View constraintButton(const SketchPaletteCard& card, const SketchConstraintButton& row, bool enabled) {
    const auto& p = inks();
    const K kind = row.kind;
    const gfx::Color ink = enabled ? p.fg1 : gfx::Color{p.fg4.red, p.fg4.green, p.fg4.blue, p.fg4.alpha * 0.5};
    View cell = ui::Symbol(std::string(row.symbol), ink)
                    .font(13)
                    .frame(View::Flex{10, std::nullopt, gfx::infinity, 34, 34, 34})
                    .background(ui::ZStack({ui::Fill(ui::shapes::roundedRect(6, true), p.panel),
                                            ui::StrokeBorder(ui::shapes::roundedRect(6, true), p.glassBorder, 1)}))
                    .contentShape([](gfx::Rect r) { return gfx::Path::rect(r); });
    return ui::Button([card, kind] { card.apply(kind); }, cell)
        .disabled(!enabled)
        .help(std::string(row.title))
        .accessibilityLabel(std::string(row.title));
}

}  // namespace

const std::array<SketchConstraintButton, 15>& sketchConstraintButtons() {
    static const std::array<SketchConstraintButton, 15> rows{{
        {K::horizontal, "Horizontal", "arrow.left.and.right"},
        {K::vertical, "Vertical", "arrow.up.and.down"},
        {K::perpendicular, "Perpendicular", "angle"},
        {K::parallel, "Parallel", "equal"},
        {K::equalLength, "Equal", "equal.circle"},
        {K::coincident, "Coincident", "circlebadge.2"},
        {K::fixed, "Fix", "pin"},
        {K::pointOnLine, "On Line", "point.topleft.down.to.point.bottomright.curvepath"},
        {K::lineTangent, "Tangent", "circle.and.line.horizontal"},
        {K::circleTangent, "Tangent Arcs", "circle.circle"},
        {K::symmetric, "Symmetric", "arrow.left.and.right.righttriangle.left.righttriangle.right"},
        {K::midpoint, "Midpoint", "align.horizontal.center"},
        {K::equalRadius, "Equal Radius", "circle.dashed"},
        {K::pointOnCircle, "On Circle", "smallcircle.circle"},
        {K::sharedMidpoint, "Centred", "square.on.square.dashed"},
    }};
    return rows;
}

std::vector<SketchPaletteCard::SwitchRow> SketchPaletteCard::switches() const {
    if (!document) return {};
    const SketchController& c = document->controller();
    return {{Switch::snap, "Snap", c.snappingEnabled.get()},
            {Switch::grid, "Snap to grid", c.snapToGrid.get()},
            {Switch::polar, "Polar tracking", c.polarTracking.get()}};
}

void SketchPaletteCard::flip(Switch which) const {
    if (!document) return;
    SketchController& c = document->controller();
    switch (which) {
    case Switch::snap:
        c.setSnappingEnabled(!c.snappingEnabled.get());
        break;
    case Switch::grid:
        c.gridSnapPreference.set(!c.snapToGrid.get());
        c.refreshSnapping();
        break;
    case Switch::polar:
        c.polarPreference.set(!c.polarTracking.get());
        c.refreshSnapping();
        break;
    }
}

bool SketchPaletteCard::isEnabled(MKConstraintKind kind) const {
    if (!document) return false;
    const auto kinds = document->controller().applicableConstraints();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool SketchPaletteCard::apply(MKConstraintKind kind) const {
    if (!document) return false;
    const bool added = document->controller().addConstraint(kind, 0);
    document->rebuild(document->rebuildState.rebuildsSynchronously.get());
    if (!added) ui::beep();
    return added;
}

SketchPaletteCard::Status SketchPaletteCard::status() const {
    static const gfx::Color orange = MorvoTheme::inkFromHex("#ff9500");
    static const gfx::Color green = MorvoTheme::inkFromHex("#28cd41");
    const auto sketch = document ? document->controller().sketch.get() : nullptr;
    if (!sketch || sketch->isAllConstruction()) return {"Nothing drawn yet", orange};
    const std::int64_t freedom = sketch->degreesOfFreedom.get();
    if (freedom == 0) return {"Fully constrained", green};
    return {std::to_string(freedom) + " degree" + (freedom == 1 ? "" : "s") + " of freedom", orange};
}

View SketchPaletteCard::body() const {
    const SketchPaletteCard card = *this;
    return ui::Component([card](ui::BuildContext& bc) -> View {
        if (!card.document) return ui::EmptyView();
        SketchController& c = card.document->controller();
        bc.observeProperty(c.snappingEnabled);
        bc.observeProperty(c.snapToGrid);
        bc.observeProperty(c.polarTracking);
        bc.observeProperty(c.selection);
        bc.observeProperty(c.sketch);
        if (const auto sketch = c.sketch.get()) {
            bc.observeProperty(sketch->degreesOfFreedom);
            bc.observeProperty(sketch->lines);
            bc.observeProperty(sketch->arcs);
            bc.observeProperty(sketch->circles);
            bc.observeProperty(sketch->ellipses);
            bc.observeProperty(sketch->splines);
            bc.observeProperty(sketch->constraints);
        }
        const auto& p = inks();
        const gfx::Color accent = MorvoTheme::accent(bc.env()).base;

        ui::TextOptions tracked;
        tracked.tracking = 0.84;
        View title =
            ui::Text("SKETCH PALETTE", tracked)
                .font(10.5, gfx::FontWeight::semibold)
                .foreground(p.fg2)
                .padding(gfx::Insets{0, 12, 0, 12})
                .frame(View::Flex{
                    std::nullopt, std::nullopt, gfx::infinity, 38, 38, 38, {ui::HAlign::leading, ui::VAlign::center}})
                .accessibilityLabel("SKETCH PALETTE");

        std::vector<View> options{sectionTitle("Options")};
        for (const auto& row : card.switches()) options.push_back(switchRow(card, row, accent));

        const auto kinds = c.applicableConstraints();
        std::vector<View> rows;
        for (std::size_t first = 0; first < kPaletteConstraintCount; first += 6) {
            std::vector<View> cells;
            for (std::size_t k = first; k < first + 6; ++k) {
                const auto& row = sketchConstraintButtons()[k];
                const bool enabled = std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end();
                cells.push_back(constraintButton(card, row, enabled));
            }
            rows.push_back(ui::HStack(std::move(cells), 4));
        }
        const Status status = card.status();
        View constraints =
            ui::VStack({sectionTitle("Constraints"), ui::VStack(std::move(rows), 4),
                        ui::Text("Pick the geometry first, then the constraint.").font(11).foreground(p.fg3)},
                       8, ui::HAlign::leading);
        View statusRow = ui::HStack({ui::Fill(ui::shapes::circle(), status.dot).frame(8, 8).testId("statusDot"),
                                     ui::Text(status.text).font(12, gfx::FontWeight::medium).foreground(p.fg1)},
                                    8);
        auto wide = [](View v) {
            return v.frame(View::Flex{std::nullopt,
                                      std::nullopt,
                                      gfx::infinity,
                                      std::nullopt,
                                      std::nullopt,
                                      std::nullopt,
                                      {ui::HAlign::leading, ui::VAlign::center}});
        };
        View column =
            ui::VStack(
                {title, rule(),
                 wide(ui::VStack(std::move(options), 2, ui::HAlign::leading)).padding(gfx::Insets{10, 12, 10, 12}),
                 rule(), wide(constraints).padding(12), rule(), wide(statusRow).padding(12)},
                0, ui::HAlign::leading)
                .frame(272, std::nullopt);
        return GlassPanel(column, ui::shapes::roundedRect(14, true), true);
    });
}

}  // namespace morvo
