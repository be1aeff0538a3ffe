// HOLES, the SOLVER read-out and FINISH, and the face of the large Finish
// Sketch button.

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "model/sketch/Sketch.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonSketchGroups.h"
#include "ui/ribbon/RibbonSketchGroupsParts.h"

namespace morvo {

using ui::Menu;
using ui::View;
using namespace sketchgroups;

namespace {

HoleMenuItemsBuilder& installedHoleMenu() {
    static HoleMenuItemsBuilder builder;
    return builder;
}

// The system's yellow, which the toolkit's signal inks do not carry.
ui::Color systemYellow(ui::ColorScheme scheme) {
    return scheme == ui::ColorScheme::dark ? ui::Color{255, 214, 10, 1} : ui::Color{255, 204, 0, 1};
}

bool holdsOutline(Document& document) {
    const std::shared_ptr<Sketch>& sketch = document.controller().sketch.get();
    return sketch && !sketch->isAllConstruction();
}

}  // namespace

// ---- HOLES

void installHoleMenuItems(HoleMenuItemsBuilder builder) { installedHoleMenu() = std::move(builder); }

Menu holeMenuItems(Document& document, const std::string& footer, HoleMenuChoice choose) {
    if (const HoleMenuItemsBuilder& builder = installedHoleMenu())
        return builder(document, footer, std::move(choose));
    ui::MenuItem missing = ui::menuText(notAvailableIs("The hole menu"));
    missing.enabled = false;
    return {missing};
}

View sketchHolesGroup(Ribbon& ribbon) {
    std::shared_ptr<Document> doc = ribbon.document;
    return ribbonMenuButton("Hole", "circle.dashed", [doc] {
        return holeMenuItems(*doc, kSketchHoleFooter, [doc](const std::string& size, HoleStyle style) {
            doc->holesFromActiveSketch(size, style);
        });
    });
}

// ---- SOLVER

SolverReadout solverReadout(Document& document) {
    SolverReadout readout;
    const std::shared_ptr<Sketch>& sketch = document.controller().sketch.get();
    const SolveBadge badge = sketch ? sketch->solveBadge() : SolveBadge{"ok", "Solver state", 0};
    const std::int64_t freedom = sketch ? sketch->degreesOfFreedom.get() : 0;
    readout.locked = freedom == 0 && holdsOutline(document);
    readout.symbol = readout.locked ? "lock.fill" : "lock.open";
    readout.text = readout.locked ? "Locked" : std::to_string(freedom) + " DOF";
    readout.level = badge.level;
    readout.tooltip = badge.message;
    return readout;
}

ui::Color solverReadoutColor(const SolverReadout& readout, bool dark) {
    const ui::ColorScheme scheme = dark ? ui::ColorScheme::dark : ui::ColorScheme::light;
    const ui::SystemInks& inks = ui::systemInks(scheme);
    if (readout.level == 1) return systemYellow(scheme);
    if (readout.level >= 2) return inks.orange;
    return readout.locked ? inks.green : inks.secondary;
}

View solverGroup(Ribbon& ribbon) {
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([doc](ui::BuildContext& bc) {
        SketchController& controller = doc->controller();
        bc.observeProperty(controller.sketch);
        if (const std::shared_ptr<Sketch>& sketch = controller.sketch.get()) {
            bc.observeProperty(sketch->degreesOfFreedom);
            bc.observeProperty(sketch->solveSucceeded);
            bc.observeProperty(sketch->solveInvalidReason);
            bc.observeProperty(sketch->lines);
            bc.observeProperty(sketch->arcs);
            bc.observeProperty(sketch->circles);
            bc.observeProperty(sketch->ellipses);
            bc.observeProperty(sketch->splines);
        }
        const SolverReadout readout = solverReadout(*doc);
        const ui::Color ink =
            solverReadoutColor(readout, MorvoTheme::appearance(bc.env()) == MorvoTheme::Appearance::dark);
        return ui::VStack({ui::Symbol(readout.symbol).font(15).frame(std::nullopt, 18),
                           ui::Text(readout.text).font(9).testId("solver text")},
                          3)
            .frame(View::Flex{.minWidth = 44})
            .padding(ui::Insets{4, 0, 4, 0})
            .foreground(ink)
            .help(readout.tooltip)
            .accessibilityLabel(readout.text)
            .testId("solver");
    });
}

// ---- FINISH

FinishEnablement finishEnablement(Document& document) {
    FinishEnablement e;
    e.extrude = e.revolve = holdsOutline(document);
    e.cut = e.extrude && document.shape() != nullptr;
    return e;
}

void cutWithSketch(Ribbon& ribbon) {
    const std::string sentence = ribbon.document->cutWithSketch();
    if (ribbon.showToast) ribbon.showToast(sentence);
}

View finishGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([r, doc](ui::BuildContext& bc) {
        SketchController& controller = doc->controller();
        bc.observeProperty(controller.sketch);
        if (const std::shared_ptr<Sketch>& sketch = controller.sketch.get()) {
            bc.observeProperty(sketch->lines);
            bc.observeProperty(sketch->arcs);
            bc.observeProperty(sketch->circles);
            bc.observeProperty(sketch->ellipses);
            bc.observeProperty(sketch->splines);
        }
        using Action = Document::ContextAction;
        const FinishEnablement e = finishEnablement(*doc);
        std::vector<View> controls = {
            commandButton("Extrude", "cube", [doc] { doc->performContextAction(Action::pressPull); }, e.extrude),
            commandButton("Revolve", "circle.circle", [doc] { doc->performContextAction(Action::revolve); },
                          e.revolve),
            commandButton("Cut", "square.on.square.dashed", [r] { cutWithSketch(*r); }, e.cut),
        };
        if (r->appearance == MorvoTheme::Appearance::dark) {
            const ui::Color accent = ui::systemInks(ui::ColorScheme::dark).accent;
            View face = ui::VStack({ui::Symbol("checkmark").font(15, ui::FontWeight::semibold).frame(std::nullopt, 18),
                                    ui::Text("Done").font(9, ui::FontWeight::semibold)},
                                   3)
                            .frame(View::Flex{.minWidth = 44})
                            .padding(ui::Insets{4, 2, 4, 2})
                            .foreground({255, 255, 255, 1})
                            .background(ui::Fill(ui::shapes::roundedRect(Ribbon::kHighlightRadius, true),
                                                 ui::Color{accent.red, accent.green, accent.blue, accent.alpha * 0.8}));
            // Leaves the sketch without a feature, and the keyboard stays where it is.
            controls.push_back(ui::Button([doc] { doc->exitSketch(); }, face)
                                   .environment(ui::buttonStyleKey, ui::ButtonStyle{})
                                   .accessibilityLabel("Done"));
        }
        return groupRow(std::move(controls));
    });
}

View finishSketchLabel() {
    return ui::Component([](ui::BuildContext& bc) {
        const MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        const auto& light = MorvoTheme::palette(MorvoTheme::Appearance::light);
        return ui::VStack({ui::Symbol("checkmark").font(18, ui::FontWeight::semibold),
                           ui::Text("Finish Sketch").font(11, ui::FontWeight::semibold).fixedSize()},
                          3)
            .padding(ui::Insets{0, 16, 0, 16})
            .frame(std::nullopt, 52)
            .foreground(light.accentForeground)
            .background(ui::Fill(ui::shapes::roundedRect(8, true), accent.base));
    });
}

}  // namespace morvo
