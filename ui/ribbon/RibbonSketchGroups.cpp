// The sketch strip's DRAW, MODIFY and SNAP groups, the sketch edit runners
// and the plan ribbon's Arc Wall, which the ribbon offers to other groups.

#include "ui/ribbon/RibbonSketchGroups.h"


#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "model/sketch/Sketch.h"
#include "platform/text/LengthText.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonSketchGroupsParts.h"

namespace morvo {

using ui::Menu;
using ui::MenuItem;
using ui::View;
using EditCommand = SketchController::EditCommand;

namespace {

ArcWallTool& installedArcWallTool() {
    static ArcWallTool tool;
    return tool;
}

// The counts and spacings the divide submenus offer.
constexpr int kDivideCounts[] = {2, 3, 4, 5, 6, 8, 10};
constexpr double kPointSpacings[] = {1, 2, 5, 10, 20, 50};
constexpr double kGridSpacings[] = {1, 2, 5, 10};

MenuItem toggle(std::string title, bool on, std::function<void()> flip) {
    MenuItem item = ui::menuAction(std::move(title), std::move(flip));
    item.checked = on;
    return item;
}

std::string checked(std::string title, bool on) { return on ? title + " ✓" : title; }

}  // namespace

namespace sketchgroups {

View groupRow(std::vector<View> controls) { return ui::HStack(std::move(controls), 4); }

View commandButton(const std::string& title, const std::string& symbol, std::function<void()> action, bool enabled) {
    // The help once more outside the disabled state, so it shows while disabled too.
    return ribbonHelp(Ribbon::commandButton(title, symbol, std::move(action)).disabled(!enabled), title);
}

View modeButton(const std::string& title, const std::string& symbol, bool on, std::function<void()> action) {
    return ui::Component([title, symbol, on, action](ui::BuildContext& bc) {
        MorvoTheme::Ink fill = on ? MorvoTheme::accent(bc.env()).soft : MorvoTheme::Ink{0, 0, 0, 0};
        View face = Ribbon::ribbonLabel(title, symbol)
                        .background(ui::Fill(ui::shapes::roundedRect(kModeRadius, true), fill).testId(title + " highlight"));
        auto window = bc.window() ? bc.window()->handle() : std::weak_ptr<ui::Window*>();
        View pressable = ui::Button(Ribbon::ribbonButtonAction(action, window), face)
                             .environment(ui::buttonStyleKey, ui::ButtonStyle{})
                             .accessibilityLabel(title);
        return ribbonHelp(pressable, title);
    });
}

}  // namespace sketchgroups

using namespace sketchgroups;

// ---- DRAW and MODIFY

const std::vector<SketchTool>& sketchDrawTools() {
    static const std::vector<SketchTool> tools = [] {
        std::vector<SketchTool> all;
        for (SketchTool tool : SketchTool::allCases())
            if (tool != SketchTool::trim && tool != SketchTool::dimension) all.push_back(tool);
        return all;
    }();
    return tools;
}

const std::vector<SketchTool>& sketchModifyTools() {
    static const std::vector<SketchTool> tools = {SketchTool::trim, SketchTool::dimension};
    return tools;
}

View drawGroup(Ribbon& ribbon) {
    std::vector<View> tools;
    for (SketchTool tool : sketchDrawTools()) tools.push_back(Ribbon::sketchToolButton(ribbon.document, tool));
    return groupRow(std::move(tools));
}

void mirrorSketchSelection(Ribbon& ribbon) {
    const std::string sentence = ribbon.document->mirrorInSketch();
    if (ribbon.showToast) ribbon.showToast(sentence);
}

View sketchModifyGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([r, doc](ui::BuildContext& bc) {
        SketchController& controller = doc->controller();
        bc.observeProperty(controller.selection);
        bc.observeProperty(controller.clickOrder);
        bc.observeWith(&doc->mode(), [doc](std::function<void()> tell) { return doc->observeMode(std::move(tell)); });
        std::vector<View> controls;
        for (SketchTool tool : sketchModifyTools()) controls.push_back(Ribbon::sketchToolButton(doc, tool));
        controls.push_back(commandButton("Mirror", kMirrorSymbol, [r] { mirrorSketchSelection(*r); },
                                         doc->canMirrorInSketch()));
        controls.push_back(ribbonMenuButton("Modify", "wand.and.rays", [r] { return sketchEditMenuItems(*r); }));
        return groupRow(std::move(controls));
    });
}

void runSketchEdit(Ribbon& ribbon, EditCommand command, double value) {
    Document& doc = *ribbon.document;
    const std::optional<std::string> refusal = doc.controller().performEditCommand(command, value);
    doc.messages.errorMessage.set(refusal);
    if (refusal) ui::beep();
    doc.rebuild();
    // A rebuild that finished at once may have put its own line over the
    // refusal; the user still needs to read why nothing happened.
    if (refusal && !doc.messages.errorMessage.get()) doc.messages.errorMessage.set(refusal);
}

void runSketchEditWithLastValue(Ribbon& ribbon, EditCommand command) {
    const ToolState& tools = ribbon.document->tools;
    const double value =
        command == EditCommand::offset ? tools.lastSketchOffset.get() : tools.lastSketchFilletRadius.get();
    runSketchEdit(ribbon, command, value);
}

Menu sketchEditMenuItems(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    Menu menu;
    for (EditCommand command : ribbon.document->controller().applicableEditCommands()) {
        if (command == EditCommand::divide || command == EditCommand::divideEvery) continue;
        menu.push_back(ui::menuAction(std::string(SketchController::editCommandTitle(command)),
                                      [r, command] { runSketchEditWithLastValue(*r, command); }));
    }
    if (!menu.empty()) menu.push_back(ui::menuSeparator());
    Menu counts;
    for (int n : kDivideCounts)
        counts.push_back(ui::menuAction(std::to_string(n) + " parts",
                                        [r, n] { runSketchEdit(*r, EditCommand::divide, n); }));
    Menu spacings;
    for (double s : kPointSpacings)
        spacings.push_back(ui::menuAction(trimmedNumberText(s) + " mm",
                                          [r, s] { runSketchEdit(*r, EditCommand::divideEvery, s); }));
    menu.push_back(ui::submenu("Divide into", std::move(counts)));
    menu.push_back(ui::submenu("A point every", std::move(spacings)));
    return menu;
}

// ---- SNAP

std::string snapSymbol(const SketchController& controller) {
    return controller.snappingEnabled.get() ? "dot.squareshape.split.2x2" : "square.dashed";
}

Menu snapMenu(Ribbon& ribbon) {
    std::shared_ptr<Document> doc = ribbon.document;
    SketchController* c = &doc->controller();
    Menu objects;
    for (const auto& [bit, title] : SketchObjectSnaps::menuItems()) {
        const bool on = c->objectSnapPreference->contains(bit);
        objects.push_back(toggle(std::string(title), on, [c, bit = bit, on] { c->setObjectSnap(bit, !on); }));
    }
    objects.push_back(ui::menuSeparator());
    objects.push_back(ui::menuAction("All On", [c] {
        for (const auto& item : SketchObjectSnaps::menuItems()) {
            SketchObjectSnaps mask = c->objectSnapPreference.get();
            mask.insert(item.first);
            c->objectSnapPreference.set(mask);
            c->refreshSnapping();
        }
    }));
    objects.push_back(ui::menuAction("All Off", [c] {
        for (const auto& item : SketchObjectSnaps::menuItems()) {
            SketchObjectSnaps mask = c->objectSnapPreference.get();
            if (mask.contains(item.first)) {
                mask.remove(item.first);
                c->objectSnapPreference.set(mask);
            }
            c->refreshSnapping();
        }
    }));

    const bool follows = c->gridSpacingFollowsZoom.get();
    Menu menu = {
        toggle("Snapping", c->snappingEnabled.get(),
               [c] {
                   c->snappingEnabled.set(!c->snappingEnabled.get());
                   c->refreshSnapping();
               }),
        ui::menuText(ui::platformKeyText("Hold ⌥ while drawing for the opposite")),
        ui::menuSeparator(),
        toggle("Snap to Grid", c->snapToGrid.get(),
               [c, on = c->snapToGrid.get()] {
                   c->gridSnapPreference.set(!on);
                   c->refreshSnapping();
               }),
        toggle("Polar Tracking", c->polarTracking.get(),
               [c, on = c->polarTracking.get()] {
                   c->polarPreference.set(!on);
                   c->refreshSnapping();
               }),
        ui::submenu("Object Snaps", std::move(objects)),
        ui::menuSeparator(),
        ui::menuHeader("Grid spacing"),
        ui::menuAction(checked("Follow the zoom", follows), [doc] { doc->setGridSpacing(std::nullopt); }),
    };
    for (double step : kGridSpacings)
        menu.push_back(ui::menuAction(checked(trimmedNumberText(step) + " mm", !follows && c->gridSpacing.get() == step),
                                      [doc, step] { doc->setGridSpacing(step); }));
    return menu;
}

View snapGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([r, doc](ui::BuildContext& bc) {
        SketchController& controller = doc->controller();
        bc.observeProperty(controller.snappingEnabled);
        return ribbonMenuButton(Ribbon::ribbonLabel("Snap", snapSymbol(controller)), "Snap",
                                [r] { return snapMenu(*r); });
    });
}

// ---- Arc Wall

void installArcWallTool(ArcWallTool tool) { installedArcWallTool() = std::move(tool); }

bool Ribbon::arcWallIsActive() const {
    const ArcWallTool& tool = installedArcWallTool();
    return tool.isArmed && tool.isArmed(wallThickness());
}

void Ribbon::toggleArcWall() {
    const ArcWallTool& tool = installedArcWallTool();
    if (!tool.isArmed || !tool.arm || !tool.putDown) {
        if (showToast) showToast(notAvailableAre("Plan tools"));
        return;
    }
    if (arcWallIsActive()) {
        tool.putDown();
        return;
    }
    tool.arm(wallThickness());
    if (showToast) showToast(kArcWallHint);
}

View Ribbon::arcWallLabel() const {
    const bool active = arcWallIsActive();
    return ui::Component([active](ui::BuildContext& bc) {
        MorvoTheme::Ink fill = active ? MorvoTheme::accent(bc.env()).soft : MorvoTheme::Ink{0, 0, 0, 0};
        return ribbonLabel("Arc Wall", "point.topleft.down.curvedto.point.bottomright.up")
            .background(ui::Fill(ui::shapes::roundedRect(kHighlightRadius, true), fill).testId("Arc Wall highlight"));
    });
}

// ---- the strip's builders

RibbonGroupBuilder sketchStripGroup(const std::string& key) {
    if (key == "sketch/DRAW") return [](Ribbon& r) { return drawGroup(r); };
    if (key == "sketch/SNAP") return [](Ribbon& r) { return snapGroup(r); };
    if (key == "sketch/MODIFY") return [](Ribbon& r) { return sketchModifyGroup(r); };
    if (key == "sketch/DERIVE") return [](Ribbon& r) { return deriveGroup(r); };
    if (key == "sketch/CONSTRAIN") return [](Ribbon& r) { return constrainGroup(r); };
    if (key == "sketch/HOLES") return [](Ribbon& r) { return sketchHolesGroup(r); };
    if (key == "sketch/SOLVER") return [](Ribbon& r) { return solverGroup(r); };
    if (key == "sketch/FINISH") return [](Ribbon& r) { return finishGroup(r); };
    return nullptr;
}

}  // namespace morvo
