// DERIVE and CONSTRAIN, the constraint action behind them, and the pop-ups
// the ribbon lays over its strip at the controls' named bounds.

#include "model/document/Document.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/present/Popover.h"
#include "ui/commands/CommandCard.h"
#include "ui/look/MorvoInk.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonLabel.h"
#include "ui/ribbon/RibbonSketchGroups.h"
#include "ui/ribbon/RibbonSketchGroupsParts.h"

namespace morvo {

using ui::Menu;
using ui::View;
using Kind = MKConstraintKind;
using namespace sketchgroups;

namespace {

constexpr const char* kRepeatAnchor = "repeatMode";
constexpr const char* kPatternAnchor = "sketchPattern";
constexpr const char* kDimensionAnchor = "dimension";

// The value entry: its label, the value and Apply; empty while no dimension waits.
View dimensionEntry(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::Component([r](ui::BuildContext& bc) -> View {
        bc.observeProperty(r->dimensionKind);
        const std::optional<Kind> kind = r->dimensionKind.get();
        if (!kind) return ui::EmptyView();
        auto apply = [r] {
            if (const auto waiting = r->dimensionKind.get()) r->applyConstraint(*waiting, r->dimensionValue.get());
        };
        ui::Binding<double> value{[r] { return r->dimensionValue.get(); },
                                  [r](const double& v) { r->dimensionValue.set(v); }};
        ui::NumberFieldOptions options;
        options.minFractionDigits = 0;
        options.maxFractionDigits = 3;
        options.onSubmit = apply;
        View field = morvoField(ui::NumberField(value, options).testId("dimension value")).frame(70, std::nullopt);
        View button = ui::Button(apply, ui::Text("Apply").font(11))
                          .environment(ui::buttonStyleKey, morvoProminent())
                          .fixedSize()
                          .accessibilityLabel("Apply");
        return ui::HStack({ui::Text(dimensionEntryLabel(*kind)).font(11), field, button}, 8).padding(10);
    });
}

}  // namespace

// ---- the constraint action

void Ribbon::applyConstraint(MKConstraintKind kind, double value) {
    const bool added = document->controller().addConstraint(kind, value);
    dimensionKind.set(std::nullopt);
    document->rebuild();
    if (!added) ui::beep();
}

std::string dimensionEntryLabel(MKConstraintKind kind) { return kind == Kind::diameter ? "Radius" : "Distance"; }

// ---- DERIVE

void projectIntoSketch(Ribbon& ribbon) {
    const int n = ribbon.document->projectEdgesIntoSketch(true, false);
    if (!ribbon.showToast) return;
    if (n > 0)
        ribbon.showToast("Projected " + std::to_string(n) + " edge" + (n == 1 ? "" : "s") +
                         " as construction geometry");
    else
        ribbon.showToast("Nothing to project — select model edges, or sketch on a face whose edges lie in this plane");
}

void openSketchPattern(Ribbon& ribbon) {
    if (!ribbon.document->controller().selection->empty())
        ribbon.setShowing(RibbonFlag::showingSketchPattern, true);
    else if (ribbon.showToast)
        ribbon.showToast("Select sketch geometry to pattern first");
}

void toggleMirrorMode(Ribbon& ribbon) {
    const std::string sentence = ribbon.document->controller().toggleLiveMirror();
    if (ribbon.showToast) ribbon.showToast(sentence);
    ribbon.document->updateOverlay();
}

void toggleRepeatMode(Ribbon& ribbon) {
    SketchController& controller = ribbon.document->controller();
    if (!controller.liveRepeat.get()) {
        ribbon.setShowing(RibbonFlag::showingRepeatMode, true);
        return;
    }
    controller.setLiveRepeat(std::nullopt);
    if (ribbon.showToast) ribbon.showToast("Repeat mode off");
}

View deriveGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([r, doc](ui::BuildContext& bc) {
        SketchController& controller = doc->controller();
        bc.observeProperty(controller.liveMirrorAxisId);
        bc.observeProperty(controller.liveRepeat);
        View pattern = ui::anchorPreference(
            commandButton("Pattern", "square.grid.3x1.below.line.grid.1x2", [r] { openSketchPattern(*r); }),
            RibbonAnchorKey, kPatternAnchor);
        View repeat = ui::anchorPreference(modeButton("Repeat mode", "rectangle.stack",
                                                      controller.liveRepeat->has_value(),
                                                      [r] { toggleRepeatMode(*r); }),
                                           RibbonAnchorKey, kRepeatAnchor);
        return groupRow({
            commandButton("Project", "arrow.down.right.square", [r] { projectIntoSketch(*r); }),
            pattern,
            modeButton("Mirror mode", kMirrorSymbol, controller.liveMirrorAxisId->has_value(),
                       [r] { toggleMirrorMode(*r); }),
            repeat,
        });
    });
}

// ---- CONSTRAIN

const std::vector<ConstraintItem>& geometricConstraintItems() {
    static const std::vector<ConstraintItem> items = {
        {"Horizontal", Kind::horizontal},     {"Vertical", Kind::vertical},
        {"Perpendicular", Kind::perpendicular}, {"Parallel", Kind::parallel},
        {"Equal", Kind::equalLength},         {"Coincident", Kind::coincident},
        {"Fix", Kind::fixed},                 {"On Line", Kind::pointOnLine},
        {"Tangent", Kind::lineTangent},       {"Tangent Arcs", Kind::circleTangent},
        {"Symmetric", Kind::symmetric},       {"Midpoint", Kind::midpoint},
        {"Equal Radius", Kind::equalRadius},  {"On Circle", Kind::pointOnCircle},
        {"Centred", Kind::sharedMidpoint},
    };
    return items;
}

const std::vector<ConstraintItem>& dimensionalConstraintItems() {
    static const std::vector<ConstraintItem> items = {
        {"Angle", Kind::angle},
        {"Distance", Kind::distance},
        {"Radius", Kind::diameter},
    };
    return items;
}

void askDimension(Ribbon& ribbon, MKConstraintKind kind) {
    if (const auto measured = ribbon.document->controller().measuredValue(kind)) ribbon.dimensionValue.set(*measured);
    ribbon.dimensionKind.set(kind);
}

Menu constrainMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    const std::vector<Kind> fits = ribbon.document->controller().applicableConstraints();
    auto fitting = [&fits](Kind kind) { return std::find(fits.begin(), fits.end(), kind) != fits.end(); };
    Menu menu = {ui::menuHeader("Geometric")};
    for (const ConstraintItem& item : geometricConstraintItems()) {
        ui::MenuItem entry = ui::menuAction(item.title, [r, kind = item.kind] { r->applyConstraint(kind, 0); });
        entry.enabled = fitting(item.kind);
        menu.push_back(std::move(entry));
    }
    menu.push_back(ui::menuHeader("Dimensional"));
    for (const ConstraintItem& item : dimensionalConstraintItems()) {
        ui::MenuItem entry = ui::menuAction(item.title, [r, kind = item.kind] { askDimension(*r, kind); });
        entry.enabled = fitting(item.kind);
        menu.push_back(std::move(entry));
    }
    return menu;
}

View constrainGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::anchorPreference(ribbonMenuButton("Constrain", "link", [r] { return constrainMenu(*r); }),
                                RibbonAnchorKey, kDimensionAnchor);
}

// ---- the pop-ups

View Ribbon::withPopUps(View strip) {
    Ribbon* r = this;
    View reading = ui::onPreferenceChange<ui::Anchors>(std::move(strip), RibbonAnchorKey,
                                                       [r](const ui::Anchors& found) { r->anchors.set(found); });
    View layer = ui::Component([r](ui::BuildContext& bc) {
        bc.observeProperty(r->anchors);
        bc.observeProperty(r->dimensionKind);
        bc.observeWith(r, [r](std::function<void()> tell) { return r->observeFlags(std::move(tell)); });
        return ui::GeometryReader([r](const ui::GeometryProxy& area) {
            // A name nobody published anchors at the layer's own origin.
            auto at = [r, &area](const char* name) {
                return ui::resolveAnchor(r->anchors.get(), name, area.frame).offset(area.frame.x, area.frame.y);
            };
            const bool light = r->appearance == MorvoTheme::Appearance::light;
            std::vector<View> layers;
            const std::pair<RibbonFlag, const char*> panels[] = {
                {RibbonFlag::showingRepeatMode, kRepeatAnchor},
                {RibbonFlag::showingSketchPattern, kPatternAnchor},
            };
            for (const auto& [flag, anchor] : panels) {
                const RibbonSheet* sheet = ribbonSheet(flag);
                if (!sheet) continue;
                ui::Binding<bool> shown = r->flagBinding(flag);
                std::function<View()> make = [r, shown, s = *sheet] { return s(*r, shown); };
                if (light)
                    layers.push_back(commandPanel(ui::EmptyView(), shown, make, "ribbon." + std::string(anchor)));
                layers.push_back(ui::popover(ui::EmptyView(), light ? ui::Binding<bool>::constant(false) : shown, make,
                                             {.anchor = at(anchor), .testId = std::string(anchor) + " popover"}));
            }
            ui::Binding<bool> asking{[r] { return r->dimensionKind->has_value(); },
                                     [r](const bool& on) {
                                         if (!on) r->dimensionKind.set(std::nullopt);
                                     }};
            layers.push_back(ui::popover(ui::EmptyView(), asking, [r] { return dimensionEntry(*r); },
                                         {.anchor = at(kDimensionAnchor), .testId = "dimension popover"}));
            return ui::ZStack(std::move(layers));
        });
    });
    return reading.overlay(layer);
}

}  // namespace morvo
