// HOLES and MODIFY of the modelling strip, what the groups after CREATE
// wait for from elsewhere in the program, and the installation of those
// groups.

#include <algorithm>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/MenuState.h"
#include "ui/fields/ViewportFocus.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonModelControls.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/ribbon/RibbonSketchGroups.h"
#include "ui/ribbon/RibbonStrips.h"

namespace morvo {

using ui::Menu;
using ui::View;
using Action = Document::ContextAction;

namespace {

struct Supplied {
    RibbonMenuItems exportItems;
    SectionViews sectionViews;
    CaptivePocketSite captivePocketSite;
    MeasureCardView measureCard;
};

Supplied& supplied() {
    static Supplied installed;
    return installed;
}

}  // namespace

// ---- what other parts of the program supply

void installExportMenuItems(RibbonMenuItems items) { supplied().exportItems = std::move(items); }
const RibbonMenuItems& installedExportItems() { return supplied().exportItems; }
std::string exportMenuMissing() { return notAvailableIs("Exporting from the ribbon"); }

void installSectionViews(SectionViews views) { supplied().sectionViews = std::move(views); }
bool sectionViewsInstalled() { return supplied().sectionViews.offsetRange && supplied().sectionViews.refresh; }
std::string sectionViewsMissing() { return notAvailableAre("Section views"); }
const SectionViews& installedSectionViews() { return supplied().sectionViews; }

void installCaptivePocketSite(CaptivePocketSite site) { supplied().captivePocketSite = std::move(site); }
std::string captivePocketsMissing() { return notAvailableAre("Captive pockets"); }

void installMeasureCard(MeasureCardView card) { supplied().measureCard = std::move(card); }
const MeasureCardView& installedMeasureCard() { return supplied().measureCard; }

Menu suppliedMenu(const RibbonMenuItems& items, Ribbon& ribbon, const std::string& missing) {
    if (items) return items(ribbon);
    ui::MenuItem line = ui::menuText(missing);
    line.enabled = false;
    return {line};
}

// ---- shared controls

void observeModelState(ui::BuildContext& bc, Document& document) {
    bc.observeWith(&document.shape(),
                   [&document](std::function<void()> tell) { return document.observeShape(std::move(tell)); });
    bc.observeProperty(document.part().features);
    bc.observeProperty(document.selection.selectedFaceNames);
    bc.observeProperty(document.selection.selectedEdgeNames);
}

View ribbonArmingButton(const std::string& title, const std::string& symbol, bool enabled,
                        std::function<void(bool altHeld)> action) {
    View face = Ribbon::ribbonLabel(title, symbol);
    if (!enabled) return ribbonHelp(face.disabled(true), title).accessibilityLabel(title);
    return ribbonHelp(face.overlay(ui::HitArea([action](const ui::InputEvent& e, ui::Node& self) {
                          if (e.kind == ui::InputEvent::Kind::click) {
                              if (action) action(e.modifiers.alt);
                              focusViewport(self.window ? self.window->handle() : std::weak_ptr<ui::Window*>());
                          }
                          return true;
                      })),
                      title)
        .accessibilityLabel(title);
}

View ribbonToggleButton(const std::string& title, const std::string& symbol, bool isOn, std::function<void()> action) {
    View label = ui::Component([title, symbol, isOn](ui::BuildContext& bc) {
        MorvoTheme::Ink fill = isOn ? MorvoTheme::accent(bc.env()).soft : MorvoTheme::Ink{0, 0, 0, 0};
        return Ribbon::ribbonLabel(title, symbol)
            .background(ui::Fill(ui::shapes::roundedRect(kToggleRadius, true), fill).testId(title + " highlight"));
    });
    return ui::Component([title, label, action](ui::BuildContext& bc) {
        auto window = bc.window() ? bc.window()->handle() : std::weak_ptr<ui::Window*>();
        View button = ui::Button(Ribbon::ribbonButtonAction(action, window), label)
                          .environment(ui::buttonStyleKey, ui::ButtonStyle{});
        return ribbonHelp(button, title).accessibilityLabel(title);
    });
}

View groupControls(std::vector<View> controls) { return ui::HStack(std::move(controls), 4); }

// ---- HOLES

HolesEnablement holesEnablement(const Document& document) {
    HolesEnablement e;
    e.hole = e.lattice = document.shape() != nullptr;
    const auto& features = document.part().features.get();
    e.pattern = std::any_of(features.begin(), features.end(), [](const Feature& f) {
        return f.kind == Feature::Kind::extrude || f.kind == Feature::Kind::hole;
    });
    return e;
}

Menu holeMenu(Ribbon& ribbon) {
    std::shared_ptr<Document> document = ribbon.document;
    return holeMenuItems(*document, kHoleMenuFooter,
                         [document](const std::string& size, HoleStyle style) { document->armHole(size, style); });
}

void latticeAction(Ribbon& ribbon, bool altHeld) {
    Document& document = *ribbon.document;
    if (document.tools.armedLattice->has_value()) {
        document.disarmLattice();
        return;
    }
    if (altHeld || !document.selection.selectedFaceNames->empty() || document.tools.latticeToEdit->has_value()) {
        ribbon.setShowing(RibbonFlag::showingLattice, true);
        return;
    }
    document.disarmHole();
    document.disarmText();
    ArmedLattice armed;
    armed.style = LatticeStyle::lattice;
    if (document.tools.armedLattice.get() != std::optional<ArmedLattice>(armed)) document.tools.armedLattice.set(armed);
    document.tools.holeGhost.set({});
    document.tools.holeGhostTarget.set(std::nullopt);
    if (ribbon.showToast) ribbon.showToast(kLatticeHint);
}

View holesGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::Component([r](ui::BuildContext& bc) {
        Document& document = *r->document;
        observeModelState(bc, document);
        bc.observeProperty(document.tools.armedLattice);
        const HolesEnablement e = holesEnablement(document);
        View hole = ribbonMenuButton("Hole", "circle.dashed", [r] { return holeMenu(*r); }, e.hole);
        View pattern = Ribbon::commandButton("Pattern", "square.grid.3x3", [r] {
                           r->setShowing(RibbonFlag::showingPattern, true);
                       }).disabled(!e.pattern);
        View lattice = ribbonArmingButton("Lattice", "circle.hexagongrid", e.lattice,
                                          [r](bool alt) { latticeAction(*r, alt); });
        return groupControls({hole, withRibbonPanel(*r, ribbonHelp(pattern, "Pattern"), RibbonFlag::showingPattern),
                              withRibbonPanel(*r, lattice, RibbonFlag::showingLattice)});
    });
}

// ---- MODIFY

namespace {

// The features behind the picks, newest first, through the part tools'
// lookup where one is installed.
std::vector<Feature> featuresBehindSelection(Document& document) {
    const auto& lookup = document.services().part.featuresOfSelection;
    if (!lookup) return document.selectedFeatures();
    std::vector<Feature> found;
    const auto& features = document.part().features.get();
    for (int id : lookup(document)) {
        auto feature = std::find_if(features.begin(), features.end(), [id](const Feature& f) { return f.id == id; });
        if (feature != features.end()) found.push_back(*feature);
    }
    return found;
}

}  // namespace

std::optional<RoundFace> selectedCylinder(const Document& document) {
    const auto& faces = document.selection.selectedFaceNames.get();
    const MKShapeRef& shape = document.shape();
    if (!shape || faces.size() != 1) return std::nullopt;
    RoundFace face;
    face.name = faces.front();
    if (!shape->cylinderOfFaceNamed(face.name, &face.radius, &face.length, &face.inside)) return std::nullopt;
    return face;
}

ModifyEnablement modifyEnablement(Document& document) {
    const std::size_t edges = document.selection.selectedEdgeNames->size();
    const std::size_t faces = document.selection.selectedFaceNames->size();
    const bool solid = document.shape() != nullptr;
    ModifyEnablement e;
    e.fillet = e.chamfer = e.vary = edges >= 1;
    e.shell = e.draft = faces >= 1;
    e.dome = e.dish = faces == 1;
    e.thread = selectedCylinder(document).has_value();
    const CaptivePocketSite& site = supplied().captivePocketSite;
    e.captivePocket = faces == 1 && site && site(document, document.selection.selectedFaceNames->front());
    e.moveBody = e.mirrorBody = e.splitBody = solid;
    return e;
}

void moveBodyAction(Ribbon& ribbon, bool altHeld) {
    Document& document = *ribbon.document;
    if (altHeld) {
        ribbon.setShowing(RibbonFlag::showingMoveBody, true);
        return;
    }
    const std::vector<Feature> behind = featuresBehindSelection(document);
    if (std::any_of(behind.begin(), behind.end(),
                    [](const Feature& f) { return f.kind == Feature::Kind::moveBody; })) {
        ribbon.setShowing(RibbonFlag::showingMoveBody, true);
        return;
    }
    if (document.tools.armedBodyMove->has_value())
        document.disarmMoveBody();
    else
        document.armMoveBody();
}

void separateAction(Ribbon& ribbon) {
    Document& document = *ribbon.document;
    const std::vector<Feature> behind = featuresBehindSelection(document);
    for (const Feature& feature : behind) {
        if (!document.separableParts(feature.id)) continue;
        std::string sentence = document.separateRegions(feature.id);
        if (ribbon.showToast) ribbon.showToast(sentence);
        return;
    }
    if (ribbon.showToast) ribbon.showToast(behind.empty() ? kClickAShapeFirst : kAlreadyOnItsOwn);
}

View modifyGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::Component([r](ui::BuildContext& bc) {
        std::shared_ptr<Document> document = r->document;
        observeModelState(bc, *document);
        bc.observeProperty(document->tools.armedBodyMove);
        const ModifyEnablement e = modifyEnablement(*document);
        auto quick = [document](const char* title, const char* symbol, Action action, bool enabled) {
            View button = Ribbon::commandButton(title, symbol, [document, action] {
                document->performContextAction(action);
            });
            return ribbonHelp(button.disabled(!enabled), title);
        };
        auto sheet = [r](const char* title, const char* symbol, RibbonFlag flag, bool enabled) {
            View button = Ribbon::commandButton(title, symbol, [r, flag] { r->setShowing(flag, true); });
            return withRibbonPanel(*r, ribbonHelp(button.disabled(!enabled), title), flag);
        };
        View captive = sheet("Captive Pocket", "hexagon", RibbonFlag::showingCaptive, e.captivePocket);
        if (!supplied().captivePocketSite) captive = captive.help(captivePocketsMissing());
        View split = sheet("Split Body", "rectangle.split.2x1", RibbonFlag::showingSplitBody, e.splitBody);
        View separate = Ribbon::commandButton("Separate", "square.split.2x1", [r] { separateAction(*r); })
                            .help("Split one extrude that made several separate lumps into one feature per lump, "
                                  "each with its own height");
        return groupControls({
            quick("Fillet", "scribble.variable", Action::fillet, e.fillet),
            quick("Chamfer", "triangle", Action::chamfer, e.chamfer),
            quick("Shell", "cube.transparent", Action::shell, e.shell),
            quick("Draft", "triangle.righthalf.filled", Action::draft, e.draft),
            quick("Dome", "circle.tophalf.filled", Action::dome, e.dome),
            quick("Dish", "circle.bottomhalf.filled", Action::dish, e.dish),
            sheet("Thread", "tornado", RibbonFlag::showingThread, e.thread),
            captive,
            ribbonArmingButton("Move Body", "move.3d", e.moveBody, [r](bool alt) { moveBodyAction(*r, alt); }),
            sheet("Mirror Body", "arrow.left.and.right.righttriangle.left.righttriangle.right",
                  RibbonFlag::showingMirrorBody, e.mirrorBody),
            // The Move Body sheet hangs beside Split Body's.
            withRibbonPanel(*r, split, RibbonFlag::showingMoveBody),
            separate,
            sheet("Vary", "chart.line.downtrend.xyaxis", RibbonFlag::showingFillet, e.vary),
        });
    });
}

// ---- installation

void installModelRibbonGroups() {
    const std::pair<const char*, RibbonGroupBuilder> groups[] = {
        {"HOLES", [](Ribbon& r) { return holesGroup(r); }},
        {"MODIFY", [](Ribbon& r) { return modifyGroup(r); }},
        {"SECTION", [](Ribbon& r) { return sectionGroup(r); }},
        {"MEASURE", [](Ribbon& r) { return measureGroup(r); }},
        {"PART", [](Ribbon& r) { return partGroup(r); }},
        {"VIEW", [](Ribbon& r) { return viewGroup(r); }},
    };
    for (const auto& [caption, builder] : groups) installRibbonGroup(ribbonGroupKey(RibbonStripKind::model, caption), builder);
    installRibbonSheet(RibbonFlag::showingDrive,
                       [](Ribbon& r, ui::Binding<bool> isPresented) { return setDistancePanel(r, isPresented); });
}

}  // namespace morvo
