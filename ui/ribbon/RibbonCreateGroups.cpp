// SKETCH, CREATE and its Generate menu.

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/present/MenuState.h"
#include "ui/commands/CommandCard.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"

namespace morvo {

using ui::Menu;
using ui::MenuItem;
using ui::View;
using Action = Document::ContextAction;

namespace {

EnclosureRefresh& installedEnclosureRefresh() {
    static EnclosureRefresh refresh;
    return refresh;
}

MenuItem enabledIf(MenuItem item, bool enabled) {
    item.enabled = enabled;
    return item;
}

// A row of a group's controls.
View groupRow(std::vector<View> controls) { return ui::HStack(std::move(controls), 4); }

}  // namespace

View ribbonMenuButton(const std::string& title, const std::string& symbol, std::function<Menu()> items,
                      bool enabled) {
    return ribbonMenuButton(Ribbon::ribbonLabel(title, symbol), title, std::move(items), enabled);
}

View ribbonMenuButton(View face, const std::string& title, std::function<Menu()> items, bool enabled) {
    if (!enabled) return face.disabled(true).accessibilityLabel(title);
    return face
        .overlay(ui::HitArea([items](const ui::InputEvent& e, ui::Node& self) {
            if (e.kind == ui::InputEvent::Kind::down && self.window) {
                if (ui::isMenuOpen(*self.window))
                    ui::closeMenus(*self.window);
                else
                    ui::popUpMenu(*self.window, items ? items() : Menu{}, self.frame);
            }
            return true;
        }))
        .accessibilityLabel(title);
}

View withRibbonPanel(Ribbon& ribbon, View control, RibbonFlag flag) {
    const RibbonSheet* sheet = ribbonSheet(flag);
    if (!sheet) return control;
    Ribbon* r = &ribbon;
    ui::Binding<bool> presented = ribbon.flagBinding(flag);
    RibbonSheet make = *sheet;
    return commandPanel(std::move(control), presented, [r, presented, make] { return make(*r, presented); },
                        std::string(ribbonFlagName(flag)));
}

// ---- SKETCH

Menu newSketchMenu(const std::shared_ptr<Document>& document) {
    Menu menu;
    for (SketchPlane::Base base : SketchPlane::allBases())
        menu.push_back(ui::menuAction(std::string(SketchPlane::baseLabel(base)),
                                      [document, base] { document->addSketch(SketchPlane::datum(base, 0)); }));
    if (document->selection.selectedFaceNames->size() == 1) {
        menu.push_back(ui::menuSeparator());
        menu.push_back(ui::menuAction(
            "On Selected Face", [document] { document->performContextAction(Action::sketchOnFace); }));
    }
    return menu;
}

View sketchGroup(Ribbon& ribbon) {
    std::shared_ptr<Document> document = ribbon.document;
    return groupRow({ribbonMenuButton("New", "square.and.pencil", [document] { return newSketchMenu(document); })});
}

// ---- CREATE

CreateEnablement createEnablement(Document& document) {
    const std::shared_ptr<Sketch>& sketch = document.controller().sketch.get();
    const bool allConstruction = sketch ? sketch->isAllConstruction() : true;
    const bool oneFace = document.selection.selectedFaceNames->size() == 1;
    const bool solid = document.shape() != nullptr;
    const bool twoSketches = document.part().sketches->size() >= 2;
    CreateEnablement e;
    e.extrude = !allConstruction || oneFace;
    e.revolve = !allConstruction;
    e.text = e.artwork = e.rib = e.channel = solid;
    e.loft = e.sweep = twoSketches;
    return e;
}

Menu extrudeMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> document = ribbon.document;
    const CreateEnablement e = createEnablement(*document);
    auto raise = [r](RibbonFlag flag) { return [r, flag] { r->setShowing(flag, true); }; };
    return {
        ui::menuAction("Extrude…", raise(RibbonFlag::showingExtrude), "⌘E"),
        ui::menuSeparator(),
        ui::menuAction("Push / Pull", [document] { document->performContextAction(Action::pressPull); }),
        ui::menuAction("Up to Face", [r] { extrudeUpToFace(*r); }),
        ui::menuAction("Thin wall…", raise(RibbonFlag::showingThin)),
        enabledIf(ui::menuAction("Rib to the body…", raise(RibbonFlag::showingRib)), e.rib),
        enabledIf(ui::menuAction("Channel along the line…", raise(RibbonFlag::showingChannel)), e.channel),
    };
}

void extrudeUpToFace(Ribbon& ribbon) {
    Document& document = *ribbon.document;
    const std::vector<std::string>& faces = document.selection.selectedFaceNames.get();
    if (faces.empty()) {
        if (ribbon.showToast) ribbon.showToast("Select the face to extrude up to, then try again");
        return;
    }
    const std::string face = faces.front();
    std::shared_ptr<Sketch> sketch = document.pendingSketch();
    if (!sketch) {
        document.messages.errorMessage.set("No sketch to extrude");
        return;
    }
    const Sketch::Profile profile = sketch->profileLoops();
    if (const auto* error = std::get_if<Sketch::ProfileError>(&profile)) {
        document.messages.errorMessage.set(sketch->profileErrorMessage(*error));
        return;
    }
    document.pushUndoStep();
    Feature feature;
    feature.id = int(document.part().takeFeatureId());
    feature.kind = Feature::Kind::extrude;
    feature.sketchId = int(sketch->id);
    feature.value = 1.0;
    feature.op = MKBooleanOp::join;
    feature.endCondition = Feature::EndCondition::upToFace;
    for (const Vec2& seed : document.controller().pickedRegionSeeds.get()) feature.regionSeeds.emplace_back(seed.x, seed.y);
    feature.faceNames = {face};
    document.controller().setPickedRegionSeeds({});
    document.addFeature(std::move(feature));
    document.rebuild(document.rebuildState.rebuildsSynchronously.get());
    if (ribbon.showToast) ribbon.showToast("Extruded up to the face — it follows the face if the model changes");
}

View createGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> document = ribbon.document;
    const CreateEnablement e = createEnablement(*document);
    auto sheetButton = [r](const char* title, const char* symbol, RibbonFlag flag, bool enabled) {
        View button = Ribbon::commandButton(title, symbol, [r, flag] { r->setShowing(flag, true); });
        return withRibbonPanel(*r, button.disabled(!enabled), flag);
    };
    View extrude = ribbonMenuButton("Extrude", "cube", [r] { return extrudeMenu(*r); }, e.extrude);
    for (RibbonFlag flag :
         {RibbonFlag::showingExtrude, RibbonFlag::showingThin, RibbonFlag::showingRib, RibbonFlag::showingChannel})
        extrude = withRibbonPanel(ribbon, extrude, flag);
    View generate = ribbonMenuButton("Generate", "wand.and.stars", [r] { return generateMenu(*r); });
    for (RibbonFlag flag :
         {RibbonFlag::showingShaft, RibbonFlag::showingSpacer, RibbonFlag::showingGear, RibbonFlag::showingBox,
          RibbonFlag::showingEnclosure, RibbonFlag::showingGridfinity, RibbonFlag::showingBaseplate,
          RibbonFlag::showingKnob, RibbonFlag::showingHinge, RibbonFlag::showingSkadis, RibbonFlag::showingCableClip,
          RibbonFlag::showingCableCoupon, RibbonFlag::showingFitCoupon, RibbonFlag::showingSnapFit})
        generate = withRibbonPanel(ribbon, generate, flag);
    return groupRow({
        extrude,
        Ribbon::commandButton("Revolve", "circle.circle",
                              [document] { document->performContextAction(Action::revolve); })
            .disabled(!e.revolve),
        generate,
        sheetButton("Text", "textformat", RibbonFlag::showingText, e.text),
        sheetButton("Artwork", "scribble", RibbonFlag::showingArtwork, e.artwork),
        sheetButton("Loft", "square.on.circle", RibbonFlag::showingLoft, e.loft),
        sheetButton("Sweep", "point.topleft.down.to.point.bottomright.curvepath", RibbonFlag::showingSweep, e.sweep),
    });
}

// ---- Generate

bool skadisClipsEnabled(const Document& document) {
    std::optional<std::string> face = document.selectedFaceName();
    return face && document.shape() && document.shape()->planeForFaceNamed(*face).has_value();
}

void installEnclosureRefresh(EnclosureRefresh refresh) { installedEnclosureRefresh() = std::move(refresh); }

Menu generateMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> document = ribbon.document;
    auto raise = [r](RibbonFlag flag) { return [r, flag] { r->setShowing(flag, true); }; };
    auto skadis = [r](SkadisKind kind) { return [r, kind] { r->setShowingSkadis(kind); }; };
    Menu menu = {
        ui::menuAction("Shaft…", raise(RibbonFlag::showingShaft)),
        ui::menuAction("Spacer…", raise(RibbonFlag::showingSpacer)),
        ui::menuAction("Gear…", raise(RibbonFlag::showingGear)),
        ui::menuAction("Box with Lid…", raise(RibbonFlag::showingBox)),
        ui::menuAction("Enclosure…", raise(RibbonFlag::showingEnclosure)),
    };
    if (document->enclosureSource.get())
        menu.push_back(ui::menuAction("Refresh Enclosure from Board", [r, document] {
            const EnclosureRefresh& refresh = installedEnclosureRefresh();
            std::string sentence = refresh ? refresh(*document) : kEnclosureRefreshMissing;
            if (r->showToast) r->showToast(sentence);
        }));
    Menu rest = {
        ui::menuAction("Gridfinity Bin…", raise(RibbonFlag::showingGridfinity)),
        ui::menuAction("Gridfinity Baseplate…", raise(RibbonFlag::showingBaseplate)),
        ui::menuAction("Knob…", raise(RibbonFlag::showingKnob)),
        ui::menuAction("Print-in-Place Hinge…", raise(RibbonFlag::showingHinge)),
        ui::menuSeparator(),
        enabledIf(ui::menuAction("Skådis Clips on Face…", skadis(SkadisKind::clips)), skadisClipsEnabled(*document)),
        ui::menuAction("Skådis Hook…", skadis(SkadisKind::hook)),
        ui::menuAction("Skådis Fit Coupon…", skadis(SkadisKind::coupon)),
        ui::menuAction("Cable Clip…", raise(RibbonFlag::showingCableClip)),
        ui::menuAction("Cable Clip Coupon…", raise(RibbonFlag::showingCableCoupon)),
        ui::menuAction("Fit Coupon…", raise(RibbonFlag::showingFitCoupon)),
        ui::menuAction("Snap-Fit Hook…", raise(RibbonFlag::showingSnapFit)),
    };
    menu.insert(menu.end(), rest.begin(), rest.end());
    return menu;
}

}  // namespace morvo
