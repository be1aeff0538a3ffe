#include "ui/tree/FeatureMenu.h"

#include <cmath>

#include "model/document/Document.h"
#include "model/fasteners/FastenerSize.h"
#include "model/part/HoleStyle.h"
#include "model/part/NotAvailable.h"
#include "model/print/PrinterProfile.h"
#include "platform/text/NumberText.h"
#include "ui/tree/BrowserText.h"
#include "ui/window/TimelineBar.h"

namespace morvo {

using ui::Menu;
using ui::MenuItem;

std::string presetSizeTitle(double size, double current) {
    std::string title = cformat("%g mm", size);
    if (std::abs(current - size) < 1e-9) title += " ✓";
    return title;
}

SimulateThrough& simulateThroughProvider() {
    static SimulateThrough provider;
    return provider;
}

std::string simulateThrough(Document& document, int operationId) {
    if (const auto& provider = simulateThroughProvider()) return provider(document, operationId);
    return notAvailableIs("Simulating") + ".";
}

namespace {

// A toggle drawn as a checked or unchecked item.
MenuItem toggle(std::string title, bool on, std::function<void(bool)> change) {
    MenuItem item = ui::menuAction(std::move(title), [change, on] { change(!on); });
    item.checked = on;
    return item;
}

Menu holeSizeMenu(const std::shared_ptr<Document>& document, const Feature& feature) {
    Menu items;
    const HoleStyle style = feature.holeStyle.value_or(HoleStyle::clearance);
    const int id = feature.id;
    for (const FastenerSizeGroup& group : document->fastenerSizeGroups()) {
        if (group.sizes.empty()) continue;
        items.push_back(ui::menuHeader(group.title));
        for (const FastenerSize& size : group.sizes) {
            const std::string name = size.name;
            items.push_back(ui::menuAction(cformat("%s · ⌀%.4g", name.c_str(), size.holeGeometry(style).diameter),
                                           [document, id, name] { document->setHoleSize(id, name); }));
        }
    }
    return items;
}

Menu holeStyleMenu(const std::shared_ptr<Document>& document, const Feature& feature) {
    Menu items;
    const auto size = document->fastenerSize(feature.holeSize.value_or(""));
    const bool insert = !size || size->insertDimensions().has_value();
    const int id = feature.id;
    for (HoleStyle style : allHoleStyles()) {
        if (style == HoleStyle::heatSet && !insert) continue;
        std::string title = size ? size->holeSummary(style) : std::string(holeStyleTitle(style));
        items.push_back(ui::menuAction(std::move(title), [document, id, style] { document->setHoleStyle(id, style); }));
    }
    return items;
}

Menu presetMenu(const std::shared_ptr<Document>& document, const Feature& feature) {
    Menu items;
    const int id = feature.id;
    for (double size : kPresetSizes)
        items.push_back(ui::menuAction(presetSizeTitle(size, feature.value),
                                       [document, id, size] { document->setFeatureValue(id, true, size); }));
    items.push_back(ui::menuSeparator());
    items.push_back(ui::menuAction("Type a Value…", [document, id] { document->selectFaceNamed(id, true); }));
    return items;
}

void showMoveAnswer(Document& document, const std::string& answer) {
    if (!answer.empty()) document.messages.errorMessage.set(answer);
}

}  // namespace

Menu featureMenu(const std::shared_ptr<Document>& document, const Feature& feature, int index,
                 std::function<void(int featureId, const std::string& name)> rename) {
    using K = Feature::Kind;
    Menu menu;
    const int id = feature.id;
    const bool hole = feature.kind == K::hole;
    const bool cam = isCamKind(feature.kind);

    if (feature.kind == K::sketch)
        if (auto sketch = document->sketchWithId(feature.sketchId))
            menu.push_back(
                ui::menuAction("Edit Sketch", [document, sketch] { document->beginSketchEditing(sketch, false); }));
    if (hole) {
        menu.push_back(toggle("Teardrop, for Printing", feature.holeTeardrop,
                              [document, id](bool on) { document->setHoleTeardrop(id, on); }));
        if (feature.holeStyle == HoleStyle::counterbore)
            menu.push_back(
                toggle("Bridge the Counterbore, for Printing", feature.holeBridgeLayer > 0, [document, id](bool on) {
                    // Off stores 0 and needs no printer.
                    const double layer = on ? PrinterProfile::load().layerHeight : 0;
                    document->setHoleBridgeLayer(id, on, layer);
                }));
        menu.push_back(ui::menuSeparator());
    }
    if (cam) {
        menu.push_back(ui::menuAction("Edit…", [document, id] { document->selection.selectedOperation.set(id); }));
        if (document->machining.toolpaths.get().contains(id))
            menu.push_back(ui::menuAction("Simulate to Here", [document, id] {
                document->messages.errorMessage.set(std::nullopt);
                document->messages.noteMessage.set(simulateThrough(*document, id));
            }));
        menu.push_back(ui::menuSeparator());
    }
    MenuItem up =
        ui::menuAction("Move Up", [document, id] { showMoveAnswer(*document, document->moveFeature(id, -1)); });
    up.enabled = document->canMoveFeature(id, -1);
    menu.push_back(up);
    MenuItem down =
        ui::menuAction("Move Down", [document, id] { showMoveAnswer(*document, document->moveFeature(id, +1)); });
    down.enabled = document->canMoveFeature(id, +1);
    menu.push_back(down);
    menu.push_back(ui::menuSeparator());

    // The sheets watch these requests and open for the feature.
    ToolState& tools = document->tools;
    const std::pair<K, std::pair<const char*, ObservedProperty<std::optional<int>>*>> sheets[] = {
        {K::moveBody, {"Edit Move…", &tools.moveBodyToEdit}},
        {K::pattern, {"Edit Pattern…", &tools.patternToEdit}},
        {K::lattice, {"Edit Lattice…", &tools.latticeToEdit}},
        {K::mirrorBody, {"Edit Mirror…", &tools.mirrorBodyToEdit}},
        {K::splitBody, {"Edit Split…", &tools.splitBodyToEdit}},
        {K::gear, {"Edit Gear…", &tools.gearToEdit}},
    };
    for (const auto& [kind, entry] : sheets)
        if (feature.kind == kind) {
            auto* request = entry.second;
            menu.push_back(ui::menuAction(entry.first, [document, request, id] { request->set(id); }));
        }

    const std::string ownName = feature.name.value_or("");
    menu.push_back(ui::menuAction("Rename…", [rename, id, ownName] {
        if (rename) rename(id, ownName);
    }));
    if (hole) {
        menu.push_back(ui::menuSeparator());
        menu.push_back(ui::submenu("Change Size", holeSizeMenu(document, feature)));
        menu.push_back(ui::submenu("Change Style", holeStyleMenu(document, feature)));
        menu.push_back(ui::menuSeparator());
    }
    if (feature.kind == K::chamfer) menu.push_back(ui::submenu("Change Distance", presetMenu(document, feature)));
    if (feature.kind == K::fillet) menu.push_back(ui::submenu("Change Radius", presetMenu(document, feature)));
    if (feature.kind == K::loft && !feature.loftSectionIds.empty()) {
        const bool ruled = feature.loftIsRuled;
        menu.push_back(ui::menuSeparator());
        menu.push_back(ui::menuAction(ruled ? "Make Smooth (one skin through every section)"
                                            : "Make Ruled (straight sides, creased at each section)",
                                      [document, id, ruled] { document->setLoftRuled(!ruled, id); }));
        menu.push_back(ui::menuSeparator());
    }
    menu.push_back(
        ui::menuAction("Roll Back to Here", [document, index] { document->setRollbackIndex(std::int64_t(index)); }));
    menu.push_back(ui::menuAction(feature.suppressed ? "Unsuppress" : "Suppress",
                                  [document, id] { document->toggleSuppressed(id); }));
    menu.push_back(ui::menuSeparator());
    MenuItem remove = ui::menuAction("Delete", [document, id] { document->deleteFeature(id); });
    remove.role = MenuItem::Role::destructive;
    menu.push_back(remove);
    return menu;
}

}  // namespace morvo
