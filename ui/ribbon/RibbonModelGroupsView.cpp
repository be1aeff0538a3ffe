// PART and VIEW of the modelling strip: the part's variables, material,
// samples and export, the camera's views and bookmarks, and the steps back
// through the undo history.

#include <algorithm>

#include "model/document/Document.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonMenus.h"
#include "ui/ribbon/RibbonModelControls.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/viewport/DocumentRendererAdapter.h"
#include "ui/viewport/OrbitCamera.h"

namespace morvo {

using ui::Menu;
using ui::View;

namespace {

struct ViewItem {
    StandardView view;
    const char* title;
    const char* symbol;
};

constexpr ViewItem kViewItems[] = {
    {StandardView::isometric, "Isometric", "cube.transparent"},
    {StandardView::top, "Top", "arrow.down.to.line"},
    {StandardView::bottom, "Bottom", "arrow.up.to.line"},
    {StandardView::front, "Front", "chevron.compact.up"},
    {StandardView::back, "Back", "chevron.compact.down"},
    {StandardView::right, "Right", "chevron.compact.left"},
    {StandardView::left, "Left", "chevron.compact.right"},
};

// The camera goes through the document's renderer, so a window's viewport
// redraws and its view cube follows, and a headless document keeps it too.
void showView(Document& document, StandardView view) {
    const OrbitView now = document.renderer().camera();
    OrbitCamera camera;
    camera.target = {float(now.target.x), float(now.target.y), float(now.target.z)};
    camera.distance = float(now.distance);
    camera.azimuth = float(now.azimuth);
    camera.elevation = float(now.elevation);
    camera.showStandardView(view);
    document.renderer().setCamera(
        {{camera.target.x, camera.target.y, camera.target.z}, camera.distance, camera.azimuth, camera.elevation});
}

void fitView(Document& document) {
    // Only a real viewport knows the view it frames in.
    if (auto* adapter = dynamic_cast<DocumentRendererAdapter*>(&document.renderer()))
        adapter->viewport()->fitToModel(document);
}

ui::MenuItem enabledIf(ui::MenuItem item, bool enabled) {
    item.enabled = enabled;
    return item;
}

}  // namespace

// ---- PART

bool partShowsMaterial(const Document& document) { return !document.hasPlan(); }
bool exportEnabled(const Document& document) { return document.shape() != nullptr; }

Menu samplesMenu(Ribbon& ribbon) {
    std::shared_ptr<Document> document = ribbon.document;
    const std::pair<const char*, void (Document::*)()> samples[] = {
        {"Plate with Holes", &Document::loadSamplePlate},     {"Bracket", &Document::loadSampleBracket},
        {"Rounded Slot", &Document::loadSampleSlot},          {"Rounded Plate", &Document::loadSampleRoundedPlate},
        {"Boss on a Face", &Document::loadSampleFaceBoss},    {"Revolved Pulley", &Document::loadSamplePulley},
    };
    Menu menu;
    for (const auto& [title, load] : samples)
        // A sample clears the document and the menu asks nothing, so one undo
        // step keeps a mis-click from losing the work.
        menu.push_back(ui::menuAction(title, [document, load = load] {
            document->pushUndoStep();
            ((*document).*load)();
        }));
    return menu;
}

Menu exportMenu(Ribbon& ribbon) {
    return ribbonExportMenu(ribbon);
}

View partGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::Component([r](ui::BuildContext& bc) {
        std::shared_ptr<Document> document = r->document;
        bc.observeWith(&document->shape(),
                       [document](std::function<void()> tell) { return document->observeShape(std::move(tell)); });
        bc.observeProperty(document->plan);
        std::vector<View> controls{withRibbonPanel(
            *r, Ribbon::commandButton("Variables", "x.squareroot", [r] { r->setShowing(RibbonFlag::showingVariables, true); }),
            RibbonFlag::showingVariables)};
        if (partShowsMaterial(*document))
            controls.push_back(withRibbonPanel(
                *r, Ribbon::commandButton("Material", "scalemass", [r] { r->setShowing(RibbonFlag::showingMass, true); }),
                RibbonFlag::showingMass));
        controls.push_back(ribbonMenuButton("Samples", "shippingbox", [r] { return samplesMenu(*r); }));
        controls.push_back(
            ribbonMenuButton("Export", "arrow.up.doc", [r] { return exportMenu(*r); }, exportEnabled(*document)));
        return groupControls(std::move(controls));
    });
}

// ---- VIEW

Menu cameraMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> document = ribbon.document;
    Menu menu{ui::menuHeader("Standard views")};
    for (const ViewItem& item : kViewItems) {
        ui::MenuItem entry = ui::menuAction(item.title, [document, view = item.view] { showView(*document, view); });
        entry.icon = item.symbol;
        menu.push_back(entry);
    }
    ui::MenuItem fit = ui::menuAction("Fit", [document] { fitView(*document); });
    fit.icon = "viewfinder";
    menu.push_back(fit);

    menu.push_back(ui::menuSeparator());
    menu.push_back(ui::menuHeader("Saved views"));
    const auto& bookmarks = document->view.cameraBookmarks.get();
    for (int slot = 1; slot <= 3; ++slot) {
        const bool saved = std::any_of(bookmarks.begin(), bookmarks.end(),
                                       [slot](const CameraBookmark& bookmark) { return bookmark.slot == slot; });
        menu.push_back(enabledIf(ui::menuAction("Recall " + std::to_string(slot),
                                                [r, document, slot] {
                                                    if (!document->restoreCameraBookmark(slot) && r->showToast)
                                                        r->showToast("Nothing saved in slot " + std::to_string(slot) +
                                                                     " yet");
                                                }),
                                 saved));
    }
    menu.push_back(ui::menuSeparator());
    for (int slot = 1; slot <= 3; ++slot)
        menu.push_back(ui::menuAction("Save current as " + std::to_string(slot), [r, document, slot] {
            document->saveCameraBookmark(slot);
            if (r->showToast) r->showToast("Camera saved to slot " + std::to_string(slot));
        }));
    return menu;
}

void goBackInHistory(Ribbon& ribbon, int steps) {
    Document& document = *ribbon.document;
    int undone = 0;
    for (int i = 0; i < std::max(1, steps) && document.undoDepth() > 0; ++i) {
        document.undo();
        ++undone;
    }
    if (!ribbon.showToast) return;
    // The count is what was undone, which falls short of the entry's steps
    // only when the history changed under the menu.
    if (undone == 0)
        ribbon.showToast("Nothing to undo");
    else
        ribbon.showToast("Went back " + std::to_string(undone) + (undone == 1 ? " step" : " steps"));
}

Menu historyMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    const std::vector<Document::HistoryRow> rows = ribbon.document->undoHistory();
    if (rows.empty()) return {ui::menuText("Nothing to undo")};
    Menu menu;
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(kHistoryMenuEntries); ++i)
        menu.push_back(ui::menuAction(rows[i].label, [r, steps = rows[i].depth] { goBackInHistory(*r, steps); }));
    return menu;
}

View viewGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return groupControls({
        ribbonMenuButton("Camera", "camera.viewfinder", [r] { return cameraMenu(*r); }),
        ribbonMenuButton("History", "clock.arrow.circlepath", [r] { return historyMenu(*r); }),
    });
}

}  // namespace morvo
